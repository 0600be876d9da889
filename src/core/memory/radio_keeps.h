#pragma once

#include "core/document.h"
#include "core/files/memory_diff.h"

#include <array>

namespace jov {

// What a PRO-433 family scanner keeps of a send, as a read of it gives it back.
//
// `sent` is the memory as the send left it: channel frequencies, talkgroup IDs, block codes,
// band plans and search ranges already rewritten into the forms their records carry. The result
// is what a read of every bank and kind would leave in an empty table: the nine-character
// frequencies and the four flags of each channel (no tag, mode or tone, attenuator "0"), the
// trunk type as it travels (type 3 comes back as 1) with the settings its record carries, the
// two-digit block codes, the band plans in the reply's widths, the talkgroup IDs in the forms the
// read leaves (decimal IDs without the scanner's zeros, the six-character tag), and the search
// ranges as nine characters. Parts a transfer did not carry are left to the scope to skip.
Memory radio_keeps(const Memory &sent);

// The parts a transfer of `banks` and the ticked kinds carried, and so the parts a read of the
// same banks and kinds can verify: the channels of the banks, their trunk settings, the
// talkgroups of those that have a trunked system (only those are sent), and the search ranges
// that were complete enough to be sent.
CompareScope transfer_scope(const Memory &sent, const std::array<bool, RealBankCount> &banks,
                            bool freqs, bool trunk, bool chain);

// The six characters a talkgroup ID travels back in: digits zero-padded on the left, other forms
// blank-padded on the right, a free entry as "000000".
QString reply_talkgroup_id(const QString &id);

} // namespace jov
