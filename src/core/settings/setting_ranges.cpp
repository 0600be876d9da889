/*
 * Converts stored seconds to milliseconds: 0 keeps defaultMs, and 5000 becomes 3600000.
 */
#include "core/settings/setting_ranges.h"

namespace jov {

int service_timeout_ms(int storedSeconds, int defaultMs)
{
    if (storedSeconds < ServiceTimeoutRange.low)
        return defaultMs;
    return ServiceTimeoutRange.clamp(storedSeconds) * 1000;
}

} // namespace jov
