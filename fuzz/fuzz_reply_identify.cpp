// The answer to the identify frame: whatever arrives is taken as text and searched for a model
// name, as the session does before a transfer.
#include "comms/comm_session.h"
#include "comms/replies.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)jov::CommSession::names_scanner(jov::reply_text(jovfuzz::bytes(data, size)));
    return 0;
}
