#pragma once

#include "core/document.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace jov {

// Which parts of two memories a comparison looks at. Banks are 0..9 (the Dummy bank is never
// compared: it is neither saved nor sent).
struct CompareScope
{
    std::array<bool, RealBankCount> names{};      // bank names
    std::array<bool, RealBankCount> channels{};   // channels 1..100, every field and the comment
    std::array<bool, RealBankCount> trunk{};      // trunk type, settings, params and list tags
    std::array<bool, RealBankCount> talkgroups{}; // talkgroup entries 1..100
    std::array<bool, SearchRangeCount> ranges{};  // search ranges 1..10 (start and end)

    // Everything a channel data file holds.
    static CompareScope everything();
};

// One cell that differs.
struct MemoryDifference
{
    enum class Kind { BankName, Channel, Talkgroup, Trunk, ListTag, SearchRange };
    Kind kind = Kind::Channel;
    int bank = 0;  // 0..9 (unused for search ranges)
    int index = 0; // channel 1..100, talkgroup entry 1..100, list 1..10, range 1..10
    QString field; // "freq", "lockout", "id", "type", "status_bit", "start" ...
    QString a;     // the first memory's text (what was sent, or file A)
    QString b;     // the second memory's text (what was read, or file B)

    // "Bank 1 channel 5", "Bank 2 talkgroup 24", "Bank 3 trunk", "Bank 3 list 2", "Bank 4 name",
    // "Search range 7".
    QString where() const;
    bool operator==(const MemoryDifference &) const = default;
};

// Every cell within `scope` whose text differs, bank by bank in the order of the file: name,
// channels, talkgroups, trunk settings, list tags; then the search ranges.
QList<MemoryDifference> compare_memories(const Memory &a, const Memory &b,
                                         const CompareScope &scope);

// The differences as lines of four tab-separated columns (where, field, a, b), for printing.
QStringList difference_lines(const QList<MemoryDifference> &diffs);

// Field names as the comparison reports them.
QString channel_field_name(int field);
QString talkgroup_field_name(int field);

} // namespace jov
