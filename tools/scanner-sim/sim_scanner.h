#pragma once

#include "sim_frames.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace jov::sim {

// The memory of a simulated PRO-433 family scanner, kept as the fields its records carry, and the
// answers it gives to every frame.
class SimScanner
{
public:
    explicit SimScanner(const QString &identText);

    // Handles one received frame; returns the bytes to send back (empty for none). Records that do
    // not have the expected form are described in `problems` and change nothing.
    QByteArray handle(const SimFrame &frame, QStringList *problems, QStringList *trace);
    bool closingSeen() const { return m_closing; }
    void clearClosing() { m_closing = false; }
    // A scanner whose memory goes bad: every Nth channel record and talkgroup record with an ID
    // it stores is kept altered (the channel's last frequency digit, the talkgroup's lockout
    // flag), and each alteration is described in `problems`. 0 keeps everything as received.
    void setCorruptEvery(int n) { m_corruptEvery = n; }

    // The memory file: one line per record, "<frame type> <record>", in the forms the scanner
    // stores (channels, talkgroup slots, trunk banks, chain search ranges). Loading passes every
    // line through the same checks as a record received over the line.
    bool load(const QString &path, QString *error);
    bool save(const QString &path, QString *error) const;

    // Reply bytes (the frames the scanner answers with).
    QByteArray chainReply() const;
    QByteArray trunkReply(int bank) const;       // bank 0..9
    QByteArray channelBankReply(int bank) const; // bank 0..9
    QByteArray groupReply(int group) const;      // group 1..100

private:
    struct ChannelRec
    {
        QString freq = QStringLiteral("0000.0000");
        QString flags = QStringLiteral("RRRR"); // L H P D
    };
    struct TalkgroupRec
    {
        QString id;                           // empty: no talkgroup in this slot
        QString flags = QStringLiteral("RR"); // L P
    };
    struct RangeRec
    {
        QString low = QStringLiteral("0000.0000");
        QString high = QStringLiteral("0000.0000");
    };

    bool storeRecord(int type, const QString &rec, QStringList *problems);
    bool corruptThis();

    QString m_ident;
    std::array<ChannelRec, 1001> m_channels;
    std::array<QStringList, 10> m_trunk; // fields after "B" n
    std::array<TalkgroupRec, 1000> m_talkgroups;
    std::array<RangeRec, 10> m_ranges;
    bool m_closing = false;
    int m_corruptEvery = 0;
    int m_corruptCount = 0;
};

} // namespace jov::sim
