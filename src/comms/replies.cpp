/*
 * Parses the scanner's read replies back into the memory tables and judges whether each reply is
 * complete and readable. Fields are extracted through take_field, which cuts at the next
 * separator, rejects characters no field can hold and lets the caller count each rejection through
 * an optional pointer. readable_replies parses every reply into scratch tables and drops any reply
 * that rejects a record. apply_read then resets the affected banks and groups and parses the
 * remaining replies into real memory. The *_whole checks test whether one reply carries every
 * record it should, in the expected shape.
 */
#include "comms/replies.h"

#include "core/memory/numbers.h"

#include <QRegularExpression>

namespace jov {

namespace {

// What a field of a reply can hold. A field ends at the next "^" (the separator of the record's
// fields). The scanner keeps printable ASCII in its fields (what was sent to it, "Empty.000"
// included); a control character, a byte above 127, a quote or a comma means a noisy line.
bool holds(const QString &value)
{
    // An empty value passes; any character outside 0x20..0x7E, a quote or a comma fails.
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7f || u == '"' || u == ',')
            return false;
    }
    return true;
}

// The `length` characters from `at`, up to the next field separator; false when they hold a
// character no field can.
bool take_field(const QString &text, qsizetype at, int length, QString &out)
{
    // mid stops at the end of the text, so a field near the end comes back short instead of
    // failing.
    QString v = text.mid(at, length);
    const qsizetype sep = v.indexOf(u'^');
    if (sep >= 0)
        v.truncate(sep);
    if (!holds(v))
        return false;
    out = v;
    return true;
}

void count(int *rejected)
{
    // A null pointer means the caller is not counting rejections.
    if (rejected)
        ++*rejected;
}

} // namespace

void parse_chain_search_reply(const QString &reply,
                              std::array<SearchRange, SearchRangeCount> &ranges, int *rejected)
{
    for (int r = 1; r <= 10; ++r) {
        // Each range is looked up by its own marker; a range missing from the reply leaves its
        // entry untouched.
        const QString marker = QStringLiteral("J%1^W").arg(r);
        const qsizetype p = reply.indexOf(marker);
        if (p < 0)
            continue;
        // The low field starts right after the marker ("J5^W" has four characters, "J10^W" five);
        // the high field starts 11 characters later, past nine characters and "^U".
        const int lowAt = r < 10 ? 4 : 5;
        QString low, high;
        if (!take_field(reply, p + lowAt, 9, low) || !take_field(reply, p + lowAt + 11, 9, high)) {
            count(rejected);
            continue;
        }
        ranges[size_t(r - 1)][0] = low;
        ranges[size_t(r - 1)][1] = high;
    }
}

int trunk_type_of_reply(const QString &reply)
{
    // The first marker found in list order wins, and 0 means none was found. Each marker includes
    // both separators, so "^HES^" is not taken for "^HE^".
    static const struct
    {
        const char *marker;
        int type;
    } markers[] = {{"^HM2^", 1}, {"^HM1^", 2}, {"^HM5^", 3}, {"^HM3^", 4},
                   {"^HM4^", 5}, {"^HE^", 6},  {"^HL^", 7},  {"^HES^", 8}};
    for (const auto &m : markers)
        if (reply.contains(QLatin1String(m.marker)))
            return m.type;
    return 0;
}

void parse_trunk_reply(const QString &reply, Bank &bank, int *rejected)
{
    const int type = trunk_type_of_reply(reply);
    bank.trunkType = QString::number(type);
    auto &ts = bank.trunkSettings;
    // The control channel defaults to "0", and the highest of c1..c4 present in the reply wins.
    ts[TsControlChannel] = QStringLiteral("0");
    for (int c = 1; c <= 4; ++c)
        if (reply.contains(QStringLiteral("^c%1").arg(c)))
            ts[TsControlChannel] = QString::number(c);
    ts[TsStatusBit] =
        reply.contains(QLatin1String("^uS^")) ? QStringLiteral("1") : QStringLiteral("0");
    ts[TsEndCode] =
        reply.contains(QLatin1String("^tS^")) ? QStringLiteral("1") : QStringLiteral("0");
    ts[TsEdacsIdFormat] =
        reply.contains(QLatin1String("^eD^")) ? QStringLiteral("1") : QStringLiteral("0");
    for (int i = 0; i < 8; ++i) {
        QString &code = bank.trunkParams[size_t(i)][0];
        // Codes are cleared for every type; only type 2 refills them, from the two characters
        // after "^f<i>-".
        code.clear();
        if (type == 2) {
            const qsizetype p = reply.indexOf(QStringLiteral("^f%1-").arg(i));
            if (p >= 0 && !take_field(reply, p + 4, 2, code))
                count(rejected);
        }
    }
    if (type == 4 || type == 5) {
        for (int j = 0; j < 3; ++j) {
            // Types 4 and 5 read three windows of 30 characters each, starting at characters 67,
            // 89 and 111. Inside window j, the b, s and o fields fill rows 0, 1 and 2 of column j.
            const QString window = reply.mid(67 + 22 * j, 30);
            static const struct
            {
                const char *marker;
                int at;
                int length;
            } plan[] = {{"^b", 3, 8}, {"^s", 2, 5}, {"^o", 2, 3}};
            for (int k = 0; k < 3; ++k) {
                const qsizetype q = window.indexOf(QLatin1String(plan[k].marker));
                if (q >= 0 && !take_field(window, q + plan[k].at, plan[k].length,
                                          bank.trunkParams[size_t(k)][size_t(j)]))
                    count(rejected);
            }
        }
    }
}

