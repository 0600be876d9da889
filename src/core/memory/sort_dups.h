#pragma once

#include "core/document.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace jov {

// Sorts channels first..last of a bank by frequency value, equal values keeping their order.
// Ascending puts the empty channels last as fresh empty channels (fields empty, freq "Empty");
// descending leaves them at the end as they are. Fields 1..12 and the comment move together;
// field 0 and the channels outside the range stay.
void sort_channels(Memory &mem, int bank, int first, int last, bool ascending);

// The sort asks first when the bank holds an EDACS system (trunk type "6", or "7" with setting
// option6 = 0) and a channel with mode "1".
bool edacs_sort_warning(const Memory &mem, int bank, bool option6);

// A pair of channels with the same frequency text (channel numbers, the frequency as stored;
// line() writes it in its output form).
struct DuplicatePair
{
    int first = 0;
    int second = 0;
    QString freq;
    // "Duplicate Channel Found: 103 and 107 / Frequency: 146.5200"
    QString line() const;
    bool operator==(const DuplicatePair &) const = default;
};

// Pairs of non-empty channels with exactly equal frequency texts, in the order a search from the
// first channel meets them: for each channel, every later one that matches.
QList<DuplicatePair> find_duplicates_in_bank(const Memory &mem, int bank);
// The same over channel numbers 1..1000 (the real banks).
QList<DuplicatePair> find_duplicates_all_banks(const Memory &mem);

// Remove Duplicate Channels: every later non-empty channel with the frequency text of an earlier
// one gets freq "Empty" (its other fields stay). Returns how many.
int remove_duplicates(Memory &mem, int bank);

// The message of Show Bank Empty Status: "Bank Empty Status:", an empty line, then one line per
// bank without data ("Bank 1: Empty" .. "Bank 10: Empty", "Bank Dummy: Empty").
QString bank_empty_report(const Memory &mem);

// Writes lines as a text file of the settings folder (CR LF after each line, Latin-1).
bool write_text_lines(const QString &path, const QStringList &lines, QString *error = nullptr);

} // namespace jov
