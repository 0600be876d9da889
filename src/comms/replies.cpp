#include "comms/replies.h"

#include "core/memory/numbers.h"

namespace jov {

void parse_chain_search_reply(const QString &reply,
                              std::array<SearchRange, SearchRangeCount> &ranges)
{
    for (int r = 1; r <= 10; ++r) {
        const QString marker = QStringLiteral("J%1^W").arg(r);
        const qsizetype p = reply.indexOf(marker);
        if (p < 0)
            continue;
        const int lowAt = r < 10 ? 4 : 5;
        ranges[size_t(r - 1)][0] = reply.mid(p + lowAt, 9);
        ranges[size_t(r - 1)][1] = reply.mid(p + lowAt + 11, 9);
    }
}

int trunk_type_of_reply(const QString &reply)
{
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

void parse_trunk_reply(const QString &reply, Bank &bank)
{
    const int type = trunk_type_of_reply(reply);
    bank.trunkType = QString::number(type);
    auto &ts = bank.trunkSettings;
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
        code.clear();
        if (type == 2) {
            const qsizetype p = reply.indexOf(QStringLiteral("^f%1-").arg(i));
            if (p >= 0)
                code = reply.mid(p + 4, 2);
        }
    }
    if (type == 4 || type == 5) {
        for (int j = 0; j < 3; ++j) {
            const QString window = reply.mid(67 + 22 * j, 30);
            qsizetype q = window.indexOf(QLatin1String("^b"));
            if (q >= 0)
                bank.trunkParams[0][size_t(j)] = window.mid(q + 3, 8);
            q = window.indexOf(QLatin1String("^s"));
            if (q >= 0)
                bank.trunkParams[1][size_t(j)] = window.mid(q + 2, 5);
            q = window.indexOf(QLatin1String("^o"));
            if (q >= 0)
                bank.trunkParams[2][size_t(j)] = window.mid(q + 2, 3);
        }
    }
}

void filter_freqs(const QString &text, Memory &mem, int firstN, int lastN)
{
    for (int n = qMax(firstN, 1); n <= qMin(lastN, 1000); ++n) {
        const qsizetype p = text.indexOf(QStringLiteral("C%1^F").arg(zero_padded(n, 4)));
        if (p < 0)
            continue;
        const QString rec = text.mid(p, 30);
        Channel &ch = mem.banks[size_t(bank_of_number(n))].channels[size_t(channel_of_number(n))];
        ch[FieldFreq] = rec.mid(7, 9);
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

void filter_ids(const QString &text, Memory &mem, int firstG, int lastG)
{
    for (int g = qMax(firstG, 1); g <= qMin(lastG, 100); ++g) {
        const int b = (g - 1) / 10;
        Bank &bank = mem.banks[size_t(b)];
        const int type = int_value(bank.trunkType);
        for (int s = 1; s <= 10; ++s) {
            const qsizetype p =
                text.indexOf(QStringLiteral("I%1^R%2").arg(zero_padded(g, 3), zero_padded(s, 2)));
            if (p < 0)
                continue;
            const QString rec = text.mid(p, 30);
            const int e = ((g - 1) * 10 + s - 1) % 100 + 1;
            TalkgroupEntry &entry = bank.talkgroups[size_t(e)];
            QString id = rec.mid(10, 6);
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
            if (rec.contains(QLatin1String("^LS")))
                entry[TgLockout] = QStringLiteral("1");
        }
    }
}

void empty_bank_for_read(Bank &bank)
{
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

void apply_read(Memory &mem, const ReadReplies &rp)
{
    if (rp.chain)
        parse_chain_search_reply(*rp.chain, mem.searchRanges);
    for (int b = 0; b < RealBankCount; ++b)
        if (rp.trunk[size_t(b)]) {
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
            const int first = ((g - 1) % 10) * 10 + 1;
            for (int e = first; e < first + 10; ++e)
                bank.talkgroups[size_t(e)].fill(QString());
            filter_ids(joined, mem, g, g);
        }
}

Memory read_memory(const ReadReplies &replies)
{
    Document doc;
    doc.empty_all_cells();
    doc.set_default_bank_names();
    apply_read(doc.mem, replies);
    return doc.mem;
}

} // namespace jov