void filter_freqs(const QString &text, Memory &mem, int firstN, int lastN, int *rejected)
{
    // n stays within 1..1000 whatever range the caller asks for.
    for (int n = qMax(firstN, 1); n <= qMin(lastN, 1000); ++n) {
        // Markers use four-digit numbers such as "C0005^F". The record is the 30 characters from
        // the marker, and the frequency is the nine characters from offset 7.
        const qsizetype p = text.indexOf(QStringLiteral("C%1^F").arg(zero_padded(n, 4)));
        if (p < 0)
            continue;
        const QString rec = text.mid(p, 30);
        QString freq;
        if (!take_field(rec, 7, 9, freq)) {
            count(rejected);
            continue;
        }
        Channel &ch = mem.banks[size_t(bank_of_number(n))].channels[size_t(channel_of_number(n))];
        ch[FieldFreq] = freq;
        // A read clears tag, mode and tone, resets the attenuator to "0", and sets each flag from
        // its S letter within the record window.
        ch[FieldTag].clear();
        ch[FieldMode].clear();
        ch[FieldTone].clear();
        ch[FieldAttenuator] = QStringLiteral("0");
        ch[FieldDelay] =
            rec.contains(QLatin1String("^DS")) ? QStringLiteral("1") : QStringLiteral("0");
        ch[FieldLockout] =
            rec.contains(QLatin1String("^LS")) ? QStringLiteral("1") : QStringLiteral("0");
        ch[FieldTrunk] =
            rec.contains(QLatin1String("^HS")) ? QStringLiteral("1") : QStringLiteral("0");
        ch[FieldPriority] =
            rec.contains(QLatin1String("^PS")) ? QStringLiteral("1") : QStringLiteral("0");
    }
}

void filter_ids(const QString &text, Memory &mem, int firstG, int lastG, int *rejected)
{
    for (int g = qMax(firstG, 1); g <= qMin(lastG, 100); ++g) {
        // Group g belongs to bank (g - 1) / 10, so group 24 belongs to bank 2.
        const int b = (g - 1) / 10;
        Bank &bank = mem.banks[size_t(b)];
        const int type = int_value(bank.trunkType);
        for (int s = 1; s <= 10; ++s) {
            const qsizetype p =
                text.indexOf(QStringLiteral("I%1^R%2").arg(zero_padded(g, 3), zero_padded(s, 2)));
            if (p < 0)
                continue;
            const QString rec = text.mid(p, 30);
            // An entry without an ID travels without its "^E" field: what follows the record
            // then is no ID.
            QString id;
            // An ID is read only when "^E" sits right after the eight-character slot marker;
            // otherwise id stays empty and the entry's ID and tag are cleared.
            if (rec.mid(8, 2) == QLatin1String("^E") && !take_field(rec, 10, 6, id)) {
                count(rejected);
                continue;
            }
            // Group 24, slot 8 gives (23 * 10 + 7) % 100 + 1 = 38, the same entry the send side
            // uses for slot 237.
            const int e = ((g - 1) * 10 + s - 1) % 100 + 1;
            TalkgroupEntry &entry = bank.talkgroups[size_t(e)];
            // tag keeps the ID as read, before the leading zeros are stripped below; both are
            // cleared wherever the ID counts as empty.
            QString tag = id;
            const bool dash = id.contains(u'-');
            switch (type) {
            case 0:
                id.clear();
                tag.clear();
                break;
            case 1:
            case 3:
            case 4:
            case 5:
                if (num_value(id) == 0) {
                    id.clear();
                    tag.clear();
                }
                // Leading zeros are trimmed in fixed steps: "000123" becomes "123", while "012345"
                // keeps its single zero.
                if (id.startsWith(QLatin1String("00000")))
                    id = id.mid(5, 1);
                else if (id.startsWith(QLatin1String("0000")))
                    id = id.mid(4, 2);
                else if (id.startsWith(QLatin1String("000")))
                    id = id.mid(3, 3);
                else if (id.startsWith(QLatin1String("00")))
                    id = id.mid(2, 4);
                break;
            case 2:
                if (!dash) {
                    id.clear();
                    tag.clear();
                }
                break;
            case 6:
                if (num_value(id) == 0 && !dash) {
                    id.clear();
                    tag.clear();
                }
                break;
            case 7:
                if (num_value(id) == 0) {
                    id.clear();
                    tag.clear();
                }
                break;
            default:
                break;
            }
            entry[TgId] = id;
            entry[TgTag] = tag;
            // Lockout is only ever set here; apply_read empties the group's entries beforehand, so
            // an earlier "1" does not remain.
            if (rec.contains(QLatin1String("^LS")))
                entry[TgLockout] = QStringLiteral("1");
        }
    }
}

