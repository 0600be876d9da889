#pragma once

#include "core/document.h"

#include <QList>
#include <QString>

#include <vector>

namespace jov {

// The cells that differ between two memories, with both values: what one undo step keeps. A step
// after typing one frequency holds one cell, a sort of a bank its changed channels, never a whole
// memory.
class MemoryDelta
{
public:
    // Which table a cell belongs to.
    enum Table : quint8 {
        ChannelCell,   // row = channel 0..100, col = field 0..12
        CommentCell,   // row = channel
        BankName,      //
        TrunkType,     //
        TrunkSetting,  // col = 0..9
        TrunkParam,    // row = 0..7, col = 0..2
        TalkgroupCell, // row = entry 0..100, col = 0..4
        ScanListTag,   // row = 0..10
        SearchCell,    // row = range 0..9, col = 0..4 (bank is unused)
    };

    struct Change
    {
        Table table;
        quint8 bank;
        quint8 row;
        quint8 col;
        QString before;
        QString after;
    };

    static MemoryDelta between(const Memory &before, const Memory &after);

    bool isEmpty() const { return m_changes.empty(); }
    qsizetype size() const { return qsizetype(m_changes.size()); }
    const std::vector<Change> &changes() const { return m_changes; }

    void undo(Memory &mem) const;
    void redo(Memory &mem) const;

    // The banks whose cells changed, ascending (search ranges belong to no bank).
    QList<int> banks() const;
    // True when a change reaches what a file keeps: a real bank or the search ranges. The Dummy
    // bank is scratch space and never saved.
    bool touchesSavedData() const;

private:
    static QString &cell(Memory &mem, const Change &c);

    std::vector<Change> m_changes;
};

} // namespace jov
