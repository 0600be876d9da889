#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The scanner's side of the frame, written from the frame layout alone: the simulator shares no
// framing code with the program, so a fault in the program's builder or reader shows up as a
// frame the simulator refuses (or a reply the program cannot read) instead of cancelling out.
namespace jov::sim {

enum SimFrameType : int {
    SimChannel = 1,
    SimTrunk = 2,
    SimTalkgroup = 4,
    SimChainSearch = 5,
    SimIdentify = 17,
    SimClosing = 18,
    SimTalkgroupEmpty = 31,
};

enum SimDirection : int { SimToScanner = 0, SimRequest = 1 };

struct SimFrame
{
    int type = 0;
    int direction = 0;
    QByteArray payload;
};

// 0x81, length (payload + 3), type, direction, payload, checksum, 0x0D, where the checksum is
// (256 - (length + type + direction + payload bytes) mod 256) mod 256.
QByteArray encode_frame(int type, int direction, const QByteArray &payload);
// A record held as text: one byte per character.
inline QByteArray encode_frame(int type, int direction, const QString &payload)
{
    return encode_frame(type, direction, payload.toLatin1());
}

// Cuts a received byte stream into frames. A frame whose checksum or terminator is wrong is
// reported and dropped, and the search for the next one starts right after its start byte.
class FrameDecoder
{
public:
    void feed(const QByteArray &bytes) { m_pending += bytes; }
    bool next(SimFrame &frame, QStringList *problems);

private:
    QByteArray m_pending;
};

} // namespace jov::sim
