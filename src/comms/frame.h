#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace jov {

// Frame direction byte: 1 asks the scanner for data, 0 carries data or a command to it.
enum FrameDirection : int { DirToScanner = 0, DirRequest = 1 };

// Frame type codes of the PRO-433 family link.
enum FrameType : int {
    TypeChannel = 1,
    TypeTrunk = 2,
    TypeTalkgroup = 4,
    TypeChainSearch = 5,
    TypeIdentify = 17,
    TypeClosing = 18,
    TypeTalkgroupEmpty = 31,
};

// An empty payload is never sent; this record goes in its place.
inline QByteArray empty_payload_substitute()
{
    return QByteArrayLiteral("C10^F144.000");
}

// One frame: 0x81, length (payload + 3), type, direction, payload, checksum, 0x0D. The checksum
// makes every byte from the length to the checksum add up to 0 modulo 256.
QByteArray build_frame(int type, int direction, const QByteArray &payload);
// The same for a record held as text (one byte per character, Latin-1).
QByteArray build_frame(int type, int direction, const QString &payload);

QByteArray identify_frame(); // 81 04 11 00 00 EB 0D
QByteArray closing_frame();  // 81 04 12 00 00 EA 0D

// "81 05 01 01 43 31 85 0D"
QString hex_bytes(const QByteArray &bytes);

} // namespace jov
