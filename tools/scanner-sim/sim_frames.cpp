/*
 * Builds and parses the scanner's framed byte format. encode_frame wraps a type, a direction and a
 * payload with the start byte, a length, a checksum and the terminator. FrameDecoder collects
 * whatever bytes are fed to it and hands out one checked frame per next() call, keeping any
 * incomplete tail for later. It resynchronises on the start byte and reports stray bytes and
 * rejected frames to an optional problem list.
 */
#include "sim_frames.h"

namespace jov::sim {

namespace {

constexpr unsigned char Start = 0x81;
constexpr unsigned char Terminator = 0x0D;

QString hex(const QByteArray &bytes)
{
    // The dump is cut to 40 bytes so that a long run of garbage still gives a short log line.
    return QString::fromLatin1(bytes.left(40).toHex(' ').toUpper());
}

unsigned char checksum(const QByteArray &lengthToPayload)
{
    unsigned total = 0;
    for (char c : lengthToPayload)
        total += static_cast<unsigned char>(c);
    // The result makes the counted bytes plus the checksum add up to 0 mod 256; e.g. a total of
    // 500 gives 500 % 256 = 244, so the checksum is 12, and a total of 256 gives 0 instead of 256.
    return static_cast<unsigned char>((256 - total % 256) % 256);
}

} // namespace

QByteArray encode_frame(int type, int direction, const QByteArray &payload)
{
    QByteArray body;
    // The length byte counts itself, the type and the direction as well as the payload; e.g. a
    // 4-byte payload gives 7.
    body += char(payload.size() + 3);
    body += char(type);
    body += char(direction);
    body += payload;
    return char(Start) + body + char(checksum(body)) + char(Terminator);
}

bool FrameDecoder::next(SimFrame &frame, QStringList *problems)
{
    while (!m_pending.isEmpty()) {
        const qsizetype at = m_pending.indexOf(char(Start));
        // A non-zero index means either there is no start byte at all (the whole buffer is
        // dropped) or there is noise in front of one (only the noise is dropped).
        if (at != 0) {
            const qsizetype stray = at < 0 ? m_pending.size() : at;
            if (problems)
                *problems << QStringLiteral("%1 stray byte(s) %2: %3")
                                 .arg(stray)
                                 .arg(at < 0 ? QStringLiteral("outside a frame")
                                             : QStringLiteral("before a frame"))
                                 .arg(hex(m_pending.left(stray)));
            m_pending.remove(0, stray);
            continue;
        }
        // The start byte and the length byte must both have arrived before the frame size is
        // known.
        if (m_pending.size() < 2)
            return false;
        const int length = static_cast<unsigned char>(m_pending.at(1));
        // A length below 3 cannot hold the length, type and direction bytes; dropping only the
        // start byte lets the scan continue at the next byte.
        if (length < 3) {
            if (problems)
                *problems << QStringLiteral("bad length byte %1").arg(length);
            m_pending.remove(0, 1);
            continue;
        }
        // Start byte, the length bytes counted by `length`, checksum, terminator.
        const qsizetype size = 1 + length + 2;
        // An incomplete frame stays buffered until a later feed() brings the rest.
        if (m_pending.size() < size)
            return false;
        const QByteArray whole = m_pending.left(size);
        const QByteArray counted = whole.mid(1, length);
        const bool sumOk = static_cast<unsigned char>(whole.at(size - 2)) == checksum(counted);
        const bool endOk = static_cast<unsigned char>(whole.at(size - 1)) == Terminator;
        if (!sumOk || !endOk) {
            if (problems)
                *problems << QStringLiteral("%1 in frame %2")
                                 .arg(sumOk ? QStringLiteral("missing terminator")
                                            : QStringLiteral("bad checksum"))
                                 .arg(hex(whole));
            // Only the start byte is removed, so a real frame that begins inside the rejected
            // bytes is still found on the next pass.
            m_pending.remove(0, 1);
            continue;
        }
        // counted.at(0) is the length byte, so the type and direction sit at offsets 1 and 2, and
        // the payload follows.
        frame.type = static_cast<unsigned char>(counted.at(1));
        frame.direction = static_cast<unsigned char>(counted.at(2));
        frame.payload = counted.mid(3);
        m_pending.remove(0, size);
        return true;
    }
    return false;
}

} // namespace jov::sim
