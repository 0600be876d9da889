/*
 * Records one undo step as the cell-level differences between two memories. between walks each
 * bank's name, channels 0..100 (fields and comment), trunk type, settings and parameters,
 * talkgroup entries 0..100 and scan-list tags 0..10, then the search ranges. For every cell that
 * differs it keeps the coordinates and both texts. undo and redo write the before or after texts
 * back through cell, which maps a Change's table and coordinates to the matching string, so both
 * need a Memory of the same shape.
 */
#include "core/memory/memory_delta.h"

namespace jov {

namespace {

using Change = MemoryDelta::Change;

void compare(std::vector<Change> &out, MemoryDelta::Table table, int bank, int row, int col,
             const QString &a, const QString &b)
{
    // Coordinates are kept as quint8, so bank, row and column must stay within 0..255; the largest
    // used here is row 100.
    if (a != b)
        out.push_back(Change{table, quint8(bank), quint8(row), quint8(col), a, b});
}

} // namespace

MemoryDelta MemoryDelta::between(const Memory &before, const Memory &after)
{
    MemoryDelta d;
    std::vector<Change> &out = d.m_changes;
    for (int b = 0; b < BankCount; ++b) {
        const Bank &x = before.banks[size_t(b)];
        const Bank &y = after.banks[size_t(b)];
        compare(out, BankName, b, 0, 0, x.name, y.name);
        for (int ch = 0; ch <= ChannelsPerBank; ++ch) {
            const Channel &p = x.channels[size_t(ch)];
            const Channel &q = y.channels[size_t(ch)];
            for (int f = 0; f < ChannelFieldCount; ++f)
                compare(out, ChannelCell, b, ch, f, p[f], q[f]);
            compare(out, CommentCell, b, ch, 0, p.comment, q.comment);
        }
        compare(out, TrunkType, b, 0, 0, x.trunkType, y.trunkType);
        // The trunk settings and parameter loops take their sizes from the before memory.
        for (int i = 0; i < int(x.trunkSettings.size()); ++i)
            compare(out, TrunkSetting, b, 0, i, x.trunkSettings[size_t(i)],
                    y.trunkSettings[size_t(i)]);
        for (int i = 0; i < int(x.trunkParams.size()); ++i)
            for (int j = 0; j < 3; ++j)
                compare(out, TrunkParam, b, i, j, x.trunkParams[size_t(i)][size_t(j)],
                        y.trunkParams[size_t(i)][size_t(j)]);
        for (int e = 0; e <= TalkgroupsPerBank; ++e)
            for (int f = 0; f < 5; ++f)
                compare(out, TalkgroupCell, b, e, f, x.talkgroups[size_t(e)][size_t(f)],
                        y.talkgroups[size_t(e)][size_t(f)]);
        for (int l = 0; l <= ScanListCount; ++l)
            compare(out, ScanListTag, b, l, 0, x.scanlistTags[size_t(l)],
                    y.scanlistTags[size_t(l)]);
    }
    for (int r = 0; r < SearchRangeCount; ++r)
        for (int f = 0; f < 5; ++f)
            compare(out, SearchCell, 0, r, f, before.searchRanges[size_t(r)][size_t(f)],
                    after.searchRanges[size_t(r)][size_t(f)]);
    // Drops spare capacity, so a stored step holds only the changes it records.
    out.shrink_to_fit();
    return d;
}

QString &MemoryDelta::cell(Memory &mem, const Change &c)
{
    Bank &bank = mem.banks[c.bank];
    switch (c.table) {
    case ChannelCell:
        return bank.channels[c.row][c.col];
    case CommentCell:
        return bank.channels[c.row].comment;
    case BankName:
        return bank.name;
    case TrunkType:
        return bank.trunkType;
    case TrunkSetting:
        return bank.trunkSettings[c.col];
    case TrunkParam:
        return bank.trunkParams[c.row][c.col];
    case TalkgroupCell:
        return bank.talkgroups[c.row][c.col];
    case ScanListTag:
        return bank.scanlistTags[c.row];
    case SearchCell:
        // Search cells fall through to the search ranges. between gives them bank 0, so the bank
        // lookup above stays in range.
        break;
    }
    return mem.searchRanges[c.row][c.col];
}

void MemoryDelta::undo(Memory &mem) const
{
    // between compares each coordinate once, so each cell appears at most once and the order of
    // the writes does not matter.
    for (const Change &c : m_changes)
        cell(mem, c) = c.before;
}

void MemoryDelta::redo(Memory &mem) const
{
    for (const Change &c : m_changes)
        cell(mem, c) = c.after;
}

QList<int> MemoryDelta::banks() const
{
    QList<int> list;
    for (const Change &c : m_changes)
        if (c.table != SearchCell && !list.contains(c.bank))
            list << c.bank;
    std::sort(list.begin(), list.end());
    return list;
}

bool MemoryDelta::touchesSavedData() const
{
    // The first change outside the Dummy bank, or any search-range change, settles the answer.
    for (const Change &c : m_changes)
        if (c.table == SearchCell || c.bank != DummyBank)
            return true;
    return false;
}

} // namespace jov
