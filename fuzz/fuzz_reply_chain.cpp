// The chain-search reply (to "J1").
#include "comms/replies.h"
#include "fuzz_common.h"

// Feeds the input to the chain-search slot of a read, applies it, and requires the resulting
// memory image to save and reopen.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    jov::ReadReplies replies;
    replies.chain = jov::reply_text(jovfuzz::bytes(data, size));
    jov::Memory mem;
    jov::apply_read(mem, replies);
    jovfuzz::savedFileOpens(mem);
    return 0;
}
