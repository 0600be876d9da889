#pragma once

#include <QChar>
#include <QString>

namespace jov {

constexpr int MaxFreqChars = 10;   // a frequency cell or box holds at most 10 typed characters
constexpr int StoredTagChars = 16; // a tag keeps 16 characters
constexpr int MaxTagTyped = 17;    // the cell and the box take one character past the stored 16

// The key rule of cell entry, shared by the grid and the edit box above it: may the typed
// character `ch` be added to an entry of `field` (FieldFreq or FieldTag) that holds `length`
// characters? Frequencies take ASCII digits, "-" and "."; tags take printable ASCII except the
// double quote (the channel data file quotes its fields with it). Other fields take no text.
bool entry_accepts(int field, QChar ch, qsizetype length);

// What a confirmed entry stores: a frequency through normalise_freq for the sub-model, a tag cut
// to its stored length.
QString confirmed_entry(int field, const QString &typed, int subModel);

} // namespace jov
