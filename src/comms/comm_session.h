#pragma once

#include "comms/pacing.h"
#include "comms/records.h"
#include "comms/replies.h"
#include "comms/send_parts.h"
#include "core/document.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>

namespace jov {

class SerialPort;

// Messages of the link, exactly as the user sees them.
namespace linktext {
inline QString notAvailable()
{
    return QStringLiteral("Comport not available.");
}
inline QString inUse()
{
    return QStringLiteral("Comport already in use.");
}
inline QString selectDifferent()
{
    return QStringLiteral("Select different comport.");
}
inline QString notDetected()
{
    return QStringLiteral(
        "PRO 433/528/2051 scanner not detected, check cable and/or comport setting.\n"
        "If scanners display shows an error cycle power off/on.");
}
inline QString endCommunication()
{
    return QStringLiteral("End Communication.");
}
} // namespace linktext

// One conversation with the scanner: detection, the send and read sequences and the closing
// sequence, as chains of timer steps on the calling thread. Nothing blocks: every wait is a step,
// so a window stays live and Stop ends a transfer at once. The session shows nothing itself: why a
// transfer ended comes with `finished` (and stays in lastMessage) for the caller to tell the user.
class CommSession : public QObject
{
    Q_OBJECT
public:
    enum class Kind { None, Send, Read };
    enum class Outcome {
        Completed,      // the sequence ran to its end
        Stopped,        // Stop was pressed
        NotDetected,    // no scanner answered
        PortFailed,     // the chosen port could not be opened
        TimedOut,       // a read waited too long for a reply
        ConnectionLost, // the port went away during the transfer
        Overrun,        // the line sent far more than a reply (a faulty line)
    };
    Q_ENUM(Outcome)

    // What to transfer: the ten bank boxes and the three data-kind boxes.
    struct Selection
    {
        std::array<bool, 10> banks{true, true, true, true, true, true, true, true, true, true};
        bool trunk = true; // "Trunk ID+Settings"
        bool freqs = true; // "Frequencies"
        bool chain = true; // "Chain Search (433/528 only)"
    };

    // Where to look for the scanner.
    struct PortChoice
    {
        int number = 1; // 1..19
        QString device; // a device path; used instead of the number when set
        bool autodetect = false;
        bool dtr = true;
        bool rts = false;
        QString settings = QStringLiteral("9600,n,8,2");
    };

    explicit CommSession(SerialPort &port, QObject *parent = nullptr);
    ~CommSession() override;

    void setPacing(const Pacing &pacing) { m_pacing = pacing; }
    const Pacing &pacing() const { return m_pacing; }
    void setPortChoice(const PortChoice &choice) { m_choice = choice; }
    const PortChoice &portChoice() const { return m_choice; }
    // Folder for "comid.txt" and the "debug" files; empty writes none.
    void setSettingsFolder(const QString &folder) { m_settingsFolder = folder; }
    void setDebug(bool on);
    bool debug() const { return m_debug; }

    // scanports: which of the ports 1..19 can be opened now (also announced by portsScanned).
    std::array<bool, 19> scanports();
    const std::array<bool, 19> &lastScan() const { return m_lastScan; }

    // The send sequence over records built by build_send_records; chain-search and trunk
    // records are built on the way (their cells in `mem` are rewritten as sending requires).
    bool startSend(Memory &mem, SendRecords &records, const Selection &selection);
    // The same over only some parts (send changes only, resume): whole banks, in the order of the
    // full sequence.
    bool startSend(Memory &mem, SendRecords &records, const SendParts &parts);
    // The read sequence; `mem` is changed only from replies that arrived, when the read ends.
    bool startRead(Memory &mem, const Selection &selection);
    // The Stop button: ends whatever runs, sends the closing frame and closes the port.
    void stop();
    // Ends at once without waiting (the window is going away): the closing frame is still sent
    // and what a read received is still applied.
    void abort();

    // read_data / send_data: one frame with direction 1 / 0, logged; written only when the port
    // is open.
    void read_data(int type, const QString &payload);
    void send_data(int type, const QString &payload);

