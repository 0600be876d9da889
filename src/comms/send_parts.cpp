/*
 * Works out which parts of the scanner's memory a send carries, what is left after it stops, and
 * which parts differ from what a read brought back, and puts these sets into the user's words.
 * SendParts::of builds the set from the ticked banks and kinds. remaining_parts trims it by a
 * SendPosition. changed_parts compares a read-back with what the scanner keeps of memory_as_sent.
 * part_items and bank_list_text turn a set into text for changes_found_lines and cut_off_text.
 * ResumeRecord stores a cut-off send as key=value lines in the settings folder, tied to its
 * document by document_digest.
 */
#include "comms/send_parts.h"

#include "comms/records.h"
#include "comms/replies.h"
#include "core/files/channel_file.h"
#include "core/memory/numbers.h"
#include "core/memory/radio_keeps.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

namespace jov {

// The trunk kind drives both the trunk settings and the talkgroups of a ticked bank, so the two
// are always set together here. An unticked bank gets no part, whatever kinds are ticked.
SendParts SendParts::of(const std::array<bool, RealBankCount> &banks, bool freqs, bool trunk,
                        bool chain)
{
    SendParts p;
    p.chain = chain;
    for (int b = 0; b < RealBankCount; ++b) {
        p.trunk[size_t(b)] = banks[size_t(b)] && trunk;
        p.channels[size_t(b)] = banks[size_t(b)] && freqs;
        p.talkgroups[size_t(b)] = banks[size_t(b)] && trunk;
    }
    return p;
}

bool SendParts::empty() const
{
    if (chain)
        return false;
    for (int b = 0; b < RealBankCount; ++b)
        if (trunk[size_t(b)] || channels[size_t(b)] || talkgroups[size_t(b)])
            return false;
    return true;
}

std::array<bool, RealBankCount> SendParts::banks() const
{
    std::array<bool, RealBankCount> out{};
    for (int b = 0; b < RealBankCount; ++b)
        out[size_t(b)] = trunk[size_t(b)] || channels[size_t(b)] || talkgroups[size_t(b)];
    return out;
}

// Stages run in send order (chain, trunk, channels, talkgroups). Every stage before pos.stage is
// cleared whole, and in the current stage only the banks before pos.bank are cleared. The bank in
// flight stays set, so it is sent again from its first record. Example: stopped at Channels, bank
// 3: chain and all trunk flags go, channels 0..2 go, and channels 3..9 and every talkgroup flag
// stay as they were in `parts`.
SendParts remaining_parts(const SendParts &parts, const SendPosition &pos)
{
    using Stage = SendPosition::Stage;
    SendParts r = parts;
    const auto clearBefore = [](std::array<bool, RealBankCount> &a, int bank) {
        // qMin keeps a bank number past the last bank from indexing outside the array; such a
        // number clears every bank of the stage.
        for (int b = 0; b < qMin(bank, RealBankCount); ++b)
            a[size_t(b)] = false;
    };
    switch (pos.stage) {
    case Stage::NotStarted:
    case Stage::Chain:
        break;
    case Stage::Trunk:
        r.chain = false;
        clearBefore(r.trunk, pos.bank);
        break;
    case Stage::Channels:
        r.chain = false;
        r.trunk.fill(false);
        clearBefore(r.channels, pos.bank);
        break;
    case Stage::Talkgroups:
        r.chain = false;
        r.trunk.fill(false);
        r.channels.fill(false);
        clearBefore(r.talkgroups, pos.bank);
        break;
    case Stage::Done:
        r = SendParts();
        break;
    }
    return r;
}

// Works on a copy, so the caller's memory is not changed.
Memory memory_as_sent(const Memory &mem)
{
    Memory m = mem;
    for (int r = 1; r <= SearchRangeCount; ++r)
        chain_search_record(m.searchRanges[size_t(r - 1)], r);
    for (int b = 0; b < RealBankCount; ++b)
        create_tsysdata(m.banks[size_t(b)], b);
    return m;
}

// Replies go through readable_replies first, so a garbled reply counts as absent and its part as
// changed. The read-back is compared with radio_keeps(asSent), not with asSent itself, so fields
// the scanner does not keep cannot make a part differ.
SendParts changed_parts(const Memory &asSent, const Memory &readBack, const ReadReplies &replies,
                        const SendParts &ticked)
{
    const ReadReplies got = readable_replies(replies);
    const Memory keeps = radio_keeps(asSent);
    SendParts changed;
    const auto differs = [&](const CompareScope &scope) {
        return !compare_memories(keeps, readBack, scope).isEmpty();
    };
    if (ticked.chain) {
        CompareScope scope;
        // Only ranges that chain_search_complete accepts are compared; the others cannot make the
        // chain differ.
        for (int r = 0; r < SearchRangeCount; ++r)
            scope.ranges[size_t(r)] = chain_search_complete(asSent.searchRanges[size_t(r)]);
        changed.chain = !got.chain || differs(scope);
    }
    for (int b = 0; b < RealBankCount; ++b) {
        if (ticked.channels[size_t(b)]) {
            CompareScope scope;
            scope.channels[size_t(b)] = true;
            changed.channels[size_t(b)] = !got.banks[size_t(b)] || differs(scope);
        }
        const bool trunked = num_value(asSent.banks[size_t(b)].trunkType) > 0;
        // Talkgroups of bank b come in groups b*10+1..b*10+10; for bank 2 that is groups 21..30.
        // They are looked at only when the bank is trunked. One result `d` is shared, so trunk
        // settings and talkgroups are marked changed together, each only if it was ticked.
        if (ticked.trunk[size_t(b)] || ticked.talkgroups[size_t(b)]) {
            bool missing = ticked.trunk[size_t(b)] && !got.trunk[size_t(b)];
            if (ticked.talkgroups[size_t(b)] && trunked)
                for (int g = b * 10 + 1; g <= b * 10 + 10; ++g)
                    missing = missing || !got.groups[size_t(g)];
            CompareScope scope;
            scope.trunk[size_t(b)] = ticked.trunk[size_t(b)];
            scope.talkgroups[size_t(b)] = ticked.talkgroups[size_t(b)] && trunked;
            const bool d = missing || differs(scope);
            changed.trunk[size_t(b)] = d && ticked.trunk[size_t(b)];
            changed.talkgroups[size_t(b)] = d && ticked.talkgroups[size_t(b)];
        }
    }
    return changed;
}

// Walks runs of set banks. A run of three or more becomes "a-b"; a run of one or two is listed
// bank by bank. Example: banks 1, 2 and 4..10 set gives "banks 1, 2, 4-10". "bank" is singular
// only when exactly one bank is set. An empty array gives "banks " with nothing after it.
QString bank_list_text(const std::array<bool, RealBankCount> &banks)
{
    QStringList items;
    int count = 0;
    for (int b = 0; b < RealBankCount;) {
        if (!banks[size_t(b)]) {
            ++b;
            continue;
        }
        int e = b;
        while (e + 1 < RealBankCount && banks[size_t(e + 1)])
            ++e;
        count += e - b + 1;
        if (e - b >= 2)
            items << QStringLiteral("%1-%2").arg(b + 1).arg(e + 1);
        else
            for (int i = b; i <= e; ++i)
                items << QString::number(i + 1);
        b = e + 1;
    }
    return (count == 1 ? QStringLiteral("bank ") : QStringLiteral("banks ")) +
           items.join(QStringLiteral(", "));
}

namespace {

bool any(const std::array<bool, RealBankCount> &a)
{
    for (bool v : a)
        if (v)
            return true;
    return false;
}

// "bank 3 channels, banks 4–5 trunk settings" for the parts set in `p`, in the order they are sent
// (the chain is left to the caller). With `wholeBanks`, banks that have every ticked part in `p`
// are named once, as banks.
QStringList part_items(const SendParts &p, const SendParts &ticked, bool wholeBanks)
{
    QStringList items;
    std::array<bool, RealBankCount> whole{}, chans{}, both{}, settings{}, groups{};
    for (int b = 0; b < RealBankCount; ++b) {
        const size_t i = size_t(b);
        const bool c = p.channels[i], t = p.trunk[i], g = p.talkgroups[i];
        // A bank is whole only when the parts set in `p` match the ticked parts exactly. Example:
        // ticked channels, trunk and talkgroups, with all three in `p`, names the bank once as a
        // bank.
        if (wholeBanks && (c || t || g) && c == ticked.channels[i] && t == ticked.trunk[i] &&
            g == ticked.talkgroups[i]) {
            whole[i] = true;
            continue;
        }
        chans[i] = c;
        // Trunk settings and talkgroups are split into both, settings only and talkgroups only, so
        // each bank appears in just one of these three phrases.
        both[i] = t && g;
        settings[i] = t && !g;
        groups[i] = g && !t;
    }
    if (any(whole))
        items << bank_list_text(whole);
    if (any(both))
        items << bank_list_text(both) + QStringLiteral(" trunk settings and talkgroups");
    if (any(settings))
        items << bank_list_text(settings) + QStringLiteral(" trunk settings");
    if (any(chans))
        items << bank_list_text(chans) + QStringLiteral(" channels");
    if (any(groups))
        items << bank_list_text(groups) + QStringLiteral(" talkgroups");
    return items;
}

// Set difference, part by part: what `a` has and `b` does not.
SendParts minus(const SendParts &a, const SendParts &b)
{
    SendParts r;
    r.chain = a.chain && !b.chain;
    for (int i = 0; i < RealBankCount; ++i) {
        r.trunk[size_t(i)] = a.trunk[size_t(i)] && !b.trunk[size_t(i)];
        r.channels[size_t(i)] = a.channels[size_t(i)] && !b.channels[size_t(i)];
        r.talkgroups[size_t(i)] = a.talkgroups[size_t(i)] && !b.talkgroups[size_t(i)];
    }
    return r;
}

} // namespace

// `same` is what was ticked and found unchanged. It is listed with whole banks merged, while what
// is sent is listed part by part.
QStringList changes_found_lines(const SendParts &ticked, const SendParts &changed)
{
    const SendParts same = minus(ticked, changed);
    QStringList already = part_items(same, ticked, true);
    if (same.chain)
        already << QStringLiteral("search ranges");
    QStringList sending = part_items(changed, ticked, false);
    if (changed.chain)
        sending << QStringLiteral("search ranges");
    QStringList lines;
    if (!already.isEmpty())
        lines << QStringLiteral("Already on the scanner: %1.")
                     .arg(already.join(QStringLiteral(", ")));
    if (sending.isEmpty())
        lines << QStringLiteral("Nothing differs: nothing was sent.");
    else
        lines << QStringLiteral("Sending: %1.").arg(sending.join(QStringLiteral(", ")));
    return lines;
}

QString cut_off_text(const SendParts &parts, const SendPosition &pos)
{
    using Stage = SendPosition::Stage;
    // The part in flight is still in `rest` (remaining_parts sends it again), so `done` holds only
    // the parts that finished. The partial progress of the part in flight is added below from
    // recordsSent.
    const SendParts rest = remaining_parts(parts, pos);
    SendParts done = minus(parts, rest);
    QStringList reached = part_items(done, parts, false);
    if (done.chain)
        reached.prepend(QStringLiteral("search ranges"));
    // The part in flight reached the scanner up to its last record.
    if (pos.recordsSent > 0) {
        if (pos.stage == Stage::Channels)
            reached << QStringLiteral("bank %1 channels 1 to %2")
                           .arg(pos.bank + 1)
                           .arg(pos.recordsSent);
        else if (pos.stage == Stage::Talkgroups)
            reached << QStringLiteral("bank %1 talkgroups 1 to %2")
                           .arg(pos.bank + 1)
                           .arg(pos.recordsSent);
        else if (pos.stage == Stage::Trunk)
            reached << QStringLiteral("bank %1 trunk settings").arg(pos.bank + 1);
        else if (pos.stage == Stage::Chain)
            reached << QStringLiteral("%1 of the search ranges").arg(pos.recordsSent);
    }
    QStringList missing = part_items(rest, parts, false);
    if (rest.chain)
        missing.prepend(QStringLiteral("search ranges"));
    if (reached.isEmpty())
        return QStringLiteral("Nothing reached the scanner; its memory is as it was.");
    QString text = QStringLiteral("The send did not reach its end.\nOn the scanner now: %1.")
                       .arg(reached.join(QStringLiteral(", ")));
    if (!missing.isEmpty())
        text += QStringLiteral("\nNot sent (the scanner still holds its old data there): %1.")
                    .arg(missing.join(QStringLiteral(", ")));
    text +=
        QStringLiteral("\nThe scanner's memory is now mixed: new data up to there, old data "
                       "after it. Send again to put it right (\"Resume\" sends only the rest).");
    return text;
}

QString duration_text(qint64 ms)
{
    // Rounds to the nearest second: 59500 ms gives 60 s and so "1 min"; 100000 ms gives "1 min 40
    // s".
    const qint64 s = (ms + 500) / 1000;
    if (s < 60)
        return QStringLiteral("%1 s").arg(s);
    if (s % 60 == 0)
        return QStringLiteral("%1 min").arg(s / 60);
    return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60);
}

