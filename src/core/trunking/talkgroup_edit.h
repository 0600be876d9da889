#pragma once

#include "core/document.h"

#include <QString>
#include <QStringList>

#include <array>

namespace jov {

// The talkgroup window's private copy of every bank's entries (fields 0..4, entries 1..100).
struct TalkgroupCopy
{
    std::array<std::array<TalkgroupEntry, TalkgroupsPerBank + 1>, BankCount> banks;

    static TalkgroupCopy fromMemory(const Memory &mem);
    bool operator==(const TalkgroupCopy &) const = default;
};

// The commit's last steps: every tag of the copy cut to 16 characters with double quotes turned
// into blanks, then fields 0..4 of every entry written into the memory's talkgroup table.
void write_talkgroup_copy(TalkgroupCopy copy, Memory &mem);
QString committed_talkgroup_tag(const QString &tag);

// "Center Tags" and "Align Left" on one tag.
QString centered_tag(const QString &tag);
QString left_aligned_tag(const QString &tag);

// Clipboard text pasted into a grid: how many rows and columns it reaches beyond the current
// cell, and the text with line feeds and characters above code 126 removed.
struct PasteExtent
{
    int extraRows = 0;
    int extraCols = 0;
};
PasteExtent paste_extent(const QString &text);
QString sanitised_paste(const QString &text);

// The copy/move/swap window `editrunk`.
enum class EditScope { ActiveBank, AllBanks };
enum class EditKind { Ids, Lists };
enum class EditOp { Copy, Move, Swap };

// The items of the "From:" and "To:" lists.
QStringList editrunk_items(const Memory &mem, EditScope scope, EditKind kind, int currentBank);
// Applies one operation between two list items (positions in editrunk_items). ID and tag only;
// lockout, priority and field 4 stay with their entry. Same item or positions out of range:
// nothing happens and false is returned.
bool editrunk_apply(Memory &mem, EditScope scope, EditKind kind, EditOp op, int from, int to,
                    int currentBank);

} // namespace jov
