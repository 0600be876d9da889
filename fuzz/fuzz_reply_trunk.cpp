// Trunk settings replies (to "B1".."B10").
#include "comms/replies.h"
#include "fuzz_common.h"

// Applies the input as the first bank's trunk reply, requires the image to save and reopen, then
// parses the same reply into a separate bank.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    jov::ReadReplies replies;
    replies.trunk[0] = jov::reply_text(jovfuzz::bytes(data, size));
    jov::Memory mem;
    jov::apply_read(mem, replies);
    jovfuzz::savedFileOpens(mem);
    jov::Bank bank;
    jov::parse_trunk_reply(*replies.trunk[0], bank);
    return 0;
}
