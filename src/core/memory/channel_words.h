#pragma once

#include "core/document.h"

#include <QString>

namespace jov {

// The grid <-> table conversions of one channel.

// Word to code when the grid is stored: mode words to "0".."5", "Off"/"On" to "0"/"1" in fields
// 5..9, car_no to its decimal text, tone texts to codes; an empty freq becomes "0", whole MHz above
// 1300 becomes "1300", and the frequency is stored in the fixed form (zero = 0) or the short form
// with 4 decimals (zero = 1). Channels whose frequency reads as 0 only get the empty-freq rule.
void store_channel_words(Channel &ch, int zeroSetting);

// Code to word when a cell is drawn: nothing for an empty channel; freq through
// format_freq_short(4); fields 5..9 "Off"/"On"; tone and mode words; car_no as stored; the tag as
// stored.
QString display_text(const Channel &ch, int field);

} // namespace jov
