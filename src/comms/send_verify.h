#pragma once

#include "comms/comm_session.h"
#include "core/files/memory_diff.h"

#include <QList>

namespace jov {

// Verify after send: what a read of the same banks and kinds brought back (`readBack`, read into
// an empty table) against what the scanner keeps of `sent` (the memory as the send left it). Only
// what the send carried is compared.
QList<MemoryDifference> verify_differences(const Memory &sent, const Memory &readBack,
                                           const CommSession::Selection &selection);

// The texts a verify ends with.
namespace verifytext {
inline QString noDifferences()
{
    return QStringLiteral("Verified: no differences");
}
inline QString differences(qsizetype n)
{
    return n == 1 ? QStringLiteral("Verified: 1 difference")
                  : QStringLiteral("Verified: %1 differences").arg(n);
}
} // namespace verifytext

} // namespace jov
