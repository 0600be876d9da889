/*
 * Searches channels and plans tag replacements. find_next scans forward from the last hit and
 * returns the first match. tag_replacements only builds a list, leaving memory alone, and
 * apply_tag_replacements writes that list in.
 */
#include "core/memory/find_replace.h"

#include "core/memory/numbers.h"

namespace jov {

FindHit find_next(const Memory &mem, const FindQuery &query, int lastPosition)
{
    if (query.text.isEmpty() || (!query.allBanks && !valid_bank(query.bank)))
        return {};
    // With allBanks the search covers banks 0..RealBankCount-1 through channel numbers; otherwise
    // it covers the positions 1..ChannelsPerBank of one bank.
    const int last = query.allBanks ? RealBankCount * ChannelsPerBank : ChannelsPerBank;
    // Positions are 1-based: a lastPosition of 0 or below starts at 1, and passing the previous
    // hit's position continues after it. When nothing matches up to the end, an empty FindHit
    // comes back.
    for (int pos = qMax(0, lastPosition) + 1; pos <= last; ++pos) {
        const int b = query.allBanks ? bank_of_number(pos) : query.bank;
        const int c = query.allBanks ? channel_of_number(pos) : pos;
        const Channel &ch = mem.banks[size_t(b)].channels[size_t(c)];
        if (fixed_value(ch[FieldFreq], 5) <= 0)
            continue;
        // Tags match a substring ignoring case; frequencies match a substring of the stored text
        // with case.
        const bool hit = query.comments ? ch[FieldTag].contains(query.text, Qt::CaseInsensitive)
                                        : ch[FieldFreq].contains(query.text, Qt::CaseSensitive);
        if (hit)
            return FindHit{pos, b, c};
    }
    return {};
}

QList<TagReplacement> tag_replacements(const Memory &mem, const QString &find,
                                       const QString &replaceWith, bool allBanks, int bank)
{
    QList<TagReplacement> out;
    if (find.isEmpty())
        return out;
    const int firstBank = allBanks ? 0 : bank;
    const int lastBank = allBanks ? RealBankCount - 1 : bank;
    if (!valid_bank(firstBank) || !valid_bank(lastBank))
        return out;
    for (int b = firstBank; b <= lastBank; ++b) {
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            const QString &tag = mem.banks[size_t(b)].channels[size_t(c)][FieldTag];
            // Only the first, case-sensitive occurrence is replaced, and the result is cut to 16
            // characters.
            const qsizetype at = tag.indexOf(find, 0, Qt::CaseSensitive);
            if (tag.isEmpty() || at < 0)
                continue;
            QString t = tag;
            t.replace(at, find.size(), replaceWith);
            out.append(TagReplacement{b, c, t.left(16)});
        }
    }
    return out;
}

void apply_tag_replacements(Memory &mem, const QList<TagReplacement> &list)
{
    // Entries whose bank or channel is out of range are skipped.
    for (const TagReplacement &r : list)
        if (valid_bank(r.bank) && r.channel >= 1 && r.channel <= ChannelsPerBank)
            mem.banks[size_t(r.bank)].channels[size_t(r.channel)][FieldTag] = r.tag;
}

} // namespace jov
