#pragma once

#include "core/document.h"
#include "core/memory/grid_words.h"

namespace jov {

// The line and tag commands on channels 1..100 of one bank. A channel's comment belongs to it: it
// moves wherever the channel's fields move and is emptied where the channel is emptied.

// Clear Selected Lines: fields 1..12 and the comment of channels first..last emptied.
void clear_lines(Memory &mem, int bank, int first, int last);

// Insert Empty Line, `count` times at `row`: channels row..99 move one place down (channel 100 is
// lost) and channel `row` becomes empty (fields " ", freq "Empty", no comment).
void insert_empty_lines(Memory &mem, int bank, int row, int count);

// Remove Selected Lines, `count` times at `row`: channels row + 1..100 move one place up and
// channel 100 becomes empty (freq "Empty", other fields and the comment empty).
void remove_lines(Memory &mem, int bank, int row, int count);

// Remove All Empty Lines: the non-empty channels in their order at the top, then empty channels
// (freq "Empty", other fields " ", no comment).
void remove_empty_lines(Memory &mem, int bank);

// Clear All Lockout Channels: every channel whose lockout is "1" gets freq "Empty" (the rest
// stays, as it would for any channel whose frequency is cleared).
void clear_lockout_channels(Memory &mem, int bank);

// Center Memory Tags: a tag of 1..15 characters (first 16, without surrounding blanks) gets
// (16 - length) / 2 blanks in front, halves rounded to even.
void center_tags(Memory &mem, int bank);
// Justify Left: a tag of 1..15 characters (first 16) loses its surrounding blanks.
void justify_tags_left(Memory &mem, int bank);

// Shift Channel Up / Down: the six shown cells of `row` exchanged with those of the neighbour row,
// and the two comments with them. `words` are the bank's grid words. False on row 1 (up) or row
// 100 (down).
bool shift_channel(Memory &mem, int bank, const BankWords &words, int row, bool down,
                   int zeroSetting);

} // namespace jov
