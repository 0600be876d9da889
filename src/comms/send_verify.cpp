/*
 * Checks a send by comparing what the scanner keeps of the sent memory with a read-back, limited
 * to the banks and kinds the selection carried.
 */
#include "comms/send_verify.h"

#include "core/memory/radio_keeps.h"

namespace jov {

QList<MemoryDifference> verify_differences(const Memory &sent, const Memory &readBack,
                                           const CommSession::Selection &selection)
{
    const CompareScope scope =
        transfer_scope(sent, selection.banks, selection.freqs, selection.trunk, selection.chain);
    return compare_memories(radio_keeps(sent), readBack, scope);
}

} // namespace jov