bool chain_reply_whole(const QString &reply)
{
    std::array<SearchRange, SearchRangeCount> scratch{};
    int rejected = 0;
    parse_chain_search_reply(reply, scratch, &rejected);
    // A reply is whole only when no range is rejected and every range marker from 1 to
    // SearchRangeCount is present.
    if (rejected)
        return false;
    for (int r = 1; r <= SearchRangeCount; ++r)
        if (!reply.contains(QStringLiteral("J%1^W").arg(r)))
            return false;
    return true;
}

bool trunk_reply_whole(const QString &reply, int b)
{
    Bank scratch;
    int rejected = 0;
    parse_trunk_reply(reply, scratch, &rejected);
    // The reply must also carry this bank's own "B<b+1>^" head, so a reply for another bank fails.
    return rejected == 0 && reply.contains(QStringLiteral("B%1^").arg(b + 1));
}

bool channel_bank_reply_whole(const QString &reply, int b)
{
    // Each of the bank's 100 channels must appear, and its first 28 characters must match: a
    // four-digit number, nine frequency characters without a separator, then four S/R flags.
    static const QRegularExpression form(
        QStringLiteral("^C[0-9]{4}\\^F[^^]{9}\\^L[SR]\\^H[SR]\\^P[SR]\\^D[SR]"));
    for (int n = b * 100 + 1; n <= b * 100 + 100; ++n) {
        const qsizetype p = reply.indexOf(QStringLiteral("C%1^F").arg(zero_padded(n, 4)));
        if (p < 0)
            return false;
        const QString rec = reply.mid(p, 28);
        if (!holds(rec) || !form.match(rec).hasMatch())
            return false;
    }
    return true;
}

bool group_reply_whole(const QString &reply, int g)
{
    static const QRegularExpression withId(QStringLiteral("^\\^E[^^]{6}\\^L[SR]\\^P[SR]"));
    for (int s = 1; s <= 10; ++s) {
        const QString marker = QStringLiteral("I%1^R%2").arg(zero_padded(g, 3), zero_padded(s, 2));
        const qsizetype p = reply.indexOf(marker);
        if (p < 0)
            return false;
        // An entry without an ID ends at its slot; what follows is no field ("^").
        const qsizetype at = p + marker.size();
        // A slot followed by "^" must carry "^E", six ID characters and both flags within 14
        // characters. A slot followed by anything else, or by the end of the reply, counts as an
        // entry without an ID.
        if (at < reply.size() && reply.at(at) == u'^') {
            const QString rest = reply.mid(at, 14);
            if (!holds(rest) || !withId.match(rest).hasMatch())
                return false;
        }
    }
    return true;
}

void empty_bank_for_read(Bank &bank)
{
    // Every element of channels is emptied, and its frequency is set to the "Empty" marker.
    for (Channel &ch : bank.channels) {
        for (QString &f : ch.field)
            f.clear();
        ch[FieldFreq] = QStringLiteral("Empty");
        ch.comment.clear();
    }
}

void reset_trunk_for_read(Bank &bank)
{
    bank.trunkType = QStringLiteral("0");
    bank.trunkSettings.fill(QString());
    // Every trunk parameter row and scan-list tag is cleared, so nothing from before the read
    // survives a partial reply.
    for (auto &row : bank.trunkParams)
        row.fill(QString());
    for (int k = 0; k < ScanListCount; ++k)
        bank.scanlistTags[size_t(k)].clear();
}