    bool running() const { return m_running; }
    Kind kind() const { return m_kind; }
    bool connected() const { return m_connected; }
    bool closingFrameSent() const { return m_closingSent; }
    QString device() const { return m_device; }
    const QStringList &readLog() const { return m_readLog; }
    const QStringList &sendLog() const { return m_sendLog; }
    qint64 bytesReceived() const { return m_bytesReceived; }
    qint64 bytesWaiting() const;
    const ReadReplies &replies() const { return m_replies; }
    // The parts the last send was to carry and where it stood when it ended.
    const SendParts &sendParts() const { return m_parts; }
    const SendPosition &sendPosition() const { return m_pos; }
    // What the last read was asked for and did not bring back whole (after asking once more):
    // "chain search", "trunk bank 3", "channel bank 2", "talkgroup group 15". A read that ran to
    // its end with anything here left those tables as they were.
    const QStringList &leftOut() const { return m_leftOut; }
    // True when the last read changed the tables.
    bool readApplied() const { return m_readApplied; }
    // Why the last transfer ended, in the user's words; empty when it ran to its end or was
    // stopped.
    QString lastMessage() const { return m_lastMessage; }

    static bool names_scanner(const QString &reply);

signals:
    void statusChanged(const QString &text);
    void progressChanged(int value);
    void logCleared();
    void logged(bool readLog, const QString &entry);
    // The link is open and the scanner answered; the transfer proper begins.
    void linkOpened(const QString &device, const QString &reply);
    void stopping();
    void portsScanned();
    // A read received something and is about to change the tables with it.
    void aboutToApplyRead(const jov::ReadReplies &replies);
    // The transfer is over; `message` says why when it did not run to its end (empty otherwise).
    void finished(jov::CommSession::Outcome outcome, const QString &message);
    void commEvent(int number);

private:
    using Step = std::function<void()>;
    void after(int ms, Step step, bool closing = false);
    void every(int ms, Step step);
    void stopSteps();
    QByteArray input();

    void openLink(Step onOpen);
    void openManual(Step onOpen);
    void autodetectFrom(const QStringList &candidates, int index, Step onOpen);
    void identify(Step onFound, Step onMissing);
    void setStatus(const QString &s);
    void fail(Outcome outcome, const QString &message);
    void finishTransfer(Outcome outcome, const QString &message = QString());
    void closeAfterStop(Outcome outcome);
    void applyRead();
    void debugWrite(const QString &name, const QByteArray &bytes, bool append);
    void onConnectionLost(const QString &reason);

    // send
    void sendChain(int r);
    void sendTrunk(int b);
    // The first ticked bank after m_bank (RealBankCount when none): only when its kind of data is
    // ticked, and for talkgroups only a bank that has a trunked system.
    int nextSelectedBank(bool kindTicked, bool needsTrunkSystem = false) const;
    // The same for a send: the next bank after m_bank that `mask` names.
    int nextSendBank(const std::array<bool, RealBankCount> &mask, bool needsTrunkSystem) const;
    void pickChannelBank();
    void sendChannelRecord();
    void pickTalkgroupBank();
    void sendTalkgroupRecord();
    // read
    void readChain();
    void readTrunk(int b);
    void pickReadBank();
    void requestBank();
    void pollBank();
    void pickReadGroupBank();
    void requestGroup();
    void pollGroup();
    bool silentTooLong(qint64 count, const QString &what, int needed);
    bool overrun(qint64 count, const QString &what);
    // A reply that came garbled or incomplete is asked for once more; true when it was.
    bool askAgain(const QString &what, Step request);
    void leaveOut(const QString &what);

    SerialPort &m_port;
    Pacing m_pacing;
    PortChoice m_choice;
    QString m_settingsFolder;
    bool m_debug = false;

    QTimer m_step; // the one pending one-shot step
    QTimer m_tick; // the periodic record / poll step
    Step m_stepFn;
    Step m_tickFn;

    Kind m_kind = Kind::None;
    Memory *m_mem = nullptr;
    SendRecords *m_records = nullptr;
    Selection m_sel;
    SendParts m_parts;
    SendPosition m_pos;
    QStringList m_leftOut;
    bool m_askedAgain = false;
    bool m_running = false;
    bool m_stopping = false;
    bool m_cancel = false;
    bool m_connected = false;
    bool m_closingSent = false;
    bool m_readApplied = false;
    QString m_device;     // the port of this connection
    QString m_lastDevice; // the port last selected (Stop reopens it)
    QString m_identifyReply;
    QString m_pendingMessage;
    QString m_lastMessage;
    QStringList m_readLog;
    QStringList m_sendLog;
    qint64 m_bytesReceived = 0;

    int m_bank = -1;
    int m_record = 0;
    int m_group = 0;
    qint64 m_lastCount = -1;
    QElapsedTimer m_sinceChange;
    ReadReplies m_replies;
    std::array<bool, 19> m_lastScan{};
    std::array<QString, 19> m_scannedDevices; // the device of each port number at the last scan
};

// The banks and kinds a read (or a verify) of `parts` needs.
CommSession::Selection selection_of(const SendParts &parts);

} // namespace jov
