/*
 * Keeps a simulated scanner memory of 1000 channels, 10 trunk banks, 100 talkgroup groups of 10
 * slots and 10 chain-search ranges. handle() routes each decoded frame: writes go through
 * storeRecord, which checks the record and can alter every Nth channel or talkgroup, while
 * requests are answered by the per-bank reply builders through encode_frame. A closing frame only
 * raises a flag, which the caller reads and clears. load() and save() use a text file of "type
 * record" lines in the same record syntax, and load feeds each line through storeRecord, so file
 * lines are checked exactly like records from the line.
 */
#include "sim_scanner.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace jov::sim {

namespace {
// Zero-pads a number to a width; e.g. n(7, 3) gives "007".
QString n(int v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

// IDs travel back in six characters: numbers zero-padded, other forms blank-padded.
QString reply_id(const QString &id)
{
    // Examples: "123" gives "000123", "AB" gives "AB    ", and a seven-character id keeps only its
    // first six characters.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (id.isEmpty())
        return QStringLiteral("000000");
    if (digits.match(id).hasMatch())
        return id.rightJustified(6, QLatin1Char('0'), true);
    return id.leftJustified(6, QLatin1Char(' '), true);
}

// A frequency as the scanner keeps it, always intDigits + 1 + decimals characters: zero-filled on
// the left up to `intDigits` digits before the point, zero-filled or cut on the right.
// "146.52" (4, 4) -> "0146.5200".
QString fixed_freq(const QString &text, int intDigits, int decimals)
{
    // Leading blanks and zeros are stripped first, so that the left padding always gives exactly
    // intDigits digits before the point.
    qsizetype from = 0;
    while (from < text.size() && (text[from] == u' ' || text[from] == u'0'))
        ++from;
    QString s = text.mid(from);
    // Text without a point gets one, so "12" (4, 4) becomes "0012.0000" and empty text becomes
    // "0000.0000".
    if (!s.contains(u'.'))
        s += u'.';
    const qsizetype dot = s.indexOf(u'.');
    if (dot < intDigits)
        s.prepend(QString(intDigits - dot, u'0'));
    const qsizetype length = intDigits + 1 + decimals;
    if (s.size() < length)
        s.append(QString(length - s.size(), u'0'));
    return s.left(length);
}
} // namespace

SimScanner::SimScanner(const QString &identText) : m_ident(identText) {}

QByteArray SimScanner::handle(const SimFrame &f, QStringList *problems, QStringList *trace)
{
    const QString payload = QString::fromLatin1(f.payload);
    if (trace)
        *trace << QStringLiteral("type %1 dir %2: %3").arg(f.type).arg(f.direction).arg(payload);
    // Writes toward the scanner get no reply, except for identify.
    if (f.direction == SimToScanner) {
        switch (f.type) {
        case SimIdentify:
            // An empty ident gives no reply at all, as the scanner does under --mute.
            return m_ident.isEmpty() ? QByteArray()
                                     : encode_frame(SimIdentify, SimToScanner, m_ident);
        case SimClosing:
            m_closing = true;
            return {};
        case SimChannel:
        case SimTrunk:
        case SimTalkgroup:
        case SimTalkgroupEmpty:
        case SimChainSearch:
            storeRecord(f.type, payload, problems);
            return {};
        default:
            if (problems)
                *problems << QStringLiteral("unknown frame type %1: %2").arg(f.type).arg(payload);
            return {};
        }
    }
    static const QRegularExpression request(QStringLiteral("^([CBIJ])([0-9]+)$"));
    const auto m = request.match(payload);
    const int num = m.hasMatch() ? m.captured(2).toInt() : -1;
    if (f.direction == SimRequest && m.hasMatch()) {
        const QString letter = m.captured(1);
        // Channels are only requested at bank starts 1, 101, ... 901; num / 100 picks the bank,
        // e.g. C201 gives bank 2, which is answered with channels 201 to 300.
        if (f.type == SimChannel && letter == QLatin1String("C") && num >= 1 && num <= 901 &&
            num % 100 == 1)
            return channelBankReply(num / 100);
        // Trunk banks are numbered from 1 on the line and from 0 in storage, e.g. B3 reads index
        // 2.
        if (f.type == SimTrunk && letter == QLatin1String("B") && num >= 1 && num <= 10)
            return trunkReply(num - 1);
        if (f.type == SimTalkgroup && letter == QLatin1String("I") && num >= 1 && num <= 100)
            return groupReply(num);
        if (f.type == SimChainSearch && letter == QLatin1String("J") && num == 1)
            return chainReply();
    }
    // This is reached by requests with the wrong type, letter or number, and by frames whose
    // direction is neither 0 nor 1.
    if (problems)
        *problems << QStringLiteral("unexpected request type %1 dir %2: %3")
                         .arg(f.type)
                         .arg(f.direction)
                         .arg(payload);
    return {};
}

bool SimScanner::storeRecord(int type, const QString &rec, QStringList *problems)
{
    // The frequency field must be exactly nine characters, and each of the four flags must be S or
    // R.
    static const QRegularExpression channel(
        QStringLiteral("^C([0-9]{1,4})\\^F([^^]{9})\\^L([SR])\\^H([SR])\\^P([SR])\\^D([SR])$"));
    static const QRegularExpression trunk(QStringLiteral("^B([0-9]{1,2})\\^(.*)$"));
    static const QRegularExpression talkgroup(
        QStringLiteral("^I([0-9]{3})\\^R([0-9]{2})\\^E([^^]{1,6})\\^L([SR])\\^P([SR])$"));
    static const QRegularExpression talkgroupEmpty(QStringLiteral("^I([0-9]{3})\\^R([0-9]{2})$"));
    static const QRegularExpression chain(
        QStringLiteral("^J([0-9]{1,2})\\^W([^^]{1,9})\\^U([^^]{1,9})$"));
    const auto bad = [&](const QString &why) {
        if (problems)
            *problems << QStringLiteral("malformed record (%1): %2").arg(why, rec);
        return false;
    };
    switch (type) {
    case SimChannel: {
        const auto m = channel.match(rec);
        if (!m.hasMatch())
            return bad(QStringLiteral("channel"));
        const int nr = m.captured(1).toInt();
        // The pattern allows up to four digits, so 0 and numbers from 1001 to 9999 are rejected
        // here.
        if (nr < 1 || nr > 1000)
            return bad(QStringLiteral("channel number"));
        ChannelRec stored{m.captured(2),
                          m.captured(3) + m.captured(4) + m.captured(5) + m.captured(6)};
        if (corruptThis()) {
            QChar &last = stored.freq[stored.freq.size() - 1];
            // The last frequency character is raised by one with wrap-around, e.g. '9' becomes
            // '0'; a last character that is not a digit becomes '1'.
            last = last.isDigit() ? QChar(u'0' + (last.unicode() - u'0' + 1) % 10) : QChar(u'1');
            if (problems)
                *problems << QStringLiteral("corrupted channel %1: %2 stored with frequency %3")
                                 .arg(nr)
                                 .arg(rec, stored.freq);
        }
        // A later record for the same number replaces the earlier one.
        m_channels[size_t(nr)] = stored;
        return true;
    }
    case SimTrunk: {
        const auto m = trunk.match(rec);
        if (!m.hasMatch())
            return bad(QStringLiteral("trunk"));
        const int b = m.captured(1).toInt();
        if (b < 1 || b > 10)
            return bad(QStringLiteral("bank number"));
        // Empty fields are dropped, e.g. "HN^^f0-5^" keeps only "HN" and "f0-5"; the fields are
        // stored as sent and only get their fixed form in trunkReply.
        QStringList fields = m.captured(2).split(u'^');
        fields.removeAll(QString());
        m_trunk[size_t(b - 1)] = fields;
        return true;
    }
    case SimTalkgroup:
    case SimTalkgroupEmpty: {
        const auto m = (type == SimTalkgroup ? talkgroup : talkgroupEmpty).match(rec);
        if (!m.hasMatch())
            return bad(QStringLiteral("talkgroup"));
        const int g = m.captured(1).toInt();
        const int s = m.captured(2).toInt();
        if (g < 1 || g > 100 || s < 1 || s > 10)
            return bad(QStringLiteral("talkgroup slot"));
        // Group g and slot s map to one flat index, e.g. I015^R03 gives (15-1)*10 + 3-1 = 142.
        TalkgroupRec &t = m_talkgroups[size_t((g - 1) * 10 + s - 1)];
        if (type == SimTalkgroup) {
            t = {m.captured(3), m.captured(4) + m.captured(5)};
            if (corruptThis()) {
                // flags[0] holds the lockout flag, which is flipped between S and R.
                t.flags[0] = t.flags[0] == u'S' ? u'R' : u'S';
                if (problems)
                    *problems << QStringLiteral("corrupted talkgroup %1: %2 stored with lockout %3")
                                     .arg((g - 1) * 10 + s)
                                     .arg(rec, t.flags.left(1));
            }
        } else {
            // The empty-slot form resets the slot to a default record, and save writes a slot with
            // an empty id back in this empty form.
            t = TalkgroupRec();
        }
        return true;
    }
    case SimChainSearch: {
        const auto m = chain.match(rec);
        if (!m.hasMatch())
            return bad(QStringLiteral("chain search"));
        const int r = m.captured(1).toInt();
        if (r < 1 || r > 10)
            return bad(QStringLiteral("range number"));
        // Ranges are brought to their fixed form when stored, so replies and the memory file both
        // show it.
        m_ranges[size_t(r - 1)] = {fixed_freq(m.captured(2), 4, 4),
                                   fixed_freq(m.captured(3), 4, 4)};
        return true;
    }
    default:
        return bad(QStringLiteral("type"));
    }
}

bool SimScanner::corruptThis()
{
    // The counter only moves while corruption is on, and channels and talkgroups share it: with N
    // = 2, the 2nd, 4th, ... of all stored records of either kind are altered.
    return m_corruptEvery > 0 && ++m_corruptCount % m_corruptEvery == 0;
}

QByteArray SimScanner::chainReply() const
{
    QByteArray out;
    // All ten ranges are answered in one burst, one frame per range, whether or not they were ever
    // written.
    for (int r = 1; r <= 10; ++r) {
        const RangeRec &x = m_ranges[size_t(r - 1)];
        out += encode_frame(SimChainSearch, SimToScanner,
                            QStringLiteral("J%1^W%2^U%3").arg(r).arg(x.low, x.high));
    }
    return out;
}

QByteArray SimScanner::trunkReply(int b) const
{
    QStringList fields = m_trunk[size_t(b)];
    // A bank that was never written is answered as "HN" alone.
    if (fields.isEmpty())
        fields << QStringLiteral("HN");
    QStringList head;
    QStringList plans;
    for (int i = 0; i < fields.size(); ++i) {
        const QString &f = fields.at(i);
        // A b, s, o field triple forms a band plan: base 4.4 digits, step 3.1 digits, offset as
        // three zero-padded characters; e.g. b851.0125, s12.5, o380 gives ^b0851.0125^s012.5^o380.
        if (f.startsWith(u'b') && i + 2 < fields.size() && fields.at(i + 1).startsWith(u's') &&
            fields.at(i + 2).startsWith(u'o')) {
            plans << QStringLiteral("^b%1^s%2^o%3")
                         .arg(fixed_freq(f.mid(1), 4, 4), fixed_freq(fields.at(i + 1).mid(1), 3, 1),
                              fields.at(i + 2).mid(1).rightJustified(3, QLatin1Char('0')).left(3));
            i += 2;
            continue;
        }
        // A block field gets a two-digit count, e.g. "f3-5" becomes "f3-05".
        static const QRegularExpression block(QStringLiteral("^f([0-7])-(.*)$"));
        const auto m = block.match(f);
        if (m.hasMatch())
            head << QStringLiteral("f%1-%2").arg(m.captured(1),
                                                 m.captured(2).rightJustified(2, QLatin1Char('0')));
        else
            head << f;
    }
    // The band plans sit at fixed places of the reply: the first one 67 bytes from its start,
    // counting the four frame bytes in front of the payload.
    QString payload = QStringLiteral("B%1^").arg(b + 1) + head.join(u'^') + u'^';
    if (!plans.isEmpty()) {
        // Blank padding to 63 characters, plus the start, length, type and direction bytes, puts
        // the first plan at byte 67.
        payload = payload.leftJustified(63, QLatin1Char(' '));
        payload += plans.join(QString());
        payload += u'^';
    }
    return encode_frame(SimTrunk, SimToScanner, payload);
}

QByteArray SimScanner::channelBankReply(int b) const
{
    QByteArray out;
    for (int c = 1; c <= 100; ++c) {
        // Bank b covers channels b*100+1 to b*100+100, e.g. bank 9 covers 901 to 1000.
        const int nr = b * 100 + c;
        const ChannelRec &x = m_channels[size_t(nr)];
        out += encode_frame(SimChannel, SimToScanner,
                            QStringLiteral("C%1^F%2^L%3^H%4^P%5^D%6")
                                .arg(n(nr, 4), x.freq, x.flags.mid(0, 1), x.flags.mid(1, 1),
                                     x.flags.mid(2, 1), x.flags.mid(3, 1)));
    }
    return out;
}

QByteArray SimScanner::groupReply(int g) const
{
    QByteArray out;
    for (int s = 1; s <= 10; ++s) {
        const TalkgroupRec &t = m_talkgroups[size_t((g - 1) * 10 + s - 1)];
        out += encode_frame(
            SimTalkgroup, SimToScanner,
            QStringLiteral("I%1^R%2^E%3^L%4^P%5")
                .arg(n(g, 3), n(s, 2), reply_id(t.id), t.flags.mid(0, 1), t.flags.mid(1, 1)));
    }
    // After the ten slot frames comes an end frame such as "I015^END".
    out += encode_frame(SimTalkgroup, SimToScanner, QStringLiteral("I%1^END").arg(n(g, 3)));
    return out;
}

bool SimScanner::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // The file is read as Latin-1 and split on LF; the trailing CR is removed so CRLF files load
    // too, and blank lines are skipped.
    const QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n');
    static const QRegularExpression line(QStringLiteral("^([0-9]+) (.*)$"));
    QStringList problems;
    for (int i = 0; i < lines.size(); ++i) {
        QString text = lines.at(i);
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (text.isEmpty())
            continue;
        const auto m = line.match(text);
        // The first bad line stops loading; the records stored before it stay in memory. The error
        // names the 1-based line and storeRecord's message, or the raw text when the line lacks
        // the number, space and record form.
        if (!m.hasMatch() || !storeRecord(m.captured(1).toInt(), m.captured(2), &problems)) {
            if (error)
                *error = QStringLiteral("line %1: %2")
                             .arg(i + 1)
                             .arg(problems.isEmpty() ? text : problems.last());
            return false;
        }
    }
    return true;
}