bool ReadReplies::anything() const
{
    if (chain)
        return true;
    for (const auto &r : trunk)
        if (r)
            return true;
    for (const auto &r : banks)
        if (r)
            return true;
    for (const auto &r : groups)
        if (r)
            return true;
    return false;
}

ReadReplies readable_replies(const ReadReplies &replies, QStringList *dropped)
{
    ReadReplies rp = replies;
    // Each reply is parsed on its own into scratch tables; only the count of rejected records
    // matters here.
    const auto drop = [dropped](auto &reply, const QString &what) {
        // Resetting the optional removes the reply, so later steps see that bank or group as not
        // read.
        reply.reset();
        if (dropped)
            *dropped << what;
    };
    if (rp.chain) {
        std::array<SearchRange, SearchRangeCount> scratch{};
        int rejected = 0;
        parse_chain_search_reply(*rp.chain, scratch, &rejected);
        if (rejected)
            drop(rp.chain, QStringLiteral("chain search"));
    }
    for (int b = 0; b < RealBankCount; ++b) {
        if (!rp.trunk[size_t(b)])
            continue;
        Bank scratch;
        int rejected = 0;
        parse_trunk_reply(*rp.trunk[size_t(b)], scratch, &rejected);
        if (rejected)
            drop(rp.trunk[size_t(b)], QStringLiteral("trunk bank %1").arg(b + 1));
    }
    // One scratch Memory serves both the channel checks and the group checks; only the rejected
    // counts are read from it.
    Memory scratch;
    for (int b = 0; b < RealBankCount; ++b) {
        if (!rp.banks[size_t(b)])
            continue;
        int rejected = 0;
        filter_freqs(*rp.banks[size_t(b)], scratch, b * 100 + 1, b * 100 + 100, &rejected);
        if (rejected)
            drop(rp.banks[size_t(b)], QStringLiteral("channel bank %1").arg(b + 1));
    }
    for (int g = 1; g <= 100; ++g) {
        if (!rp.groups[size_t(g)])
            continue;
        int rejected = 0;
        filter_ids(*rp.groups[size_t(g)], scratch, g, g, &rejected);
        if (rejected)
            drop(rp.groups[size_t(g)], QStringLiteral("talkgroup group %1").arg(g));
    }
    return rp;
}

void apply_read(Memory &mem, const ReadReplies &replies, QStringList *dropped)
{
    // Only replies that pass the readability check touch memory; a dropped reply leaves its bank
    // or group as it was.
    const ReadReplies rp = readable_replies(replies, dropped);
    if (rp.chain)
        parse_chain_search_reply(*rp.chain, mem.searchRanges);
    for (int b = 0; b < RealBankCount; ++b)
        if (rp.trunk[size_t(b)]) {
            // The trunk fields are reset before parsing, so a value absent from the reply does not
            // carry over from before.
            reset_trunk_for_read(mem.banks[size_t(b)]);
            parse_trunk_reply(*rp.trunk[size_t(b)], mem.banks[size_t(b)]);
        }
    // Records are searched in the joined replies: one that straddles two replies is still found.
    QString joined;
    for (const auto &r : rp.banks)
        if (r)
            joined += *r;
    for (int b = 0; b < RealBankCount; ++b)
        if (rp.banks[size_t(b)]) {
            // The bank is emptied first, so any channel missing from the replies reads back as
            // "Empty".
            empty_bank_for_read(mem.banks[size_t(b)]);
            filter_freqs(joined, mem, b * 100 + 1, b * 100 + 100);
        }
    joined.clear();
    for (const auto &r : rp.groups)
        if (r)
            joined += *r;
    for (int g = 1; g <= 100; ++g)
        if (rp.groups[size_t(g)]) {
            Bank &bank = mem.banks[size_t((g - 1) / 10)];
            // Group g covers ten entries of bank (g - 1) / 10, so group 24 clears entries 31..40
            // of bank 2 before they are refilled.
            const int first = ((g - 1) % 10) * 10 + 1;
            for (int e = first; e < first + 10; ++e)
                bank.talkgroups[size_t(e)].fill(QString());
            filter_ids(joined, mem, g, g);
        }
}

Memory read_memory(const ReadReplies &replies)
{
    // The read starts from a fresh document with empty cells and default bank names, so any part
    // absent from the replies comes back in that state.
    Document doc;
    doc.empty_all_cells();
    doc.set_default_bank_names();
    apply_read(doc.mem, replies);
    return doc.mem;
}

} // namespace jov
