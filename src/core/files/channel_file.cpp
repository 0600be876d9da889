/*
 * Converts a memory image to and from the channel data text format, and writes that text through
 * write_file_safely. channel_file_bytes builds the whole text in one QString. Each value first
 * goes through quoted_file_value or plain_file_value, so that split_fields reads the same value
 * back. read_channel_bytes cuts the bytes into lines and picks a branch by each line's bracketed
 * tag. Each bank line decides which bank the later channel, talkgroup and trunk lines fill. Errors
 * inside the reader are thrown as LineError and caught once, which turns them into a ReadResult
 * with the line number.
 */
#include "core/files/channel_file.h"

#include "core/files/transfer_backup.h"

#include "core/files/safe_write.h"
#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"

#include <QFile>
#include <QFileInfo>

namespace jov {

QString quoted_file_value(QString v)
{
    // Line breaks and NUL become blanks because the reader splits lines at LF, drops every CR, and
    // rejects any line holding a NUL as binary data.
    for (QChar &c : v)
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            c = u' ';
    // A quote followed by a comma would end the value early.
    v.replace(QLatin1String("\","), QLatin1String("',"));
    return v;
}

QString plain_file_value(QString v, bool keepCommas)
{
    for (QChar &c : v)
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            c = u' ';
    // A quote would turn the value into a quoted one that may swallow the fields after it; a
    // comma would shift them.
    v.remove(u'"');
    // Only the bank name passes keepCommas; every other unquoted field would shift the reader's
    // field numbers.
    if (!keepCommas)
        v.remove(u',');
    return v;
}

QByteArray channel_file_bytes(const Memory &mem)
{
    // Built as one text and converted once: the file is written often (save, backup).
    QString t;
    // A starting capacity only, to avoid repeated reallocation while appending; the string still
    // grows past it.
    t.reserve(256 * 1024);
    const auto endLine = [&t] { t += u"\r\n"; };
    const auto quotedField = [&t](const QString &v) {
        t += u",\"";
        t += quoted_file_value(v);
        t += u'"';
    };
    const auto field = [&t](const QString &v) {
        t += u',';
        t += plain_file_value(v);
    };
    t += u"JOV-RS MEM V1.00 - JOV433 channel data file\r\n[MDL],100\r\n";
    for (int b = 0; b < RealBankCount; ++b) {
        const Bank &bank = mem.banks[size_t(b)];
        t += u"[BANK],";
        t += QString::number(b);
        t += u',';
        t += plain_file_value(bank.name, true); // the last field: a comma only cuts the name
        endLine();
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            const Channel &ch = bank.channels[size_t(c)];
            // The frequency is tested in its cleaned form, the text the reader will see. Channels
            // at zero or below are not written, so on reading they keep what reset_for_new_table
            // left.
            if (fixed_value(quoted_file_value(ch[FieldFreq]), 5) <= 0)
                continue;
            t += u"[CHN],";
            // The reader maps this number back with (n - 1) % ChannelsPerBank + 1 and keeps only
            // the slot. The bank comes from how many [BANK] lines came before.
            t += QString::number(channel_number(b, c));
            // Field k lands at position k + 1 of the line, which is where the reader takes it
            // from. The comment follows the last field, at position 14.
            for (int f = FieldFreq; f < ChannelFieldCount; ++f)
                quotedField(ch[f]);
            quotedField(ch.comment);
            endLine();
        }
        for (int e = 1; e <= TalkgroupsPerBank; ++e) {
            const TalkgroupEntry &tg = bank.talkgroups[size_t(e)];
            // Entries with an empty ID are skipped; the reader stores only the empty ID for such a
            // line.
            if (tg[TgId].isEmpty())
                continue;
            t += u"[TID],";
            t += QString::number(channel_number(b, e));
            for (const QString &v : tg)
                quotedField(v);
            endLine();
        }
        const auto &s = bank.trunkSettings;
        t += u"[TBANK],1,TBANKNAME";
        // The reader takes these back as f[3] to f[9] in exactly this order (type, then settings
        // 3, 1, 6, 2, 4, 0); setting 5 is not written.
        for (const QString *v : {&bank.trunkType, &s[3], &s[1], &s[6], &s[2], &s[4], &s[0]})
            field(*v);
        endLine();
        // Type "2" writes the preset and column 0 of the eight parameter rows. The reader keeps
        // those eight values only when the preset's number is 0.
        if (bank.trunkType == u"2") {
            t += u"[FMAP],1";
            field(s[TsFleetmapPreset]);
            for (int i = 0; i < 8; ++i)
                field(bank.trunkParams[size_t(i)][0]);
            endLine();
        } else if (bank.trunkType == u"4" || bank.trunkType == u"5") {
            // Types "4" and "5" give three [BASE] lines; line j + 1 holds column j of rows 0 to 2,
            // the layout the reader stores back.
            for (int j = 0; j < 3; ++j) {
                t += u"[BASE],";
                t += QString::number(j + 1);
                for (int i = 0; i < 3; ++i)
                    field(bank.trunkParams[size_t(i)][size_t(j)]);
                endLine();
            }
        }
    }
    // Search ranges are numbered from 1 in the file, each with its start and end.
    for (int i = 0; i < SearchRangeCount; ++i) {
        t += u"[SRC],";
        t += QString::number(i + 1);
        field(mem.searchRanges[size_t(i)][0]);
        field(mem.searchRanges[size_t(i)][1]);
        endLine();
    }
    return t.toLatin1();
}

