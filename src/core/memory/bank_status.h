#pragma once

#include <QString>

namespace jov {

struct Memory;

// The bank empty status text: 21 dashes and a blank; every bank holding at least one channel with a
// frequency above 0 puts its marker in: bank index i = 0..8 the digit i + 1 at position 2i + 1,
// bank 9 "10" at positions 19..20, the Dummy bank "D" at position 22 (1-based).
QString bank_empty_status(const Memory &mem);

// True when any channel 1..100 of the bank has a frequency above 0.
bool bank_has_data(const Memory &mem, int bank);

} // namespace jov
