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

bool FrameReader::next(Frame &frame, QStringList *problems)
{
    for (;;) {
        const qsizetype start = m_buffer.indexOf(StartByte);
        if (start < 0) {
            if (!m_buffer.isEmpty() && problems)
                *problems << QStringLiteral("%1 stray byte(s) outside a frame: %2")
                                 .arg(m_buffer.size())
                                 .arg(hex_bytes(m_buffer.left(16)));
            m_buffer.clear();
            return false;
        }
        if (start > 0) {
            if (problems)
                *problems << QStringLiteral("%1 stray byte(s) before a frame: %2")
                                 .arg(start)
                                 .arg(hex_bytes(m_buffer.left(qMin<qsizetype>(start, 16))));
            m_buffer.remove(0, start);
        }
        if (m_buffer.size() < 2)
            return false;
        const int length = quint8(m_buffer.at(1));
        if (length < 3) {
            if (problems)
                *problems << QStringLiteral("bad length byte %1").arg(length);
            m_buffer.remove(0, 1);
            continue;
        }
        const qsizetype total = length + 3;
        if (m_buffer.size() < total)
            return false;
        int sum = 0;
        for (qsizetype i = 1; i <= length + 1; ++i)
            sum += quint8(m_buffer.at(i));
        const bool sumOk = sum % 256 == 0;
        const bool endOk = m_buffer.at(total - 1) == EndByte;
        if (!sumOk || !endOk) {
            if (problems)
                *problems << QStringLiteral("%1 in frame %2")
                                 .arg(!sumOk ? QStringLiteral("bad checksum")
                                             : QStringLiteral("missing terminator"))
                                 .arg(hex_bytes(m_buffer.left(total)));
            m_buffer.remove(0, 1);
            continue;
        }
        frame.type = quint8(m_buffer.at(2));
        frame.direction = quint8(m_buffer.at(3));
        frame.payload = m_buffer.mid(4, length - 3);
        m_buffer.remove(0, total);
        return true;
    }
}

} // namespace jov
