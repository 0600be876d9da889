// Channel bank replies: the records a read parses into a bank, then saved.
#include "comms/replies.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    jov::ReadReplies replies;
    replies.banks[0] = jov::reply_text(jovfuzz::bytes(data, size));
    jov::Memory mem;
    jov::apply_read(mem, replies);
    // Writing and reopening a whole memory image is most of a run's time: a sample gets it.
    if (jovfuzz::sampled(data, size))
        jovfuzz::savedFileOpens(mem);
    // Unchecked, as the joined replies are searched: every channel number.
    jov::Memory all;
    jov::filter_freqs(*replies.banks[0], all);
    return 0;
}
