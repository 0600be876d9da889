/*
 * A modal dialog that reads the scanner's memory into the open document or sends the document to
 * it over a serial port, driving a CommSession and showing its progress. The constructor builds
 * the widgets, restores the link settings and wires the session's signals: log entries and
 * progress are buffered and painted by a 100 ms flush timer, and the session's finished signal
 * lands in onFinished, which decides what comes next. A send can be preceded by a backup and by a
 * read of the ticked banks (send changes only, then sendWhatDiffers), and followed by a read back
 * (startVerify, showVerifyResult); m_readingForChanges and m_verifying tell onFinished which read
 * just ended. A send cut off after reaching the scanner saves a ResumeRecord of what is left,
 * which the Resume button sends later if the document digest still matches. Every way of closing
 * ends in finishWindow, which aborts a running transfer and saves the settings.
 */
#include "gui/comms/kloon433.h"

#include "comms/send_parts.h"
#include "comms/send_verify.h"
#include "comms/serial_port.h"
#include "core/files/transfer_backup.h"
#include "gui/platform/window_placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

namespace jov {

namespace {

const QString ReadCaption = QStringLiteral("Read from Scanner");
const QString SendCaption = QStringLiteral("Send to Scanner");
const QString StopQuestion = QStringLiteral("Stop the transfer?");

// The 16-colour palette of the indicator boxes.
QColor palette16(int i)
{
    static const QRgb colours[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                     0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                     0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // The double modulo maps any int, negatives included, to 0..15: -1 gives 15.
    return QColor(colours[((i % 16) + 16) % 16]);
}

// One Pacing for every window created afterwards; setDefaultPacing changes it and each constructor
// copies it, so a window already open keeps its own.
Pacing &default_pacing()
{
    static Pacing p;
    return p;
}

} // namespace

void Kloon433::setDefaultPacing(const Pacing &pacing)
{
    default_pacing() = pacing;
}

// Sub-model 2 has its own caption; every other value, out-of-range ones included, gets the shared
// one.
QString Kloon433::scannerMenuCaption(int subModel)
{
    return subModel == 2 ? QStringLiteral("PRO2051") : QStringLiteral("PRO433/528");
}

// Runs the window modally. A send always reports 1; a read reports 1 only when it was applied to
// the document, whose file name then becomes "Untitled".
int Kloon433::run(QWidget *parent, AppContext &ctx, Mode mode)
{
    Kloon433 w(ctx, mode, parent);
    w.exec();
    if (mode == Mode::Send)
        return 1;
    if (w.readApplied()) {
        ctx.doc.fileName = QStringLiteral("Untitled");
        return 1;
    }
    return 0;
}

Kloon433::Kloon433(AppContext &ctx, Mode mode, QWidget *parent, SerialPort *port)
    : QDialog(parent), m_ctx(ctx), m_mode(mode)
{
    setObjectName(QStringLiteral("kloon433"));
    // A port passed in is used as given and not owned; without one the window creates a
    // QtSerialPort and keeps it in m_ownPort for its lifetime.
    if (!port) {
        m_ownPort = std::make_unique<QtSerialPort>();
        port = m_ownPort.get();
    }
    m_port = port;
    m_pacing = default_pacing();
    m_session = std::make_unique<CommSession>(*m_port);
    m_session->setSettingsFolder(ctx.folders.settings);

    // The records of every channel and talkgroup, and the trace of the talkgroup slots (a trace
    // that cannot be written is only a diagnostic lost).
    if (mode == Mode::Send)
        prepare_send(ctx.doc.mem, m_records, ctx.folders.settings);

    // buildUi must come before loadSettings, which ticks the boxes it creates, and the
    // portsScanned connection is made before applyPortScan so the first scan already colours the
    // port buttons.
    buildUi();
    connect(m_session.get(), &CommSession::portsScanned, this, &Kloon433::showPortScan);
    loadSettings();
    // Set after loadSettings because loadSettings replaces delay1Ms with the stored value.
    m_session->setPacing(m_pacing);
    applyPortScan();

    connect(m_session.get(), &CommSession::statusChanged, m_status, &QLabel::setText);
    // Records go out many times a second: the logs, the log text and the progress display are
    // brought up to date a few times a second instead of once per record.
    connect(m_session.get(), &CommSession::progressChanged, this, [this](int v) {
        // Only the latest value is kept for the next flush; a 0 makes the flush happen at once
        // instead of waiting for the timer.
        m_pendingProgress = v;
        if (v == 0)
            flushLogs();
    });
    // Pending entries are flushed first; otherwise the next flush would put an older buffered
    // entry back into the log text just cleared.
    connect(m_session.get(), &CommSession::logCleared, this, [this] {
        flushLogs();
        m_logText->clear();
    });
    // Each entry joins the pending list of its side and only the last one becomes the log text,
    // but m_overall is told of every frame as it arrives.
    connect(m_session.get(), &CommSession::logged, this, [this](bool read, const QString &entry) {
        (read ? m_pendingRead : m_pendingSend) << entry;
        m_pendingText = entry;
        m_overall.frame(read, entry);
    });
    connect(m_session.get(), &CommSession::aboutToApplyRead, this, &Kloon433::keepRead);
    m_flushTimer.setInterval(100);
    connect(&m_flushTimer, &QTimer::timeout, this, &Kloon433::flushLogs);
    m_flushTimer.start();
    connect(m_session.get(), &CommSession::linkOpened, this, [this] {
        m_main->setEnabled(false);
        m_close->setEnabled(false);
        m_overall.linkOpened();
    });
    connect(m_session.get(), &CommSession::finished, this, &Kloon433::onFinished);
    // Event numbers above 1000 go into the title only while the hidden debug box is ticked.
    connect(m_session.get(), &CommSession::commEvent, this, [this](int number) {
        if (m_debug->isChecked() && number > 1000)
            setWindowTitle(m_baseTitle + QStringLiteral(" ") + QString::number(number));
    });

    m_indicatorTimer.setInterval(m_pacing.indicatorMs);
    connect(&m_indicatorTimer, &QTimer::timeout, this, &Kloon433::updateIndicators);
    m_indicatorTimer.start();
    // Fires once, closeDelayMs after closeButton, and goes through close(), so closeEvent and
    // finishWindow still run.
    m_closeTimer.setSingleShot(true);
    connect(&m_closeTimer, &QTimer::timeout, this, [this] {
        m_status->setText(QStringLiteral("Wait processing data /") +
                          QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
        close();
    });
}

Kloon433::~Kloon433()
{
    if (m_session && m_session->running())
        m_session->abort();
}

// A new pacing without a positive delay1Ms keeps the current delay1Ms, the one loadSettings took
// from the stored settings; the session and the indicator timer take the new values at once.
void Kloon433::setPacing(const Pacing &pacing)
{
    const int delay1 = m_pacing.delay1Ms;
    m_pacing = pacing;
    if (pacing.delay1Ms <= 0)
        m_pacing.delay1Ms = delay1;
    m_session->setPacing(m_pacing);
    m_indicatorTimer.setInterval(m_pacing.indicatorMs);
}

void Kloon433::buildUi()
{
    auto *top = new QVBoxLayout(this);

    m_commFrame = new QGroupBox(QStringLiteral("Communication:"), this);
    m_commFrame->setObjectName(QStringLiteral("commFrame"));
    auto *cg = new QGridLayout(m_commFrame);
    // Nine radio buttons on five columns: com1..com8 and "other:" at index 8, which lands in row
    // 1, column 3 with the text box beside it in column 4.
    for (int i = 0; i < 9; ++i) {
        auto *r = new QRadioButton(
            i < 8 ? QStringLiteral("com%1").arg(i + 1) : QStringLiteral("other:"), m_commFrame);
        r->setObjectName(QStringLiteral("option3d1_%1").arg(i));
        r->setToolTip(QStringLiteral("red=comport not available"));
        r->setAccessibleName(r->text());
        m_portOption[size_t(i)] = r;
        cg->addWidget(r, i / 5, i % 5);
    }
    m_text2 = new QLineEdit(m_commFrame);
    m_text2->setObjectName(QStringLiteral("Text2"));
#ifdef Q_OS_WIN
    // On Windows the box holds at most three characters; elsewhere a device path can be typed.
    m_text2->setMaxLength(3);
#endif
    m_text2->setToolTip(QStringLiteral("Port number 1..19, or a device path such as /dev/ttyUSB0"));
    cg->addWidget(m_text2, 1, 4);
    // textEdited comes only from typing, not from setText, so loadSettings and portChoice filling
    // the box do not change the chosen option.
    connect(m_text2, &QLineEdit::textEdited, this, [this] { m_portOption[8]->setChecked(true); });
    m_autodetect = new QCheckBox(QStringLiteral("Autodetect"), m_commFrame);
    m_autodetect->setObjectName(QStringLiteral("autodetect"));
    cg->addWidget(m_autodetect, 2, 0, 1, 2);
    m_modelLabel = new QLabel(QStringLiteral("Model:"), m_commFrame);
    m_modelLabel->setObjectName(QStringLiteral("modelLabel"));
    // Double-clicking this caption reveals the hidden DTR and CTS boxes, through eventFilter.
    m_modelLabel->installEventFilter(this);
    cg->addWidget(m_modelLabel, 2, 2);
    m_combo1 = new QComboBox(m_commFrame);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    // Named by its caption, not by the model it shows.
    m_combo1->setAccessibleName(QStringLiteral("Model"));
    m_modelLabel->setBuddy(m_combo1);
    // The item index is the document's sub-model 0..2; loadSettings, selectModel and selection
    // rely on that.
    m_combo1->addItems(
        {QStringLiteral("PRO-433"), QStringLiteral("PRO-528"), QStringLiteral("PRO-2051")});
    cg->addWidget(m_combo1, 2, 3, 1, 2);
    m_dtr = new QCheckBox(QStringLiteral("DTR"), m_commFrame);
    m_dtr->setObjectName(QStringLiteral("dtrBox"));
    m_cts = new QCheckBox(QStringLiteral("CTS"), m_commFrame);
    m_cts->setObjectName(QStringLiteral("ctsBox"));
    m_dtr->setVisible(false);
    m_cts->setVisible(false);
    cg->addWidget(m_dtr, 3, 0);
    cg->addWidget(m_cts, 3, 1);
    top->addWidget(m_commFrame);

    m_cmdFrame = new QGroupBox(QStringLiteral("Commands:"), this);
    m_cmdFrame->setObjectName(QStringLiteral("cmdFrame"));
    auto *kg = new QGridLayout(m_cmdFrame);
    for (int i = 0; i < 10; ++i) {
        auto *b = new QCheckBox(QString::number(i + 1), m_cmdFrame);
        b->setObjectName(QStringLiteral("bank%1").arg(i + 1));
        m_bankBox[size_t(i)] = b;
        kg->addWidget(b, i / 5, i % 5);
    }
    auto *allOn = new QPushButton(QStringLiteral("All On"), m_cmdFrame);
    allOn->setObjectName(QStringLiteral("allOn"));
    auto *allOff = new QPushButton(QStringLiteral("All Off"), m_cmdFrame);
    allOff->setObjectName(QStringLiteral("allOff"));
    connect(allOn, &QPushButton::clicked, this, [this] {
        for (QCheckBox *b : m_bankBox)
            b->setChecked(true);
    });
    connect(allOff, &QPushButton::clicked, this, [this] {
        for (QCheckBox *b : m_bankBox)
            b->setChecked(false);
    });
    kg->addWidget(allOn, 0, 5);
    kg->addWidget(allOff, 1, 5);
    m_trunkBox = new QCheckBox(QStringLiteral("Trunk ID+Settings"), m_cmdFrame);
    m_trunkBox->setObjectName(QStringLiteral("optionsel0"));
    m_freqBox = new QCheckBox(QStringLiteral("Frequencies"), m_cmdFrame);
    m_freqBox->setObjectName(QStringLiteral("optionsel1"));
    m_chainBox = new QCheckBox(QStringLiteral("Chain Search (433/528 only)"), m_cmdFrame);
    m_chainBox->setObjectName(QStringLiteral("optionsel2"));
    kg->addWidget(m_trunkBox, 2, 0, 1, 2);
    kg->addWidget(m_freqBox, 2, 2, 1, 2);
    kg->addWidget(m_chainBox, 3, 0, 1, 4);
    top->addWidget(m_cmdFrame);

    // Safety of a send: a copy of the document first, and a read back afterwards.
    auto *safety = new QHBoxLayout;
    m_backupBox = new QCheckBox(QStringLiteral("Backup before send"), this);
    m_backupBox->setObjectName(QStringLiteral("backupBeforeSend"));
    m_backupBox->setToolTip(
        QStringLiteral("Keep the document as it is sent in the backup folder first"));
    m_verifyBox = new QCheckBox(QStringLiteral("Verify after send"), this);
    m_verifyBox->setObjectName(QStringLiteral("verifyAfterSend"));
    m_verifyBox->setToolTip(
        QStringLiteral("Read the sent banks back and list what the scanner holds differently"));
    m_changedBox = new QCheckBox(QStringLiteral("Send changes only"), this);
    m_changedBox->setObjectName(QStringLiteral("sendChangedOnly"));
    m_changedBox->setToolTip(QStringLiteral(
        "Read the ticked banks from the scanner first and send only those that differ"));
    safety->addWidget(m_backupBox);
    safety->addWidget(m_verifyBox);
    safety->addWidget(m_changedBox);
    safety->addStretch(1);
    // The send-only boxes exist in both modes; loadSettings ticks them and saveSettings stores
    // them either way, so a read window saves them unchanged.
    m_backupBox->setVisible(m_mode == Mode::Send);
    m_verifyBox->setVisible(m_mode == Mode::Send);
    m_changedBox->setVisible(m_mode == Mode::Send);
    top->addLayout(safety);
    m_estimate = new QLabel(this);
    m_estimate->setObjectName(QStringLiteral("sendEstimate"));
    m_estimate->setAccessibleName(QStringLiteral("Send time"));
    m_estimate->setWordWrap(true);
    m_estimate->setVisible(m_mode == Mode::Send);
    top->addWidget(m_estimate);

    auto *buttons = new QHBoxLayout;
    m_main = new QPushButton(m_mode == Mode::Read ? ReadCaption : SendCaption, this);
    m_main->setObjectName(QStringLiteral("mainButton"));
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_resume = new QPushButton(QStringLiteral("Resume"), this);
    m_resume->setObjectName(QStringLiteral("resumeButton"));
    m_resume->setToolTip(QStringLiteral("Send what a send that was cut off did not reach"));
    // With autoDefault off on every button the dialog has no default button, so Enter in the port
    // box presses none of them.
    m_resume->setAutoDefault(false);
    m_resume->setVisible(false);
    m_main->setAutoDefault(false);
    m_stop->setAutoDefault(false);
    m_close->setAutoDefault(false);
    buttons->addWidget(m_main);
    buttons->addWidget(m_resume);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);
    top->addLayout(buttons);
    connect(m_main, &QPushButton::clicked, this, &Kloon433::mainButton);
    connect(m_resume, &QPushButton::clicked, this, &Kloon433::resumeButton);
    connect(m_stop, &QPushButton::clicked, this, &Kloon433::stopButton);
    connect(m_close, &QPushButton::clicked, this, &Kloon433::closeButton);

    auto *statusRow = new QHBoxLayout;
    m_statusLabel = new QLabel(QStringLiteral("Status:"), this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // Right-clicking this caption reveals the hidden debug box and dump button, through
    // eventFilter.
    m_statusLabel->installEventFilter(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_status->setMinimumWidth(260);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    statusRow->addWidget(m_statusLabel);
    statusRow->addWidget(m_status, 1);
    for (int i = 0; i < 4; ++i) {
        auto *f = new QFrame(this);
        f->setObjectName(QStringLiteral("indicator%1").arg(i));
        f->setFixedSize(10, 10);
        f->setAutoFillBackground(true);
        f->setFrameShape(QFrame::Box);
        m_indicator[size_t(i)] = f;
        statusRow->addWidget(f);
    }
    top->addLayout(statusRow);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setAccessibleName(QStringLiteral("Stage progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    top->addWidget(m_progress);
    // The whole transfer beside the stage: every stage weighted by its pacing.
    auto *overallRow = new QHBoxLayout;
    m_overallBar = new QProgressBar(this);
    m_overallBar->setObjectName(QStringLiteral("overallProgress"));
    m_overallBar->setAccessibleName(QStringLiteral("Overall progress"));
    // 0..1000 because the overall bar is fed m_overall.permille().
    m_overallBar->setRange(0, 1000);
    m_overallBar->setValue(0);
    m_overallBar->setFormat(QStringLiteral("Overall %p%"));
    m_timeLeft = new QLabel(this);
    m_timeLeft->setObjectName(QStringLiteral("timeLeft"));
    m_timeLeft->setAccessibleName(QStringLiteral("Time left"));
    m_timeLeft->setMinimumWidth(120);
    overallRow->addWidget(m_overallBar, 1);
    overallRow->addWidget(m_timeLeft);
    top->addLayout(overallRow);
    m_logText = new QLabel(this);
    m_logText->setObjectName(QStringLiteral("logText"));
    // Texts that change with every record must not make the window lay itself out again.
    m_logText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    top->addWidget(m_logText);
    auto *logs = new QHBoxLayout;
    m_readLog = new QListWidget(this);
    m_readLog->setObjectName(QStringLiteral("readLog"));
    m_sendLog = new QListWidget(this);
    m_sendLog->setObjectName(QStringLiteral("sendLog"));
    m_readLog->setAccessibleName(QStringLiteral("Read log"));
    m_sendLog->setAccessibleName(QStringLiteral("Send log"));
    // Uniform item sizes spare the lists from measuring every entry as records stream in.
    m_readLog->setUniformItemSizes(true);
    m_sendLog->setUniformItemSizes(true);
    m_readLog->setMaximumHeight(120);
    m_sendLog->setMaximumHeight(120);
    logs->addWidget(m_readLog);
    logs->addWidget(m_sendLog);
    top->addLayout(logs);
    auto *service = new QHBoxLayout;
    m_debug = new QCheckBox(QStringLiteral("debug"), this);
    m_debug->setObjectName(QStringLiteral("debugBox"));
    m_debug->setVisible(false);
    m_dump = new QPushButton(QStringLiteral("dump log"), this);
    m_dump->setObjectName(QStringLiteral("dumpLog"));
    m_dump->setAutoDefault(false);
    m_dump->setVisible(false);
    service->addWidget(m_debug);
    service->addWidget(m_dump);
    service->addStretch(1);
    top->addLayout(service);

    m_verifyResult = new QLabel(this);
    m_verifyResult->setObjectName(QStringLiteral("verifyResult"));
    m_verifyResult->setVisible(false);
    top->addWidget(m_verifyResult);
    // What a send of changes found, or what a send that stopped left on the scanner.
    m_transferResult = new QLabel(this);
    m_transferResult->setObjectName(QStringLiteral("transferResult"));
    m_transferResult->setAccessibleName(QStringLiteral("Result"));
    m_transferResult->setWordWrap(true);
    m_transferResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_transferResult->setVisible(false);
    top->addWidget(m_transferResult);
    m_diffTable = new QTableWidget(0, 4, this);
    m_diffTable->setObjectName(QStringLiteral("differences"));
    m_diffTable->setAccessibleName(QStringLiteral("Differences"));
    m_diffTable->setHorizontalHeaderLabels({QStringLiteral("Channel or talkgroup"),
                                            QStringLiteral("Field"), QStringLiteral("Sent"),
                                            QStringLiteral("Read")});
    m_diffTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_diffTable->verticalHeader()->setVisible(false);
    m_diffTable->horizontalHeader()->setStretchLastSection(true);
    m_diffTable->setMinimumHeight(160);
    m_diffTable->setVisible(false);
    top->addWidget(m_diffTable);

    connect(m_debug, &QCheckBox::toggled, this, &Kloon433::setDebugBox);
    connect(m_dump, &QPushButton::clicked, this, &Kloon433::dumpLog);

    m_baseTitle = m_mode == Mode::Read ? QStringLiteral("Read Data - ")
                                       : QStringLiteral("PRO433/528 communication");
    setWindowTitle(m_baseTitle);
}

void Kloon433::loadSettings()
{
    m_link = LinkSettings::load(m_ctx.registry);
    // The stored delay1 replaces the default pacing's value before the constructor gives the
    // pacing to the session.
    m_pacing.delay1Ms = m_link.delay1;
    for (int i = 0; i < 10; ++i)
        m_bankBox[size_t(i)]->setChecked(m_link.banksel[size_t(i)]);
    m_trunkBox->setChecked(m_link.optionsel[0]);
    m_freqBox->setChecked(m_link.optionsel[1]);
    m_chainBox->setChecked(m_link.optionsel[2]);
    m_autodetect->setChecked(m_link.autodetect);
    m_dtr->setChecked(m_link.dtr);
    // The box captioned CTS carries the rts setting, and portChoice passes it back as rts.
    m_cts->setChecked(m_link.rts);
    m_backupBox->setChecked(m_link.backupBeforeSend);
    m_verifyBox->setChecked(m_link.verifyAfterSend);
    m_changedBox->setChecked(m_link.sendChangedOnly);
    // A stored device path wins over the port number; numbers up to 8 select their button, larger
    // ones select "other:" and are shown in its box.
    if (!m_link.comdevice.isEmpty()) {
        m_portOption[8]->setChecked(true);
        m_text2->setText(m_link.comdevice);
    } else if (m_link.comport <= 8) {
        m_portOption[size_t(m_link.comport - 1)]->setChecked(true);
    } else {
        m_portOption[8]->setChecked(true);
        m_text2->setText(QString::number(m_link.comport));
    }
    // Clamped so it is a valid combo index; selectModel is called by hand because its connection
    // is made only on the next line, so setting the index did not run it.
    const int model = qBound(0, m_ctx.doc.subModel, 2);
    m_combo1->setCurrentIndex(model);
    selectModel(model);
    connect(m_combo1, &QComboBox::currentIndexChanged, this, &Kloon433::selectModel);
    for (QCheckBox *b : m_bankBox)
        connect(b, &QCheckBox::toggled, this, &Kloon433::updateEstimate);
    for (QCheckBox *b : {m_trunkBox, m_freqBox, m_chainBox})
        connect(b, &QCheckBox::toggled, this, &Kloon433::updateEstimate);
    updateEstimate();
    updateResumeButton();
    m_port->setSettings(m_link.portSettings());
}

// Index -1 (an empty combo) changes nothing. Sub-model 2 hides and unticks the chain-search box,
// so saveSettings stores it unticked.
void Kloon433::selectModel(int index)
{
    if (index < 0)
        return;
    m_ctx.doc.subModel = index;
    const bool chain = index != 2;
    m_chainBox->setVisible(chain);
    if (!chain)
        m_chainBox->setChecked(false);
}

void Kloon433::saveSettings()
{
    // Starting from the loaded m_link keeps fields the window does not write, the DTR and rts
    // flags included, as they were stored.
    LinkSettings s = m_link;
    const PortPick port = chosenPort();
    s.comdevice = port.device;
    s.comport = port.number;
    s.backupBeforeSend = m_backupBox->isChecked();
    s.verifyAfterSend = m_verifyBox->isChecked();
    s.sendChangedOnly = m_changedBox->isChecked();
    s.autodetect = m_autodetect->isChecked();
    // The stored delay1 goes back through clampDelay1, not m_pacing's value, so a pacing given by
    // setPacing is not saved.
    s.delay1 = Pacing::clampDelay1(m_link.delay1);
    for (int i = 0; i < 10; ++i)
        s.banksel[size_t(i)] = m_bankBox[size_t(i)]->isChecked();
    s.optionsel = {m_trunkBox->isChecked(), m_freqBox->isChecked(), m_chainBox->isChecked()};
    s.save(m_ctx.registry);
    m_ctx.registry.write_text(QStringLiteral("scanmodel"), QString::number(m_ctx.doc.subModel));
    m_ctx.registry.sync();
}

void Kloon433::applyPortScan()
{
    m_session->scanports(); // recolours through portsScanned
}

void Kloon433::showPortScan()
{
    const std::array<bool, 19> &available = m_session->lastScan();
    // Only the eight numbered buttons are recoloured, from the first eight of the 19 scanned
    // ports; "other:" keeps its palette.
    for (int n = 1; n <= 8; ++n) {
        // Told in words as well as by colour (a screen reader reads the description, not the
        // colour the tooltip explains).
        QRadioButton *r = m_portOption[size_t(n - 1)];
        const QString told = available[size_t(n - 1)] ? QStringLiteral("com%1, available")
                                                      : QStringLiteral("com%1, not available");
        r->setAccessibleDescription(told.arg(n));
        QPalette pal = m_portOption[size_t(n - 1)]->palette();
        pal.setColor(QPalette::WindowText,
                     available[size_t(n - 1)] ? QColor(0, 128, 0) : QColor(Qt::red));
        m_portOption[size_t(n - 1)]->setPalette(pal);
    }
}

CommSession::Selection Kloon433::selection() const
{
    CommSession::Selection s;
    for (int i = 0; i < 10; ++i)
        s.banks[size_t(i)] = m_bankBox[size_t(i)]->isChecked();
    s.trunk = m_trunkBox->isChecked();
    s.freqs = m_freqBox->isChecked();
    // The chain flag also needs a sub-model other than 2, whatever the box shows.
    s.chain = m_chainBox->isChecked() && m_ctx.doc.subModel != 2;
    return s;
}

PortPick Kloon433::chosenPort() const
{
    // If none of the buttons before OtherPortOption is checked, OtherPortOption is passed and
    // pick_port reads the text box.
    int option = OtherPortOption;
    for (int i = 0; i < OtherPortOption; ++i)
        if (m_portOption[size_t(i)]->isChecked())
            option = i;
    return pick_port(option, m_text2->text());
}

// Besides building the choice, rewrites the "other:" text with the number pick_port settled on;
// prepareStart calls it once per start.
CommSession::PortChoice Kloon433::portChoice() const
{
    CommSession::PortChoice c;
    c.autodetect = m_autodetect->isChecked();
    c.dtr = m_dtr->isChecked();
    c.rts = m_cts->isChecked();
    c.settings = m_link.portSettings();
    const PortPick port = chosenPort();
    c.number = port.number;
    c.device = port.device;
    // A number typed under "other:" shows as the port it is used as ("25" and "abc" are 1).
    if (m_portOption[OtherPortOption]->isChecked() && port.device.isEmpty())
        m_text2->setText(QString::number(port.number));
    return c;
}

// Shared by mainButton and resumeButton: refuses while a transfer runs or a close is pending,
// disables the main button for the run and, for a send with the box ticked, writes the backup
// first; a failed backup re-enables the button and nothing starts. It then hands the port choice
// and debug flag to the session and clears every result of the previous run.
bool Kloon433::prepareStart()
{
    if (m_session->running() || m_closeScheduled)
        return false;
    m_main->setEnabled(false);
    if (m_mode == Mode::Send && m_backupBox->isChecked() && !backupBeforeSend()) {
        m_main->setEnabled(true);
        return false;
    }
    m_session->setPortChoice(portChoice());
    m_session->setDebug(m_debug->isChecked());
    m_backupProblem.clear();
    m_verifying = false;
    m_readingForChanges = false;
    m_differences.clear();
    m_verifyResult->setVisible(false);
    m_diffTable->setVisible(false);
    m_transferResult->setVisible(false);
    m_overallClock.start();
    return true;
}

void Kloon433::mainButton()
{
    if (!prepareStart())
        return;
    const CommSession::Selection sel = selection();
    // A read goes straight into the document's memory; no read back follows it.
    if (m_mode == Mode::Read) {
        m_overall.begin(planned_transfer_ms(CommSession::Kind::Read, sel, m_ctx.doc.mem, m_pacing),
                        m_pacing);
        m_sentSelection = sel;
        m_verifyAfter = false;
        if (!m_session->startRead(m_ctx.doc.mem, sel))
            m_main->setEnabled(true);
        return;
    }
    // m_ticked keeps the boxes as ticked for a resume record, while m_sending and m_sentSelection
    // may later shrink to the parts that differ.
    m_ticked = sel;
    const SendParts all = SendParts::of(sel.banks, sel.freqs, sel.trunk, sel.chain);
    if (!m_changedBox->isChecked()) {
        startSendOf(all);
        return;
    }
    // Send changes only: what the scanner holds of the ticked parts first.
    m_readingForChanges = true;
    // m_sending holds all ticked parts until sendWhatDiffers narrows them; the read goes into a
    // memory with every cell emptied, not into the document.
    m_sending = all;
    Document empty;
    empty.empty_all_cells();
    m_scannerHolds = empty.mem;
    m_overall.begin(planned_transfer_ms(CommSession::Kind::Read, sel, m_ctx.doc.mem, m_pacing),
                    m_pacing);
    if (!m_session->startRead(m_scannerHolds, sel)) {
        m_readingForChanges = false;
        m_main->setEnabled(true);
    }
}

void Kloon433::resumeButton()
{
    // A record that can no longer be loaded only hides the button.
    ResumeRecord record;
    if (!ResumeRecord::load(m_ctx.folders.settings, record)) {
        updateResumeButton();
        return;
    }
    // The digest covers the document's memory and sub-model; any change since the cut-off send
    // refuses the resume with a message and leaves the record in place.
    if (record.digest != document_digest(m_ctx.doc.mem, m_ctx.doc.subModel)) {
        m_ctx.prompter.message(resumetext::changed(), QStringLiteral("Resume"));
        return;
    }
    if (!prepareStart())
        return;
    // The ticked parts come back from the record, so a send cut off again writes the same boxes
    // into its new record; only record.remaining is sent, and "Send changes only" is not applied.
    m_ticked.banks = record.banks;
    m_ticked.freqs = record.freqs;
    m_ticked.trunk = record.trunk;
    m_ticked.chain = record.chain;
    startSendOf(record.remaining);
}

void Kloon433::startSendOf(const SendParts &parts)
{
    m_sending = parts;
    // Taken before any record goes out, so a resume record made from this send matches only the
    // document as it was sent.
    m_digest = document_digest(m_ctx.doc.mem, m_ctx.doc.subModel);
    m_sentSelection = selection_of(parts);
    m_verifyAfter = m_verifyBox->isChecked();
    m_overall.begin(planned_send_ms(parts, m_ctx.doc.mem, m_pacing), m_pacing);
    // With verify ticked the plan also includes the read back of the parts being sent.
    if (m_verifyAfter)
        m_overall.addPlan(
            planned_transfer_ms(CommSession::Kind::Read, m_sentSelection, m_ctx.doc.mem, m_pacing));
    // Restarted here so that, after a changes-only read, the time left counts from the start of
    // the send rather than the read.
    m_overallClock.start();
    if (!m_session->startSend(m_ctx.doc.mem, m_records, parts))
        m_main->setEnabled(true);
}

void Kloon433::sendWhatDiffers()
{
    // changed_parts compares the document as it would be sent with what the read left in
    // m_scannerHolds, using the session's replies, and keeps only ticked parts that differ.
    const SendParts ticked = m_sending;
    const SendParts changed =
        changed_parts(memory_as_sent(m_ctx.doc.mem), m_scannerHolds, m_session->replies(), ticked);
    m_transferResult->setText(changes_found_lines(ticked, changed).join(u'\n'));
    m_transferResult->setVisible(true);
    if (changed.empty()) {
        m_status->setText(QStringLiteral("Nothing sent."));
        return; // the window stays open with what was found
    }
    // onFinished re-enabled the button before calling here; it is disabled again for the send.
    m_main->setEnabled(false);
    startSendOf(changed);
}

void Kloon433::sendEnded(CommSession::Outcome outcome)
{
    const QString folder = m_ctx.folders.settings;
    // A completed send removes the resume record.
    if (outcome == CommSession::Outcome::Completed) {
        ResumeRecord::clear(folder);
        updateResumeButton();
        return;
    }
    const SendPosition pos = m_session->sendPosition();
    if (pos.stage == SendPosition::Stage::NotStarted)
        return; // nothing reached the scanner; an older resume point still holds
    ResumeRecord record;
    record.digest = m_digest;
    record.document = m_ctx.doc.fileName;
    record.model = m_ctx.doc.subModel;
    record.banks = m_ticked.banks;
    record.freqs = m_ticked.freqs;
    record.trunk = m_ticked.trunk;
    record.chain = m_ticked.chain;
    record.remaining = remaining_parts(m_sending, pos);
    // Bank indexes are 0-based, so bank 0 reads "bank 1"; the chain stage is named by its own
    // words.
    record.reached = pos.stage == SendPosition::Stage::Chain
                         ? QStringLiteral("the search ranges")
                         : QStringLiteral("bank %1").arg(pos.bank + 1);
    record.save(folder);
    m_transferResult->setText(cut_off_text(m_sending, pos));
    m_transferResult->setVisible(true);
    updateResumeButton();
}

void Kloon433::updateEstimate()
{
    if (m_mode != Mode::Send || !m_estimate)
        return;
    // Both figures use the current ticks and the document as it would be sent: the time of a full
    // send, and the time of the read that comes before a changes-only send.
    const CommSession::Selection sel = selection();
    const Memory asSent = memory_as_sent(m_ctx.doc.mem);
    m_estimate->setText(
        QStringLiteral("Full send about %1; changes only: read about %2, then what differs")
            .arg(duration_text(planned_transfer_ms(CommSession::Kind::Send, sel, asSent, m_pacing)),
                 duration_text(
                     planned_transfer_ms(CommSession::Kind::Read, sel, asSent, m_pacing))));
}

void Kloon433::updateResumeButton()
{
    ResumeRecord record;
    // Shown only in send mode and only while a resume record can be loaded.
    m_resume->setVisible(m_mode == Mode::Send &&
                         ResumeRecord::load(m_ctx.folders.settings, record));
}

// On success the path joins m_backups; on failure the send is refused and the message tells how to
// send without a backup.
bool Kloon433::backupBeforeSend()
{
    const QString folder = backup_folder(m_ctx.folders);
    QString path, error;
    if (write_transfer_backup(m_ctx.doc.mem, folder, transferbackup::beforeSend(),
                              QDateTime::currentDateTime(), &path, &error)) {
        m_backups << path;
        return true;
    }
    m_status->setText(QStringLiteral("Nothing sent."));
    m_ctx.prompter.message(
        QStringLiteral("The backup before the send could not be written in %1:\n%2\n\n"
                       "Nothing was sent. To send without a backup, untick \"Backup before "
                       "send\".")
            .arg(QDir::toNativeSeparators(folder), error),
        QStringLiteral("Backup before send"));
    return false;
}

void Kloon433::keepRead(const ReadReplies &replies)
{
    // Runs while the session ends the transfer: a problem is told once it has ended.
    const QString folder = backup_folder(m_ctx.folders);
    QString path, error;
    // read_memory turns the replies into a memory written as the read backup; a failure waits in
    // m_backupProblem for onFinished.
    if (write_transfer_backup(read_memory(replies), folder, transferbackup::read(),
                              QDateTime::currentDateTime(), &path, &error))
        m_backups << path;
    else
        m_backupProblem = QStringLiteral("The data read could not be kept in %1: %2")
                              .arg(QDir::toNativeSeparators(folder), error);
}

// Marks the next finished signal as the end of the read back, so onFinished neither records a
// resume point nor starts another verify.
void Kloon433::startVerify()
{
    m_verifying = true;
    // A copy of the document as the send left it; the read back goes into an emptied memory so
    // cells the scanner did not return stay empty instead of showing document values.
    m_sent = m_ctx.doc.mem;
    Document empty;
    empty.empty_all_cells();
    m_readBack = empty.mem;
    m_verifyResult->setText(QStringLiteral("Verifying: reading back what was sent"));
    m_verifyResult->setVisible(true);
    m_main->setEnabled(false);
    m_close->setEnabled(false);
    // Only m_sentSelection is read back, so after a changes-only send just the changed parts are
    // checked.
    if (!m_session->startRead(m_readBack, m_sentSelection)) {
        m_verifying = false;
        m_main->setEnabled(true);
        m_close->setEnabled(true);
    }
}

void Kloon433::showVerifyResult(CommSession::Outcome outcome)
{
    m_verifying = false;
    if (outcome != CommSession::Outcome::Completed) {
        m_verifyResult->setText(QStringLiteral("Not verified: the read back did not complete."));
        m_verifyResult->setVisible(true);
        emit verifyFinished(false);
        return;
    }
    // One table row per difference: where it is, the field, the sent value and the value read.
    m_differences = verify_differences(m_sent, m_readBack, m_sentSelection);
    m_verifyResult->setText(m_differences.isEmpty()
                                ? verifytext::noDifferences()
                                : verifytext::differences(m_differences.size()));
    m_verifyResult->setVisible(true);
    m_diffTable->setRowCount(int(m_differences.size()));
    for (int r = 0; r < int(m_differences.size()); ++r) {
        const MemoryDifference &d = m_differences.at(r);
        const QString cells[4] = {d.where(), d.field, d.a, d.b};
        for (int c = 0; c < 4; ++c)
            m_diffTable->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_diffTable->setVisible(!m_differences.isEmpty());
    if (!m_differences.isEmpty()) {
        m_diffTable->resizeColumnsToContents();
        // The window grows by the table; it is kept on the screen.
        adjustSize();
        if (const QScreen *screen = this->screen())
            move(centred_on_screen(geometry(), size(), screen->availableGeometry()));
    }
    // true means the read back completed, whether or not differences were found.
    emit verifyFinished(true);
}

void Kloon433::stopButton()
{
    // The wait cursor stays until onFinished, which removes every override, so pressing Stop twice
    // still ends with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_main->setEnabled(true);
    m_session->stop();
}

void Kloon433::onFinished(CommSession::Outcome outcome, const QString &message)
{
    // Buffered entries and progress are painted before any message box comes up.
    flushLogs();
    // A loop, because stopButton pushes one override cursor per press.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (!m_backupProblem.isEmpty()) {
        m_ctx.prompter.message(m_backupProblem);
        m_backupProblem.clear();
    }
    // The resume point is kept even when the window is going away.
    const bool sendOfData = m_mode == Mode::Send && !m_verifying && !m_readingForChanges;
    // The run is the data send only when neither the verify read nor the changes-only read was
    // running, and only that updates the resume record.
    if (sendOfData)
        sendEnded(outcome);
    if (m_closing)
        return; // the window is going away: nothing more to show or start
    // The changes-only read ended: a completed one leads to sendWhatDiffers, anything else resets
    // the overall display and says nothing was sent.
    if (m_readingForChanges) {
        m_readingForChanges = false;
        m_main->setEnabled(true);
        m_close->setEnabled(true);
        if (outcome == CommSession::Outcome::Completed) {
            sendWhatDiffers();
            return;
        }
        m_overall.begin(0, m_pacing);
        updateOverall();
        m_transferResult->setText(
            QStringLiteral("The read before the send did not complete. Nothing was sent."));
        m_transferResult->setVisible(true);
        if (!message.isEmpty())
            m_ctx.prompter.message(message);
        return;
    }
    // Evaluated while m_verifying still tells which run ended: a completed send with verify ticked
    // starts the read back, while the end of a read back never starts another.
    const bool verifyNext =
        m_verifyAfter && !m_verifying && outcome == CommSession::Outcome::Completed;
    if (outcome == CommSession::Outcome::Completed)
        m_overall.transferEnded();
    else
        m_overall.begin(0, m_pacing);
    updateOverall();
    m_main->setEnabled(true);
    m_close->setEnabled(true);
    // After a data send that left a cut-off note, the note is appended to the session's message.
    if (!message.isEmpty())
        m_ctx.prompter.message(sendOfData && m_transferResult->isVisible()
                                   ? message + QStringLiteral("\n\n") + m_transferResult->text()
                                   : message);
    if (verifyNext) {
        startVerify();
        return;
    }
    if (m_verifying) {
        // The window stays open with the verdict until the user closes it.
        showVerifyResult(outcome);
        return;
    }
    // Only a completed read or a completed send without verify closes the window on its own,
    // through the delayed close.
    if (outcome == CommSession::Outcome::Completed)
        closeButton();
}

void Kloon433::closeButton()
{
    // Repeated presses are ignored; m_closeScheduled also makes prepareStart refuse until the
    // timer closes the window.
    if (m_closeScheduled)
        return;
    m_closeScheduled = true;
    // The window is about to go: a transfer started now would be cut off by it.
    m_main->setEnabled(false);
    m_commFrame->setEnabled(false);
    m_cmdFrame->setEnabled(false);
    m_closeTimer.start(m_pacing.closeDelayMs);
}

void Kloon433::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed once, on the first show that is not spontaneous; later shows, or the window system
    // showing it again, keep the position the user left.
    if (m_placed || event->spontaneous())
        return;
    m_placed = true;
    // Centred once its size is known, on the main window or else on the screen, and kept on it.
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect anchor = owner ? owner->frameGeometry() : available;
    // At least the widget's size, since the frame may not be known yet at first show.
    const QSize frame = frameGeometry().size().expandedTo(size());
    const QPoint topLeft = centred_on_screen(anchor, frame, available);
    move(topLeft + (pos() - frameGeometry().topLeft()));
}

bool Kloon433::confirmStop()
{
    // No question when nothing runs or the window is already closing; otherwise only Yes lets it
    // close.
    if (!m_session->running() || m_closing)
        return true;
    return m_ctx.prompter.question(StopQuestion, windowTitle(), Prompter::YesNo) == Prompter::Yes;
}

void Kloon433::closeEvent(QCloseEvent *event)
{
    // A refusal leaves the transfer running and the window open.
    if (!confirmStop()) {
        event->ignore();
        return;
    }
    finishWindow();
    event->accept();
    QDialog::closeEvent(event);
}

void Kloon433::reject()
{
    // Escape closes the window too: asked first during a transfer, which then ends and keeps
    // the settings the same way.
    if (!confirmStop())
        return;
    finishWindow();
    QDialog::reject();
}

void Kloon433::finishWindow()
{
    // A second call, such as the timer's close after Escape, only aborts a transfer still running.
    if (m_closing) {
        if (m_session->running())
            m_session->abort();
        return;
    }
    // Set before the abort, so a finished signal from it has onFinished keep the resume point and
    // show nothing else.
    m_closing = true;
    if (m_session->running())
        m_session->abort();
    // All three timers stop, so no flush or delayed close fires on a window going away; pending
    // logs are painted once more and the settings saved.
    m_closeTimer.stop();
    m_indicatorTimer.stop();
    m_flushTimer.stop();
    flushLogs();
    saveSettings();
}

bool Kloon433::eventFilter(QObject *watched, QEvent *event)
{
    // Both events are consumed, and nothing hides the revealed controls again for this window.
    if (watched == m_statusLabel && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        m_debug->setVisible(true);
        m_dump->setVisible(true);
        return true;
    }
    if (watched == m_modelLabel && event->type() == QEvent::MouseButtonDblClick) {
        m_dtr->setVisible(true);
        m_cts->setVisible(true);
        m_dtr->setEnabled(true);
        m_cts->setEnabled(true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Kloon433::setDebugBox(bool on)
{
    // Ticking creates the debug folder under the settings folder first, when one is set.
    if (on && !m_ctx.folders.settings.isEmpty())
        QDir().mkpath(m_ctx.folders.settingsFile(QStringLiteral("debug")));
    m_session->setDebug(on);
}

void Kloon433::dumpLog()
{
    flushLogs();
    QByteArray bytes;
    // Only the read log is written, one entry per CRLF line in Latin-1, where characters outside
    // Latin-1 become "?"; dump.txt is truncated, and a failed open or a short write is reported.
    for (int i = 0; i < m_readLog->count(); ++i)
        bytes += m_readLog->item(i)->text().toLatin1() + "\r\n";
    QFile f(m_ctx.folders.settingsFile(QStringLiteral("dump.txt")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        m_ctx.prompter.message(
            QStringLiteral("Could not write %1: %2").arg(f.fileName(), f.errorString()));
}

void Kloon433::flushLogs()
{
    if (!m_pendingRead.isEmpty()) {
        m_readLog->addItems(m_pendingRead);
        m_readLog->scrollToBottom();
        m_pendingRead.clear();
    }
    if (!m_pendingSend.isEmpty()) {
        m_sendLog->addItems(m_pendingSend);
        m_sendLog->scrollToBottom();
        m_pendingSend.clear();
    }
    // A null text means nothing new, so an entry that is empty but not null still replaces the
    // shown text; -1 does the same for the progress.
    if (!m_pendingText.isNull()) {
        m_logText->setText(m_pendingText);
        m_pendingText = QString();
    }
    if (m_pendingProgress >= 0) {
        m_progress->setValue(m_pendingProgress);
        m_pendingProgress = -1;
    }
    updateOverall();
}

void Kloon433::updateOverall()
{
    m_overallBar->setValue(m_overall.permille());
    // The time left shows only while a transfer runs and the plan has a positive total.
    if (m_session->running() && m_overall.totalMs() > 0)
        m_timeLeft->setText(QStringLiteral("%1 left").arg(
            remaining_text(m_overall.remainingMs(m_overallClock.elapsed()))));
    else
        m_timeLeft->clear();
}

void Kloon433::updateIndicators()
{
    // Each box shows its counter modulo 16 through palette16, so it changes colour whenever the
    // count moves: read log length, send log length, bytes received, bytes waiting.
    const qint64 values[4] = {m_readLog->count(), m_sendLog->count(), m_session->bytesReceived(),
                              m_session->bytesWaiting()};
    for (int i = 0; i < 4; ++i) {
        QPalette pal = m_indicator[size_t(i)]->palette();
        pal.setColor(QPalette::Window, palette16(int(values[i] % 16)));
        m_indicator[size_t(i)]->setPalette(pal);
    }
}

} // namespace jov