bool SimScanner::save(const QString &path, QString *error) const
{
    QStringList lines;
    const auto add = [&](int type, const QString &record) {
        lines << QStringLiteral("%1 %2").arg(type).arg(record);
    };
    // Every slot is written, set or not, in the order ranges, trunks, channels and talkgroups, all
    // in forms that storeRecord accepts, so the file loads back.
    for (int r = 1; r <= 10; ++r) {
        const RangeRec &x = m_ranges[size_t(r - 1)];
        add(SimChainSearch, QStringLiteral("J%1^W%2^U%3").arg(r).arg(x.low, x.high));
    }
    for (int b = 1; b <= 10; ++b)
        add(SimTrunk, QStringLiteral("B%1^").arg(b) + m_trunk[size_t(b - 1)].join(u'^'));
    for (int nr = 1; nr <= 1000; ++nr) {
        const ChannelRec &x = m_channels[size_t(nr)];
        add(SimChannel, QStringLiteral("C%1^F%2^L%3^H%4^P%5^D%6")
                            .arg(n(nr, 4), x.freq, x.flags.mid(0, 1), x.flags.mid(1, 1),
                                 x.flags.mid(2, 1), x.flags.mid(3, 1)));
    }
    for (int k = 0; k < 1000; ++k) {
        const TalkgroupRec &t = m_talkgroups[size_t(k)];
        const QString slot = QStringLiteral("I%1^R%2").arg(n(k / 10 + 1, 3), n(k % 10 + 1, 2));
        if (t.id.isEmpty())
            add(SimTalkgroupEmpty, slot);
        else
            add(SimTalkgroup,
                slot +
                    QStringLiteral("^E%1^L%2^P%3").arg(t.id, t.flags.mid(0, 1), t.flags.mid(1, 1)));
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // save leaves the old file in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(lines.join(u'\n').toLatin1() + '\n') < 0 ||
        !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace jov::sim