// ------------------------------------------------------------------ resume record

namespace {

// One character per bank, first bank first; for example "1100000000" for banks 1 and 2.
QString flags_text(const std::array<bool, RealBankCount> &a)
{
    QString s;
    for (bool v : a)
        s += v ? u'1' : u'0';
    return s;
}

// The text must have exactly one 0 or 1 per bank. On a failed check, entries already written to
// `a` stay written.
bool flags_of(const QString &text, std::array<bool, RealBankCount> &a)
{
    if (text.size() != RealBankCount)
        return false;
    for (int b = 0; b < RealBankCount; ++b) {
        if (text[b] != u'0' && text[b] != u'1')
            return false;
        a[size_t(b)] = text[b] == u'1';
    }
    return true;
}

} // namespace

// `out` is written only when the whole file checks out. A line without "=" or with an empty key is
// skipped. `found` counts recognized keys, and fewer than nine of them, an empty digest or a bad
// flag string fails the load. A model that is not a number reads as 0, and kinds are matched as
// substrings.
bool ResumeRecord::load(const QString &settingsFolder, ResumeRecord &out)
{
    if (settingsFolder.isEmpty())
        return false;
    QFile f(settingsFolder + u'/' + fileName());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    ResumeRecord r;
    int found = 0;
    bool ok = true;
    for (QString line : QString::fromLatin1(f.readAll()).split(u'\n')) {
        line = line.trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq);
        const QString v = line.mid(eq + 1);
        ++found;
        if (key == QLatin1String("digest"))
            r.digest = v;
        else if (key == QLatin1String("document"))
            r.document = v;
        else if (key == QLatin1String("model"))
            r.model = v.toInt();
        else if (key == QLatin1String("banks"))
            ok = ok && flags_of(v, r.banks);
        else if (key == QLatin1String("kinds")) {
            r.freqs = v.contains(QLatin1String("freq"));
            r.trunk = v.contains(QLatin1String("trunk"));
            r.chain = v.contains(QLatin1String("search"));
        } else if (key == QLatin1String("chain"))
            r.remaining.chain = v == QLatin1String("1");
        else if (key == QLatin1String("trunkbanks"))
            ok = ok && flags_of(v, r.remaining.trunk);
        else if (key == QLatin1String("channelbanks"))
            ok = ok && flags_of(v, r.remaining.channels);
        else if (key == QLatin1String("talkgroupbanks"))
            ok = ok && flags_of(v, r.remaining.talkgroups);
        else if (key == QLatin1String("reached"))
            r.reached = v;
        else
            --found;
    }
    if (!ok || r.digest.isEmpty() || found < 9)
        return false;
    out = r;
    return true;
}