bool write_channel_file(const Memory &mem, const QString &path, QString *error)
{
    QString target = path;
    // For example the path ".rsm" is written as ".rsmradioshack".
    if (target.size() == 4 && target.startsWith(u'.'))
        target += QStringLiteral("radioshack");
    return write_file_safely(target, channel_file_bytes(mem), nullptr, error);
}

QString ReadResult::message() const
{
    return QStringLiteral("Not a valid file! Line: %1 Error: %2").arg(line).arg(reason);
}

namespace {

// Splits a record line at its commas. A value that begins with a double quote runs to the next
// quote that ends the value (followed by a comma or the end of the line), so quoted values may
// hold commas; the quotes are dropped. An unquoted value loses a trailing quote.
QStringList split_fields(const QString &l)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = l.size();
    while (true) {
        if (i < n && l[i] == u'"') {
            qsizetype j = i + 1;
            qsizetype close = -1;
            while (j < n) {
                // A quote ends the value only before a comma or the line end. In "\"a\"b\",c" the
                // first field is a"b and the second is c.
                if (l[j] == u'"' && (j + 1 == n || l[j + 1] == u',')) {
                    close = j;
                    break;
                }
                ++j;
            }
            if (close >= 0) {
                fields << l.mid(i + 1, close - i - 1);
                // The loop then either stops at the end or steps over the comma.
                i = close + 1; // at the comma or the end
            } else {
                // no closing quote: up to the next comma, as a plain value
                qsizetype c = l.indexOf(u',', i);
                if (c < 0)
                    c = n;
                QString v = l.mid(i + 1, c - i - 1);
                if (v.endsWith(u'"'))
                    v.chop(1);
                fields << v;
                i = c;
            }
        } else {
            qsizetype c = l.indexOf(u',', i);
            if (c < 0)
                c = n;
            QString v = l.mid(i, c - i);
            if (v.endsWith(u'"'))
                v.chop(1);
            fields << v;
            i = c;
        }
        if (i >= n)
            break;
        ++i; // skip the comma
        // A trailing comma gives a final empty field: "x," splits into "x" and "". An empty line
        // gives one empty field.
        if (i == n) {
            fields << QString();
            break;
        }
    }
    return fields;
}

// Thrown only inside the read loop; the single catch adds the current line number.
struct LineError
{
    QString reason;
};

} // namespace

