// Talkgroup group replies; the first byte picks the bank's trunk type, which decides how IDs
// are kept.
#include "comms/replies.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    jov::ReadReplies replies;
    replies.groups[3] = jov::reply_text(jovfuzz::bytes(data + 1, size - 1));
    jov::Memory mem;
    mem.banks[0].trunkType = QString::number(data[0] % 10);
    jov::apply_read(mem, replies);
    // Writing and reopening a whole memory image is most of a run's time: a sample gets it.
    if (jovfuzz::sampled(data, size))
        jovfuzz::savedFileOpens(mem);
    jov::filter_ids(*replies.groups[3], mem);
    return 0;
}