bool ResumeRecord::save(const QString &settingsFolder, QString *error) const
{
    QStringList kinds;
    if (freqs)
        kinds << QStringLiteral("freq");
    if (trunk)
        kinds << QStringLiteral("trunk");
    if (chain)
        kinds << QStringLiteral("search");
    QString doc = document;
    // Each value must stay on one line, because load splits on newlines; line breaks in the name
    // and the position text become spaces.
    doc.replace(u'\n', u' ').replace(u'\r', u' ');
    QString where = reached;
    where.replace(u'\n', u' ').replace(u'\r', u' ');
    const QStringList lines{
        QStringLiteral("digest=") + digest,
        QStringLiteral("document=") + doc,
        QStringLiteral("model=%1").arg(model),
        QStringLiteral("banks=") + flags_text(banks),
        QStringLiteral("kinds=") + kinds.join(u','),
        QStringLiteral("chain=") + (remaining.chain ? u'1' : u'0'),
        QStringLiteral("trunkbanks=") + flags_text(remaining.trunk),
        QStringLiteral("channelbanks=") + flags_text(remaining.channels),
        QStringLiteral("talkgroupbanks=") + flags_text(remaining.talkgroups),
        QStringLiteral("reached=") + where,
    };
    // QSaveFile writes to a temporary file and replaces the record only on commit, so a failed
    // save leaves any earlier record whole. The text is written as Latin-1, the encoding load
    // reads it with.
    QSaveFile f(settingsFolder + u'/' + fileName());
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n") < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

void ResumeRecord::clear(const QString &settingsFolder)
{
    if (!settingsFolder.isEmpty())
        QFile::remove(settingsFolder + u'/' + fileName());
}

// SHA-1 over the channel file bytes of the as-sent memory, then the model number in decimal,
// returned as hex text. The same document with another model gives another digest.
QString document_digest(const Memory &mem, int model)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    // The send rewrites trunk settings and ranges into their record forms on its way: the
    // document before and after a send is the same document.
    h.addData(channel_file_bytes(memory_as_sent(mem)));
    h.addData(QByteArray::number(model));
    return QString::fromLatin1(h.result().toHex());
}

} // namespace jov
