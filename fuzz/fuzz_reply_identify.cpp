// The answer to the identify frame, and the frame reader the simulated scanner receives with.
#include "comms/comm_session.h"
#include "comms/frame.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray in = jovfuzz::bytes(data, size);
    (void)jov::CommSession::names_scanner(jov::reply_text(in));
    jov::FrameReader reader;
    // Fed in two pieces: frames may arrive split anywhere.
    const qsizetype cut = size ? data[0] % (in.size() + 1) : 0;
    reader.feed(in.left(cut));
    jov::Frame frame;
    QStringList problems;
    while (reader.next(frame, &problems)) {
    }
    reader.feed(in.mid(cut));
    while (reader.next(frame, &problems)) {
    }
    return 0;
}
