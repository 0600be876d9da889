#pragma once

#include "comms/comm_session.h"
#include "comms/link_settings.h"
#include "comms/pacing.h"
#include "comms/records.h"
#include "comms/transfer_progress.h"
#include "core/app_context.h"
#include "core/files/memory_diff.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace jov {

class SerialPort;

// kloon433: the scanner communication window. It reads the scanner's memory into the document or
// sends the document to the scanner, over the port chosen here.
class Kloon433 : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Read, Send };

    // Opens the window modally for a read or a send and returns when it has closed.
    //
    // Before calling, the main window commits the grid; for a read it first asks about unsaved
    // data. A send gets a copy of the document and builds its records here (build_send_records,
    // "sendtest433.txt"). Before every send the document is kept in the backup folder ("Backup
    // before send"), and every read that received something is kept there before it is applied;
    // "Verify after send" reads the sent banks back and lists what differs.
    //
    // Returns 1 when the tables were changed (every send, which rewrites cells of its copy into
    // the forms the records carry; a read that received something, which also names the document
    // "Untitled"), 0 otherwise. Afterwards the main window takes the read tables as new, unsaved
    // tables, or records a model change that altered values as an undo step.
    static int run(QWidget *parent, AppContext &ctx, Mode mode);

    // "PRO2051" for the PRO-2051, "PRO433/528" for the other two.
    static QString scannerMenuCaption(int subModel);

    // `port`: the serial port to use (the window's own QSerialPort one when null).
    Kloon433(AppContext &ctx, Mode mode, QWidget *parent = nullptr, SerialPort *port = nullptr);
    ~Kloon433() override;

    void setPacing(const Pacing &pacing);
    // The pacing every window opened afterwards starts with (tests scale the intervals down;
    // delay1 still comes from the settings). Reset with Pacing().
    static void setDefaultPacing(const Pacing &pacing);
    CommSession &session() { return *m_session; }
    // After a read: whether anything arrived and changed the tables.
    bool readApplied() const { return m_session->readApplied(); }
    // The backups this window wrote, in order ("before-send ...", "read ...").
    const QStringList &backupsWritten() const { return m_backups; }

signals:
    // A verify after send ended: with the differences found, or with why it could not be done.
    void verifyFinished(bool completed);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void loadSettings();
    void saveSettings();
    void applyPortScan();
    void showPortScan();
    void selectModel(int index);
    CommSession::Selection selection() const;
    PortPick chosenPort() const;
    CommSession::PortChoice portChoice() const;
    void mainButton();
    // What every transfer started by a button sets up first; false when it must not start.
    bool prepareStart();
    // The Resume button: sends what a cut-off send left, when the document is still the same.
    void resumeButton();
    // Starts the send of `parts` (all of the ticked ones, what differs, or what a resume left).
    void startSendOf(const SendParts &parts);
    // Send changes only: what the read found, and the send of what differs.
    void sendWhatDiffers();
    // A send ended: keeps or clears the resume point and says what reached the scanner.
    void sendEnded(CommSession::Outcome outcome);
    void updateEstimate();
    void updateResumeButton();
    bool backupBeforeSend();
    void keepRead(const ReadReplies &replies);
    void startVerify();
    void showVerifyResult(CommSession::Outcome outcome);
    // Asked before Escape or the close box ends a running transfer; true to go on closing.
    bool confirmStop();
    void stopButton();
    void closeButton();
    void onFinished(CommSession::Outcome outcome, const QString &message);
    void dumpLog();
    void updateIndicators();
    void flushLogs();
    void updateOverall();
    void finishWindow();
    void setDebugBox(bool on);

    AppContext &m_ctx;
    Mode m_mode;
    std::unique_ptr<SerialPort> m_ownPort;
    SerialPort *m_port = nullptr;
    std::unique_ptr<CommSession> m_session;
    Pacing m_pacing;
    LinkSettings m_link;
    SendRecords m_records;
    bool m_closing = false;
    bool m_closeScheduled = false;
    bool m_placed = false;
    QStringList m_backups;
    QString m_backupProblem; // a read that could not be kept, told when the transfer has ended
    // Verify after send: the selection sent, the memory as the send left it, what came back.
    bool m_verifyAfter = false; // "Verify after send" as it was when the send started
    // Send changes only: first a read of what the scanner holds of the ticked parts.
    bool m_readingForChanges = false;
    Memory m_scannerHolds;
    SendParts m_sending;             // the parts of the send that runs
    CommSession::Selection m_ticked; // the banks and kinds ticked for it (kept for a resume)
    QString m_digest;                // the document as it is sent
    bool m_verifying = false;
    CommSession::Selection m_sentSelection;
    Memory m_sent;
    Memory m_readBack;
    QList<MemoryDifference> m_differences;
    TransferProgress m_overall;
    QElapsedTimer m_overallClock;

    QGroupBox *m_commFrame = nullptr;
    QGroupBox *m_cmdFrame = nullptr;
    std::array<QRadioButton *, 9> m_portOption{}; // option3d1: com1..com8, other:
    QLineEdit *m_text2 = nullptr;
    QCheckBox *m_autodetect = nullptr;
    QLabel *m_modelLabel = nullptr;
    QComboBox *m_combo1 = nullptr;
    QCheckBox *m_dtr = nullptr;
    QCheckBox *m_cts = nullptr;
    std::array<QCheckBox *, 10> m_bankBox{};
    QCheckBox *m_trunkBox = nullptr;
    QCheckBox *m_freqBox = nullptr;
    QCheckBox *m_chainBox = nullptr;
    QPushButton *m_main = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_logText = nullptr;
    QProgressBar *m_progress = nullptr;
    QProgressBar *m_overallBar = nullptr;
    QLabel *m_timeLeft = nullptr;
    QCheckBox *m_backupBox = nullptr;
    QCheckBox *m_verifyBox = nullptr;
    QCheckBox *m_changedBox = nullptr;
    QLabel *m_estimate = nullptr;
    QLabel *m_transferResult = nullptr;
    QPushButton *m_resume = nullptr;
    QLabel *m_verifyResult = nullptr;
    QTableWidget *m_diffTable = nullptr;
    QListWidget *m_readLog = nullptr;
    QListWidget *m_sendLog = nullptr;
    QCheckBox *m_debug = nullptr;
    QPushButton *m_dump = nullptr;
    std::array<QFrame *, 4> m_indicator{};
    QTimer m_indicatorTimer;
    QTimer m_closeTimer;
    QTimer m_flushTimer;
    QStringList m_pendingRead;
    QStringList m_pendingSend;
    QString m_pendingText;
    int m_pendingProgress = -1;
    QString m_baseTitle;
};

} // namespace jov
