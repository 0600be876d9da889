// The channel data file's round trip: a memory image made from the input is written and read
// back; the reader fills in what a file leaves empty (an unset search range reads as 0000.0000),
// so from there on the image must go round unchanged: written, read and written again, the file
// is the same bytes. Whatever the writer cleans, it cleans once, and the reader gets back every
// value written.
#include "fuzz_common.h"

#include <algorithm>

namespace {

// The input is a list of assignments: five bytes pick a value (what, bank, index, field, length),
// then come the value's Latin-1 bytes.
void fill(jov::Memory &mem, const uint8_t *data, size_t size)
{
    size_t i = 0;
    while (i + 5 <= size) {
        const unsigned what = data[i] % 8, index = data[i + 2], field = data[i + 3];
        jov::Bank &b = mem.banks[data[i + 1] % jov::RealBankCount];
        const size_t len = std::min<size_t>(data[i + 4], size - i - 5);
        const QString text =
            QString::fromLatin1(reinterpret_cast<const char *>(data + i + 5), qsizetype(len));
        i += 5 + len;
        const size_t channel = 1 + index % jov::ChannelsPerBank;
        switch (what) {
        case 0:
            b.channels[channel].field[field % jov::ChannelFieldCount] = text;
            break;
        case 1:
            b.channels[channel].comment = text;
            break;
        case 2:
            b.name = text;
            break;
        case 3:
            b.trunkType = QString::number(index % 10);
            b.trunkSettings[field % b.trunkSettings.size()] = text;
            break;
        case 4:
            b.trunkParams[index % 8][field % 3] = text;
            break;
        case 5:
            b.talkgroups[1 + index % jov::TalkgroupsPerBank][field % 5] = text;
            break;
        case 6:
            b.scanlistTags[index % jov::ScanListCount] = text;
            break;
        default:
            mem.searchRanges[index % jov::SearchRangeCount][field % 2] = text;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    jov::Memory mem;
    fill(mem, data, size);
    const auto readBack = [](const QByteArray &file) {
        jov::Memory read;
        const jov::ReadResult r = jov::read_channel_bytes(file, read);
        if (!r.ok) {
            std::fprintf(stderr, "written file does not open: %s\n", qPrintable(r.message()));
            std::abort();
        }
        return read;
    };
    const QByteArray first = jov::channel_file_bytes(readBack(jov::channel_file_bytes(mem)));
    const QByteArray second = jov::channel_file_bytes(readBack(first));
    if (second != first) {
        qsizetype at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at])
            ++at;
        std::fprintf(
            stderr, "second file differs at byte %lld: %s | %s\n", (long long)at,
            first.mid(qMax<qsizetype>(0, at - 40), 80).toPercentEncoding(" ,.\"").constData(),
            second.mid(qMax<qsizetype>(0, at - 40), 80).toPercentEncoding(" ,.\"").constData());
        std::abort();
    }
    return 0;
}
