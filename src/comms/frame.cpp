/*
 * Builds the framed byte sequences sent to the scanner and renders bytes as spaced hex. The text
 * overload and the identify and closing helpers all end in the byte overload, which wraps the
 * payload in start byte, length, type, direction, checksum and end byte.
 */
#include "comms/frame.h"

namespace jov {

namespace {
constexpr char StartByte = char(0x81);
constexpr char EndByte = char(0x0D);
} // namespace

QByteArray build_frame(int type, int direction, const QByteArray &payloadIn)
{
    const QByteArray payload = payloadIn.isEmpty() ? empty_payload_substitute() : payloadIn;
    const int length = int(payload.size()) + 3;
    int sum = length + type + direction;
    for (char c : payload)
        sum += quint8(c);
    // For the identify frame, length 4 + type 17 + direction 0 + payload 0 = 21, so (256 - 21) %
    // 256 = 235 (EB). The outer % 256 turns a sum already divisible by 256 into 0 rather than 256.
    const int checksum = (256 - sum % 256) % 256;
    QByteArray f;
    f.reserve(payload.size() + 6);
    f += StartByte;
    f += char(quint8(length));
    f += char(quint8(type));
    f += char(quint8(direction));
    f += payload;
    f += char(quint8(checksum));
    f += EndByte;
    return f;
}

QByteArray build_frame(int type, int direction, const QString &payload)
{
    return build_frame(type, direction, payload.toLatin1());
}

QByteArray identify_frame()
{
    return build_frame(TypeIdentify, DirToScanner, QByteArray(1, '\0'));
}
QByteArray closing_frame()
{
    return build_frame(TypeClosing, DirToScanner, QByteArray(1, '\0'));
}

QString hex_bytes(const QByteArray &bytes)
{
    QStringList parts;
    for (char c : bytes)
        parts << QStringLiteral("%1").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

} // namespace jov
