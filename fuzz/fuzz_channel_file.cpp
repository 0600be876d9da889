// The channel data file reader (Open, load-last, check, info, send).
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    jov::Memory mem;
    if (jov::read_channel_bytes(jovfuzz::bytes(data, size), mem).ok)
        jovfuzz::savedFileOpens(mem);
    return 0;
}