ReadResult read_channel_bytes(const QByteArray &bytes, Memory &mem)
{
    ReadResult res;
    // Checked before reset_for_new_table, so an empty input leaves mem untouched.
    if (bytes.isEmpty()) {
        res.line = 1;
        res.reason = QStringLiteral("the file is empty");
        return res;
    }

    reset_for_new_table(mem);

    // Both start at -1, which bankIndex checks with valid_bank. With bank lines naming 0 and then
    // 3, the channels after the second go to bank 1 (r) but its trunk lines go to bank 3 (a).
    int r = -1; // running bank: one more at every bank line
    int a = -1; // named bank: field 1 of the last bank line
    int records = 0;
    qsizetype pos = 0;
    int lineNo = 0;
    const qsizetype total = bytes.size();
    try {
        while (pos < total) {
            // Lines end at LF; CR is removed below, so both CR LF and bare LF files read the same.
            qsizetype end = bytes.indexOf('\n', pos);
            if (end < 0)
                end = total;
            QByteArray raw = bytes.mid(pos, end - pos);
            pos = end + 1;
            ++lineNo;
            if (raw.contains('\0'))
                throw LineError{QStringLiteral("binary data, not a channel data file")};
            raw.replace('\r', QByteArray());
            if (lineNo == 1)
                continue; // header: its content is not checked
            const QString l = QString::fromLatin1(raw);
            // Lines without a leading bracket, blank ones included, are ignored, and so are
            // unknown tags; neither counts as a record.
            if (!l.startsWith(u'['))
                continue;
            const QStringList f = split_fields(l);
            const auto need = [&](int count) {
                if (f.size() < count)
                    throw LineError{QStringLiteral("the line has %1 fields, %2 expected")
                                        .arg(f.size())
                                        .arg(count)};
            };
            const auto bankIndex = [](int b, const char *what) {
                if (!valid_bank(b))
                    throw LineError{QStringLiteral("%1 outside the banks of the table")
                                        .arg(QLatin1String(what))};
                return b;
            };
            if (l.startsWith(QLatin1String("[MDL]"))) {
                ++records;
            } else if (l.startsWith(QLatin1String("[BANK]"))) {
                need(3);
                a = bankIndex(int_value(f[1]), "bank index");
                mem.banks[size_t(a)].name = f[2];
                // r counts bank lines whatever index they name, while a is the named index.
                ++r;
                ++records;
            } else if (l.startsWith(QLatin1String("[CHN]"))) {
                need(3);
                const int b = bankIndex(r, "channel line");
                const int n = int_value(f[1]);
                // A number of 0 or below goes to slot 1. Otherwise the result stays within
                // 1..ChannelsPerBank, so ChannelsPerBank + 5 lands in slot 5.
                const int c = n <= 0 ? 1 : (n - 1) % ChannelsPerBank + 1;
                Channel &ch = mem.banks[size_t(b)].channels[size_t(c)];
                // The frequency is always stored; the other fields are read only when it is
                // positive, and then at least 11 fields are required.
                ch[FieldFreq] = f[2];
                if (fixed_value(f[2], 5) > 0) {
                    need(11);
                    for (int k = FieldTag; k <= FieldPriority; ++k)
                        ch[k] = f[k + 1];
                    // The trailing values are optional: older files end after field 10.
                    if (f.size() > 11)
                        ch[FieldCarNo] = f[11];
                    if (f.size() > 13)
                        ch[FieldStep] = f[13];
                    if (f.size() > 14)
                        ch.comment = f[14];
                }
                ++records;
            } else if (l.startsWith(QLatin1String("[TID]"))) {
                need(3);
                const int b = bankIndex(r, "talkgroup line");
                const int n = int_value(f[1]);
                const int e = n <= 0 ? 1 : (n - 1) % TalkgroupsPerBank + 1;
                TalkgroupEntry &tg = mem.banks[size_t(b)].talkgroups[size_t(e)];
                tg[TgId] = f[2];
                if (!f[2].isEmpty()) {
                    need(6);
                    tg[TgTag] = f[3];
                    // Lockout and priority are stored as the plain number int_value gives.
                    tg[TgLockout] = QString::number(int_value(f[4]));
                    tg[TgPriority] = QString::number(int_value(f[5]));
                }
                ++records;
            } else if (l.startsWith(QLatin1String("[TBANK]"))) {
                need(10);
                Bank &bk = mem.banks[size_t(bankIndex(a, "trunk line"))];
                bk.trunkType = f[3];
                bk.trunkSettings[0] = f[9];
                bk.trunkSettings[1] = f[5];
                bk.trunkSettings[2] = f[7];
                bk.trunkSettings[3] = f[4];
                bk.trunkSettings[4] = f[8];
                bk.trunkSettings[6] = f[6];
                ++records;
            } else if (l.startsWith(QLatin1String("[FMAP]"))) {
                need(3);
                Bank &bk = mem.banks[size_t(bankIndex(a, "fleet map line"))];
                bk.trunkSettings[TsFleetmapPreset] = num_text(f[2]);
                // The eight block values are read only for preset 0; for any other preset they
                // keep their reset values.
                if (num_value(f[2]) == 0) {
                    need(11);
                    for (int k = 0; k < 8; ++k)
                        bk.trunkParams[size_t(k)][0] = num_text(f[k + 3]);
                }
                ++records;
            } else if (l.startsWith(QLatin1String("[BASE]"))) {
                need(5);
                Bank &bk = mem.banks[size_t(bankIndex(a, "base line"))];
                // 2 gives index 1 and so does 102; anything outside 0..2 fails the read.
                const int j = int_value(f[1]) % 100 - 1;
                if (j < 0 || j > 2)
                    throw LineError{
                        QStringLiteral("base configuration %1 does not exist").arg(j + 1)};
                for (int k = 0; k < 3; ++k)
                    bk.trunkParams[size_t(k)][size_t(j)] = num_text(f[k + 2]);
                ++records;
            } else if (l.startsWith(QLatin1String("[SRC]"))) {
                need(4);
                // 3 gives index 2, while 11 gives -1 and is reported as search range 0.
                const int i = int_value(f[1]) % 11 - 1;
                if (i < 0 || i >= SearchRangeCount)
                    throw LineError{QStringLiteral("search range %1 does not exist").arg(i + 1)};
                mem.searchRanges[size_t(i)][0] = format_freq_fixed(num_text(f[2]), 8, 5);
                mem.searchRanges[size_t(i)][1] = format_freq_fixed(num_text(f[3]), 8, 5);
                ++records;
            }
        }
    } catch (const LineError &e) {
        res.line = lineNo;
        res.reason = e.reason;
        return res;
    }
    // A file with only a header and unknown lines fails here, reported at its last line. mem has
    // already been reset by then.
    if (records == 0) {
        res.line = lineNo;
        res.reason = QStringLiteral("no channel data records found");
        return res;
    }
    res.ok = true;
    return res;
}

ReadResult read_channel_file(const QString &path, Memory &mem)
{
    QFile file(path);
    if (!file.exists()) {
        ReadResult res;
        res.fileMissing = true;
        res.reason = QStringLiteral("file not found: ") + path;
        return res;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ReadResult res;
        res.reason = file.errorString();
        return res;
    }
    return read_channel_bytes(file.readAll(), mem);
}

QString backup_file_name(const QDateTime &when)
{
    // backup_stamp supplies the date and time part of the name.
    return backup_stamp(when) + QStringLiteral(" membackup.rsm");
}

} // namespace jov
