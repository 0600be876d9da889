// The scanner communication window driven like a user would, against pro433-sim on a real
// pseudo-terminal (offscreen).
#include "gui/comms/kloon433.h"
#include "gui/platform/window_placement.h"
#include "gui_fixture.h"

#include "../comms/sample_memory.h"
#include "../comms/sim_process.h"
#include "../e2e/roundtrip_check.h"

#include "comms/serial_port.h"
#include "core/files/channel_file.h"
#include "core/prompter.h"
#include "core/settings/folders.h"
#include "core/settings/registry_store.h"
#include "core/settings/settings.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace jov;
using jovtest::SimProcess;

namespace {

// Shared setup for the window tests, with every folder and the registry file placed under one
// temporary directory so nothing a test writes outlives it. The members are built in declaration
// order and the context binds references to them, so `ctx` must stay declared after the objects it
// refers to.
struct Fixture
{
    // Declared first so its path exists before `folders` and `registry` are built from it in the
    // initialiser list.
    QTemporaryDir dir;
    Folders folders;
    RegistryStore registry;
    Settings settings;
    ScriptedPrompter prompter;
    Document doc;
    // Holds references to the members above and is handed to every `Kloon433` built in these
    // tests; it must not outlive the `Fixture`.
    AppContext ctx;

    Fixture()
        : folders(Folders::under(dir.path() + QStringLiteral("/docs"),
                                 dir.path() + QStringLiteral("/appdata"))),
          registry(RegistryStore::onFile(dir.path() + QStringLiteral("/registry.ini"))),
          ctx{doc, settings, registry, folders, prompter}
    {
        // Makes the folder tree before any test writes backups, traces or logs into it.
        folders.create();
        // Every window starts with "autodetect" set to "0", so it uses the port the test chooses.
        // The detection tests tick the box themselves when they need it.
        registry.write_text(QStringLiteral("autodetect"), QStringLiteral("0"));
    }
};

// Pacing for simulator runs. Everything is first scaled to 2 percent of the default, then four
// fields are set outright.
Pacing fast()
{
    // The fixed waits (after a chain-search or trunk request) stay long enough for the replies
    // to arrive on a busy machine; everything else is cut short.
    Pacing p = Pacing().scaled(0.02);
    // Set outright rather than scaled, so the inter-record delay stays at a fixed 2 ms however
    // small 2 percent of the default would be.
    p.delay1Ms = 2;
    p.detectWaitMs = 200;
    p.stageWaitMs = 250;
    // Kept long so a slow simulator is not taken for a silent one. The fault test lowers it to 600
    // ms when it wants the timeout to trip.
    p.silenceTimeoutMs = 5000;
    return p;
}

// Finds a widget by object name. A missing name calls `qFatal`, which aborts the whole test binary
// rather than failing one test function, so a renamed widget shows up at once.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// Selects the "other:" port choice (`option3d1_8`) and types the device path into it. This is how
// every simulator test points the window at the simulator's pseudo-terminal.
void choose_device(Kloon433 &w, const QString &device)
{
    child<QRadioButton>(w, "option3d1_8")->setChecked(true);
    child<QLineEdit>(w, "Text2")->setText(device);
}

QString status(Kloon433 &w)
{
    return child<QLabel>(w, "statusText")->text();
}

// Lists the `.rsm` backups under the settings folder's `backup` directory, sorted by name. The
// tests rely on that order, with "before-send" sorting ahead of "read".
QStringList backups_in(const Folders &folders)
{
    return QDir(folders.settings + QStringLiteral("/backup"))
        .entryList({QStringLiteral("*.rsm")}, QDir::Files, QDir::Name);
}

// A backup opens as a channel data file.
bool opens(const Folders &folders, const QString &name)
{
    // A fresh document with all cells emptied, so the check only asks whether the file parses;
    // what the cells held before does not matter.
    Document d;
    d.empty_all_cells();
    return read_channel_file(folders.settings + QStringLiteral("/backup/") + name, d.mem).ok;
}

// Leaves exactly the given banks ticked: `allOff` clears every box first, then each listed
// `bank<n>` box is ticked. For example, `{2, 3}` ticks only `bank2` and `bank3`.
void tick_banks(Kloon433 &w, std::initializer_list<int> banks)
{
    child<QPushButton>(w, "allOff")->click();
    for (int b : banks)
        child<QCheckBox>(w, QStringLiteral("bank%1").arg(b).toLatin1().constData())
            ->setChecked(true);
}

} // namespace

// Each `_data` slot supplies the rows that the slot of the same name, without the suffix, reads
// with `QFETCH`. Qt Test runs the slots in declaration order.
class TestKloon433 : public QObject
{
    Q_OBJECT
private slots:
    void loadsAndSavesLinkSettings();
    void sendThenReadBackThroughTheWindow();
    void stopInEveryStageLeavesTheWindowIdle_data();
    void stopInEveryStageLeavesTheWindowIdle();
    void detectionFailures_data();
    void detectionFailures();
    void serviceFunctions();
    void mainWindowSendsAndReadsBack();
    void escapeDuringAReadAsksFirst_data();
    void escapeDuringAReadAsksFirst();
    void faultsLeaveTheWindowIdle_data();
    void faultsLeaveTheWindowIdle();
    void verifyAfterSend_data();
    void verifyAfterSend();
    void backupFailureStopsTheSend();
    void placement_data();
    void placement();
    void windowStaysOnASmallScreen();
    void stoppedSendIsResumedThenChangesOnlySendsNothing();
    void screenReaderNames();
};

// Checks that stored link settings are read into the window, that the window's edits are written
// back, and that a device path survives a close and reopen.
void TestKloon433::loadsAndSavesLinkSettings()
{
    Fixture f;
    // Each stored value carries a trailing "x". The checks below expect "12x" to come up as port
    // 12, "10x" to give a `delay1Ms` of 25, and "7x" to leave autodetect unticked.
    f.registry.write_registry_value(QStringLiteral("comport"), QStringLiteral("12x"));
    f.registry.write_registry_value(QStringLiteral("delay1"), QStringLiteral("10x"));
    f.registry.write_registry_value(QStringLiteral("banksel3"), QStringLiteral("0x"));
    f.registry.write_registry_value(QStringLiteral("optionsel2"), QStringLiteral("0x"));
    f.registry.write_registry_value(QStringLiteral("autodetect"), QStringLiteral("7x"));
    // Set before the window is built, so the model combo must reflect it: index 1 is expected to
    // show "PRO-528".
    f.doc.subModel = 1;
    {
        Kloon433 w(f.ctx, Kloon433::Mode::Read);
        QCOMPARE(w.windowTitle(), QStringLiteral("Read Data - "));
        QCOMPARE(child<QPushButton>(w, "mainButton")->text(), QStringLiteral("Read from Scanner"));
        QVERIFY(child<QRadioButton>(w, "option3d1_8")->isChecked());
        QCOMPARE(child<QLineEdit>(w, "Text2")->text(), QStringLiteral("12"));
        QVERIFY(!child<QCheckBox>(w, "autodetect")->isChecked()); // 7 is neither 0 nor 1
        QVERIFY(!child<QCheckBox>(w, "bank4")->isChecked());
        QVERIFY(child<QCheckBox>(w, "bank5")->isChecked());
        QVERIFY(!child<QCheckBox>(w, "optionsel2")->isChecked());
        QCOMPARE(child<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("PRO-528"));
        // The stored "10x" does not come through as 10; the window is expected to run with 25 ms.
        QCOMPARE(w.session().pacing().delay1Ms, 25);
        QCOMPARE(child<QRadioButton>(w, "option3d1_0")->toolTip(),
                 QStringLiteral("red=comport not available"));

        // "other:" typed as letters is port 1; PRO-2051 hides and clears chain search.
        child<QLineEdit>(w, "Text2")->setText(QStringLiteral("abc"));
        // Changing the combo writes straight into the document: index 2 makes `subModel` 2 while
        // the window is still open.
        child<QComboBox>(w, "Combo1")->setCurrentIndex(2);
        QCOMPARE(f.doc.subModel, 2);
        QVERIFY(!child<QCheckBox>(w, "optionsel2")->isVisibleTo(&w));
        QCOMPARE(Kloon433::scannerMenuCaption(f.doc.subModel), QStringLiteral("PRO2051"));
        // Ticks every bank, so `banksel3`, stored as "0x" above, has to be saved as "1".
        child<QPushButton>(w, "allOn")->click();
        w.close();
    }
    // Each read passes "9x" as its default, a value the window never writes, so a key the window
    // failed to save shows up as "9x" and fails the comparison.
    QCOMPARE(f.registry.read_registry_value(QStringLiteral("comport"), QStringLiteral("9x")),
             QStringLiteral("1"));
    QCOMPARE(f.registry.read_registry_value(QStringLiteral("delay1"), QStringLiteral("9x")),
             QStringLiteral("25"));
    QCOMPARE(f.registry.read_registry_value(QStringLiteral("banksel3"), QStringLiteral("9x")),
             QStringLiteral("1"));
    QCOMPARE(f.registry.read_registry_value(QStringLiteral("scanmodel"), QStringLiteral("9x")),
             QStringLiteral("2"));
    QCOMPARE(f.registry.read_registry_value(QStringLiteral("autodetect"), QStringLiteral("9x")),
             QStringLiteral("0"));
    QCOMPARE(f.registry.read_registry_value(QStringLiteral("optionsel2"), QStringLiteral("9x")),
             QStringLiteral("0"));

    // A device path typed under "other:" comes back in its own value.
    {
        // A Send window is expected to use a different, fixed title from the Read window's "Read
        // Data - ".
        Kloon433 w(f.ctx, Kloon433::Mode::Send);
        QCOMPARE(w.windowTitle(), QStringLiteral("PRO433/528 communication"));
        choose_device(w, QStringLiteral("/dev/ttyUSB7"));
        w.close();
    }
    QCOMPARE(f.registry.read_registry_value(QStringLiteral("comdevice"), QStringLiteral("x")),
             QStringLiteral("/dev/ttyUSB7"));
    // A third window reopens from what the second saved. The typed path has to come back in
    // `Text2`, with the "other:" choice selected.
    Kloon433 w(f.ctx, Kloon433::Mode::Read);
    QCOMPARE(child<QLineEdit>(w, "Text2")->text(), QStringLiteral("/dev/ttyUSB7"));
    QVERIFY(child<QRadioButton>(w, "option3d1_8")->isChecked());
}

// Sends the sample document to the simulator, checks the send trace, then reads into an emptied
// document and compares the result with what was sent.
void TestKloon433::sendThenReadBackThroughTheWindow()
{
    JOV_NEEDS_SIMULATOR();
    Fixture f;
    SimProcess sim;
    QVERIFY(sim.ok());
    // The sample document is copied into the fixture's document, which the window edits through
    // `ctx`.
    f.doc = jovtest::sample_document();
    {
        Kloon433 w(f.ctx, Kloon433::Mode::Send);
        w.setPacing(fast());
        choose_device(w, sim.device());
        w.show();
        // Two spies: one for the dialog closing itself, one for the session ending. The session
        // ends first, and the window closes after that.
        QSignalSpy finished(&w, &QDialog::finished);
        QSignalSpy ended(&w.session(), &CommSession::finished);
        child<QPushButton>(w, "mainButton")->click();
        // The main button is disabled as soon as the transfer starts, and stays so until the
        // window closes.
        QVERIFY(!child<QPushButton>(w, "mainButton")->isEnabled());
        QVERIFY(ended.wait(60000));
        // The Close step has begun: Send cannot start a transfer the closing window would cut off.
        QVERIFY(!child<QPushButton>(w, "mainButton")->isEnabled());
        // 1000 is the full value of the overall bar, reached once the transfer has ended.
        QCOMPARE(child<QProgressBar>(w, "overallProgress")->value(), 1000);
        QVERIFY(finished.wait(60000)); // the window closes itself after the transfer
        QCOMPARE(status(w).left(22), QStringLiteral("Wait processing data /"));
        // 4 + 10 + 1000 + 900 + 1 = 1915 entries are expected in the send log for a full send of
        // the sample document.
        QCOMPARE(child<QListWidget>(w, "sendLog")->count(), 4 + 10 + 1000 + 900 + 1);
        QVERIFY(f.prompter.messages.isEmpty());
    }
    // The trace file is split on CRLF with empty parts skipped, so a trailing line break does not
    // add a 1001st entry.
    const QStringList trace =
        jovtest::read_text_file(f.folders.settingsFile(QStringLiteral("sendtest433.txt")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(trace.size(), 1000);
    QCOMPARE(trace.at(12), QStringLiteral("12 /0 /002 /03 /13:I002^R03^E13^LR^PR"));
    QCOMPARE(trace.at(113), QStringLiteral("113 /1 /012 /04 /14:I012^R04^E8582^LR^PR"));

    // The sent memory is kept aside, then the document is emptied. Any cell the read fails to fill
    // therefore stays empty and shows as a mismatch in `check_read_back`.
    const Memory sent = f.doc.mem;
    f.doc.empty_all_cells();
    Kloon433 w(f.ctx, Kloon433::Mode::Read);
    w.setPacing(fast());
    w.show();
    QSignalSpy finished(&w, &QDialog::finished);
    child<QPushButton>(w, "mainButton")->click();
    QVERIFY(finished.wait(60000));
    // The read window also closes itself. `readApplied` says the replies were written into the
    // document.
    QVERIFY(w.readApplied());
    QVERIFY(!w.session().running());
    jovtest::check_read_back(sent, f.doc.mem);

    // The document as sent, then the read as it came, both kept and both open.
    const QStringList kept = backups_in(f.folders);
    // Both windows wrote into the same backup folder: the send window before sending, the read
    // window after reading.
    QCOMPARE(kept.size(), 2);
    QVERIFY2(kept[0].startsWith(QLatin1String("before-send ")), qPrintable(kept[0]));
    QVERIFY2(kept[1].startsWith(QLatin1String("read ")), qPrintable(kept[1]));
    QVERIFY(opens(f.folders, kept[0]) && opens(f.folders, kept[1]));
    // Only this read window's own backup is listed by `backupsWritten`, and it is the second file
    // in name order.
    QCOMPARE(w.backupsWritten().size(), 1);
    QVERIFY(w.backupsWritten().first().endsWith(kept[1]));
}

// Each row pairs a direction with the status-line prefix at which Stop is pressed. An empty stage
// means stopping right after the link opens.
void TestKloon433::stopInEveryStageLeavesTheWindowIdle_data()
{
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("stage");
    QTest::newRow("send chain search") << false << QString(); // stopped right after detection
    QTest::newRow("send trunk") << false << QStringLiteral("Sending Tbank data:2");
    QTest::newRow("send channels") << false << QStringLiteral("Sending channel bank data:3");
    QTest::newRow("send talkgroups") << false << QStringLiteral("Sending trunkdata:2");
    QTest::newRow("read chain search") << true << QStringLiteral("Reading chain search");
    QTest::newRow("read trunk") << true << QStringLiteral("Reading bank data:3");
    QTest::newRow("read channels") << true << QStringLiteral("Reading channels cbank:4");
    QTest::newRow("read talkgroups") << true << QStringLiteral("Reading TGid's bank:2");
}

// Presses Stop as soon as the chosen stage appears. It then checks that the window is idle and
// still open, that no more records go out, and that on a read only the data that arrived replaced
// the document.
void TestKloon433::stopInEveryStageLeavesTheWindowIdle()
{
    QFETCH(bool, read);
    QFETCH(QString, stage);
    JOV_NEEDS_SIMULATOR();
    Fixture f;
    QTemporaryDir tmp;
    const QString log = tmp.filePath(QStringLiteral("sim.log"));
    // Runs the simulator with `--trace` into a log file, so the test can look for the record the
    // session sends on closing.
    SimProcess sim({QStringLiteral("--trace")}, log);
    QVERIFY(sim.ok());
    f.doc = jovtest::sample_document();
    // The memory before the transfer, for comparing banks and groups whose replies never came.
    const Memory before = f.doc.mem;

    Kloon433 w(f.ctx, read ? Kloon433::Mode::Read : Kloon433::Mode::Send);
    w.setPacing(fast());
    choose_device(w, sim.device());
    w.show();
    QSignalSpy stopped(&w.session(), &CommSession::finished);
    QSignalSpy opened(&w.session(), &CommSession::linkOpened);
    // Stop is pressed the moment the stage shows in the status line.
    bool reached = false;
    // Pressing is guarded by `reached`, so Stop is clicked once even though later status updates
    // may match the same prefix. `singleShot(0)` defers the click until the session's signal
    // handler has returned, so it arrives from the event loop the way a user's click would.
    const auto press = [&] {
        if (!reached) {
            reached = true;
            QTimer::singleShot(0, child<QPushButton>(w, "stopButton"), &QPushButton::click);
        }
    };
    // `c1` and `c2` are kept so both handlers can be disconnected before the second run below;
    // otherwise that run would be stopped at the same stage again.
    const auto c1 = connect(&w.session(), &CommSession::statusChanged, this, [&](const QString &s) {
        if (!stage.isEmpty() && s.startsWith(stage))
            press();
    });
    // Only used for the row with an empty stage: Stop goes in the moment the link opens, before
    // any stage status.
    const auto c2 = connect(&w.session(), &CommSession::linkOpened, this, [&] {
        if (stage.isEmpty())
            press();
    });
    child<QPushButton>(w, "mainButton")->click();
    // A real event loop: QTRY's polling would sleep between the record steps.
    QVERIFY(stopped.wait(30000));
    disconnect(c1);
    disconnect(c2);
    QVERIFY(reached);
    // The first, and only expected, `finished` signal carries the outcome as its first argument.
    QCOMPARE(stopped.first().at(0).value<CommSession::Outcome>(), CommSession::Outcome::Stopped);
    QCOMPARE(status(w), QStringLiteral("End Communication."));
    QVERIFY(child<QPushButton>(w, "mainButton")->isEnabled());
    QVERIFY(child<QPushButton>(w, "closeButton")->isEnabled());
    QVERIFY(w.isVisible()); // Stop ends the transfer, not the window
    QVERIFY(!w.session().running());
    // The session reports its closing frame sent, and the simulator's trace must show "type 18 dir
    // 0" arriving. `QTRY` polls because the simulator writes its log on its own schedule.
    QVERIFY(w.session().closingFrameSent());
    const int sentBefore = child<QListWidget>(w, "sendLog")->count();
    QTest::qWait(100); // nothing more goes out once stopped
    QCOMPARE(child<QListWidget>(w, "sendLog")->count(), sentBefore);
    QTRY_VERIFY(jovtest::read_text_file(log).contains(QLatin1String("type 18 dir 0")));

    if (read) {
        // Banks and groups whose replies did not arrive keep what they held.
        const Memory &now = f.doc.mem;
        // `replies()` records which banks, trunk entries and talkgroup groups actually came in
        // during the read.
        const ReadReplies &got = w.session().replies();
        for (int b = 0; b < RealBankCount; ++b) {
            if (!got.banks[size_t(b)])
                QVERIFY2(now.banks[size_t(b)].channels == before.banks[size_t(b)].channels,
                         qPrintable(QString::number(b)));
            if (!got.trunk[size_t(b)])
                QCOMPARE(now.banks[size_t(b)].trunkType, before.banks[size_t(b)].trunkType);
        }
        // Talkgroup groups are numbered 1 to 100, ten per bank, each covering ten entries. For
        // example, group 23 is bank (23-1)/10 = 2, entries (22%10)*10+1 = 21 to 30.
        for (int g = 1; g <= 100; ++g)
            if (!got.groups[size_t(g)])
                for (int e = (g - 1) % 10 * 10 + 1; e <= (g - 1) % 10 * 10 + 10; ++e)
                    QVERIFY(now.banks[size_t((g - 1) / 10)].talkgroups[size_t(e)] ==
                            before.banks[size_t((g - 1) / 10)].talkgroups[size_t(e)]);
        // The document counts as applied exactly when at least one reply of any kind arrived.
        QCOMPARE(w.readApplied(), got.anything());
    }
    // The window can go again after a stop.
    stopped.clear();
    opened.clear();
    child<QPushButton>(w, "mainButton")->click();
    QVERIFY(opened.wait(5000));
    child<QPushButton>(w, "stopButton")->click();
    QVERIFY(stopped.wait(5000));
}

// Each row names a failure, the single message the prompter must receive (empty when the scanner
// is found), and the status text left afterwards.
void TestKloon433::detectionFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("statusText");
    const QString notDetected =
        QStringLiteral("PRO 433/528/2051 scanner not detected, check cable and/or comport "
                       "setting.\nIf scanners display shows an error cycle power off/on.");
    // A silent port and a radio that answers with another identity get the same message and
    // status.
    QTest::newRow("no answer") << "mute" << notDetected << ">";
    QTest::newRow("another radio") << "other radio" << notDetected << ">";
    // This identity reply counts as a scanner found, so no message is shown.
    QTest::newRow("PRO-137 is accepted") << "PRO-137" << QString() << "";
    QTest::newRow("missing port") << "missing" << QStringLiteral("Comport not available.")
                                  << QStringLiteral("Select different comport.");
    QTest::newRow("port in use") << "busy" << QStringLiteral("Comport already in use.")
                                 << QStringLiteral("Select different comport.");
    QTest::newRow("autodetect, nothing answers") << "autodetect mute" << notDetected << ">";
    QTest::newRow("autodetect finds the scanner") << "autodetect" << QString() << "";
}

// Runs a read against each kind of detection failure and checks the message shown, the status
// line, that the document is untouched, and what was written to comid.txt.
void TestKloon433::detectionFailures()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, statusText);
    JOV_NEEDS_SIMULATOR();
    Fixture f;
    QStringList simArgs;
    // Both "mute" and "autodetect mute" run the simulator with `--mute`.
    if (kind.endsWith(QLatin1String("mute")))
        simArgs << QStringLiteral("--mute");
    else if (kind == QLatin1String("other radio") || kind == QLatin1String("PRO-137"))
        simArgs << QStringLiteral("--ident")
                << (kind == QLatin1String("PRO-137") ? QStringLiteral("XX PRO-137 V2")
                                                     : QStringLiteral("BC-125AT"));
    SimProcess sim(simArgs);
    QVERIFY(sim.ok());
    // The port is opened here only for the "busy" row, holding it so the window's own open finds
    // it in use. For the other rows `holder` stays closed.
    QSerialPort holder(sim.device());
    if (kind == QLatin1String("busy"))
        QVERIFY(holder.open(QIODevice::ReadWrite));

    const Memory before = f.doc.mem;
    Kloon433 w(f.ctx, Kloon433::Mode::Read);
    w.setPacing(fast());
    // The "missing" row points at a path that does not exist.
    choose_device(w, kind == QLatin1String("missing") ? QStringLiteral("/dev/no-such-port")
                                                      : sim.device());
    child<QCheckBox>(w, "autodetect")->setChecked(kind.startsWith(QLatin1String("autodetect")));
    w.show();
    QSignalSpy done(&w.session(), &CommSession::finished);
    child<QPushButton>(w, "mainButton")->click();
    // Polls rather than waiting on the signal, since a missing port can end the session before
    // control returns from the click.
    QTRY_VERIFY_WITH_TIMEOUT(done.count() > 0, 10000); // a missing port fails at once
    const auto outcome = done.first().at(0).value<CommSession::Outcome>();
    if (message.isEmpty()) {
        // Found: stop the read at once.
        QVERIFY(f.prompter.messages.isEmpty());
        QVERIFY(outcome == CommSession::Outcome::Completed ||
                outcome == CommSession::Outcome::Stopped);
        return;
    }
    // The prompter must have received exactly this one message.
    QCOMPARE(f.prompter.messages, QStringList{message});
    QCOMPARE(status(w), statusText);
    QVERIFY(child<QPushButton>(w, "mainButton")->isEnabled());
    QVERIFY(!w.session().connected());
    QVERIFY(f.doc.mem == before);
    // "other radio" stores the identity it received in comid.txt, "mute" stores just CRLF, and
    // every other failing row, "autodetect mute" included, writes no file.
    const QString comid = f.folders.settingsFile(QStringLiteral("comid.txt"));
    if (kind == QLatin1String("other radio"))
        QVERIFY(jovtest::read_text_file(comid).contains(QLatin1String("BC-125AT")));
    else if (kind != QLatin1String("mute"))
        QVERIFY(!QFile::exists(comid));
    if (kind == QLatin1String("mute"))
        QCOMPARE(jovtest::read_text_file(comid), QStringLiteral("\r\n"));
}

// Exercises the hidden service controls, the log dump, and Stop pressed with nothing running.
void TestKloon433::serviceFunctions()
{
    Fixture f;
    Kloon433 w(f.ctx, Kloon433::Mode::Read);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *debug = child<QCheckBox>(w, "debugBox");
    auto *dtr = child<QCheckBox>(w, "dtrBox");
    QVERIFY(!debug->isVisible());
    // A right click on `statusLabel` reveals `debugBox`. The window must be exposed first for the
    // click to reach a shown widget.
    QTest::mouseClick(child<QLabel>(w, "statusLabel"), Qt::RightButton);
    QVERIFY(debug->isVisible());
    debug->setChecked(true);
    // Ticking the debug box creates a `debug` directory in the settings folder.
    QVERIFY(QFileInfo(f.folders.settingsFile(QStringLiteral("debug"))).isDir());
    QVERIFY(!dtr->isVisible());
    // A double click on `modelLabel` reveals `dtrBox`, enabled.
    QTest::mouseDClick(child<QLabel>(w, "modelLabel"), Qt::LeftButton);
    QVERIFY(dtr->isVisible() && dtr->isEnabled());

    // Lines added by hand are dumped to dump.txt, each ending in CRLF.
    child<QListWidget>(w, "readLog")->addItems({QStringLiteral("C1"), QStringLiteral("B2")});
    child<QPushButton>(w, "dumpLog")->click();
    QCOMPARE(jovtest::read_text_file(f.folders.settingsFile(QStringLiteral("dump.txt"))),
             QStringLiteral("C1\r\nB2\r\n"));

    // Stop with nothing running still ends in the idle state.
    QSignalSpy done(&w.session(), &CommSession::finished);
    // Even with no transfer running, Stop emits `finished` and sets the idle status.
    child<QPushButton>(w, "stopButton")->click();
    QVERIFY(done.wait(5000));
    QCOMPARE(status(w), QStringLiteral("End Communication."));
}

// Drives the main window's send and read actions end to end, with the communication window opening
// modally each time.
void TestKloon433::mainWindowSendsAndReadsBack()
{
    // Skipped when `ScannerCommands::available()` is false.
    if (!ScannerCommands::available())
        QSKIP("the main window does not open the communication window in this build");
    JOV_NEEDS_SIMULATOR();
    // Sends the standard paths of this process into Qt's test locations, so the main window does
    // not use the user's real folders.
    QStandardPaths::setTestModeEnabled(true);
    SimProcess sim;
    QVERIFY(sim.ok());
    GuiFixture f;
    f.registry.write_text(QStringLiteral("autodetect"), QStringLiteral("0"));
    f.registry.write_text(QStringLiteral("comdevice"), sim.device());
    f.registry.write_text(QStringLiteral("delay1"), QStringLiteral("25"));
    // Stores "0" for `banksel1` to `banksel9`.
    for (int b = 1; b < 10; ++b)
        f.registry.write_text(QStringLiteral("banksel%1").arg(b), QStringLiteral("0"));
    // Pacing for windows the test cannot reach before they open. It is put back to the default
    // `Pacing()` at the end.
    Kloon433::setDefaultPacing(fast());
    MainWindow &w = f.start();
    f.enterFreq(1, QStringLiteral("146.52"));
    f.enterFreq(2, QStringLiteral("453.00625"));

    // The window opens modally; press its main button once it is up.
    const auto pressMainButton = [] {
        // `trigger()` below blocks in the modal window, so a 20 ms timer on `qApp` polls for the
        // active modal `Kloon433`. It deletes itself once it finds it, then defers a click of the
        // main button.
        QTimer *poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            if (auto *k = qobject_cast<Kloon433 *>(QApplication::activeModalWidget())) {
                poll->deleteLater();
                QTimer::singleShot(0, k->findChild<QPushButton *>(QStringLiteral("mainButton")),
                                   &QPushButton::click);
            }
        });
        poll->start(20);
    };
    // Armed before `trigger()`, because `trigger()` does not return until the window has closed.
    pressMainButton();
    w.action(QStringLiteral("sendScanner"))
        ->trigger(); // returns when the window closed itself after the transfer
    QVERIFY(f.prompter.messages.isEmpty());

    f.enterFreq(1, QStringLiteral("162.55"));
    // Answers the save question asked before the read, since the document has been edited since
    // the last send.
    f.prompter.answers << Prompter::No; // "Data is not saved. Save it now?"
    pressMainButton();
    w.action(QStringLiteral("readScanner"))->trigger();
    // The table from the scanner is kept in its checked form, as the undo history starts there.
    QCOMPARE(f.doc().channel(1, 0)[FieldFreq], QStringLiteral("146.5200"));
    QCOMPARE(f.doc().channel(2, 0)[FieldFreq], QStringLiteral("453.0062"));
    QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("146.5200"));
    QCOMPARE(f.doc().fileName, QStringLiteral("Untitled"));
    QVERIFY(f.doc().modified()); // read data are in no file yet
    // Puts back the default pacing so later tests do not inherit the fast one.
    Kloon433::setDefaultPacing(Pacing());
}

// The answer given to "Stop the transfer?" when Escape is pressed in the middle of a read.
void TestKloon433::escapeDuringAReadAsksFirst_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("Yes: the read stops and keeps what came") << true;
    QTest::newRow("No: the read goes on to its end") << false;
}

// Presses Escape once the read reaches channel bank 3. It checks the question asked, then the
// outcome for each answer; the window closes in both cases.
void TestKloon433::escapeDuringAReadAsksFirst()
{
    QFETCH(bool, stop);
    JOV_NEEDS_SIMULATOR();
    Fixture f;
    SimProcess sim;
    QVERIFY(sim.ok());
    f.doc = jovtest::sample_document();
    const Memory before = f.doc.mem;
    // Queued before the read starts; the prompter hands it out as the answer to the one question
    // expected.
    f.prompter.answers << (stop ? Prompter::Yes : Prompter::No);
    Kloon433 w(f.ctx, Kloon433::Mode::Read);
    w.setPacing(fast());
    choose_device(w, sim.device());
    w.show();
    QSignalSpy closed(&w, &QDialog::finished);
    bool pressed = false;
    // Escape goes in when the status first shows bank 3's channels, and is deferred out of the
    // signal handler like the Stop presses above.
    connect(&w.session(), &CommSession::statusChanged, this, [&](const QString &s) {
        if (!pressed && s.startsWith(QLatin1String("Reading channels cbank:3"))) {
            pressed = true;
            QTimer::singleShot(0, &w, [&w] { QTest::keyClick(&w, Qt::Key_Escape); });
        }
    });
    QSignalSpy ended(&w.session(), &CommSession::finished);
    child<QPushButton>(w, "mainButton")->click();
    // Whichever answer is given, the dialog emits `finished`: after a Yes the window closes, after
    // a No the read runs to its end and the window still closes itself.
    QVERIFY(closed.wait(60000));
    QVERIFY(pressed);
    QCOMPARE(f.prompter.questions, QStringList{QStringLiteral("Stop the transfer?")});
    QVERIFY(!w.isVisible());
    QVERIFY(!w.session().running());
    QVERIFY(w.session().closingFrameSent());
    QVERIFY(w.readApplied());
    // Exactly one session end is expected, so the answer did not start a second transfer.
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().at(0).value<CommSession::Outcome>(),
             stop ? CommSession::Outcome::Stopped : CommSession::Outcome::Completed);
    if (!stop) {
        for (int b = 0; b < RealBankCount; ++b)
            QVERIFY(w.session().replies().banks[size_t(b)]); // every bank came in
        return;
    }
    // Banks 1 and 2 came in; bank 3 was on its way and the rest were never asked for.
    QVERIFY(f.doc.mem.banks[0].channels != before.banks[0].channels);
    // Bank 1's channel 1 frequency must hold the 9-character value read from the scanner.
    QCOMPARE(f.doc.mem.banks[0].channels[1][FieldFreq].size(), 9);
    // Banks 3 to 10 (indices 2 to 9) keep the sample document's channels.
    for (int b = 2; b < 10; ++b)
        QVERIFY(f.doc.mem.banks[size_t(b)].channels == before.banks[size_t(b)].channels);
    QCOMPARE(f.registry.read_registry_value(QStringLiteral("comdevice"), QStringLiteral("x")),
             sim.device());
}

// Each row gives a direction, simulator arguments that cause the fault, the outcome expected, and
// the start of the one message shown.
void TestKloon433::faultsLeaveTheWindowIdle_data()
{
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    // `--hangup-after` is given 40 for the send and 14 for the read; both rows expect
    // `ConnectionLost`.
    QTest::newRow("scanner hangs up during a send")
        << false << QStringList{QStringLiteral("--hangup-after"), QStringLiteral("40")}
        << int(CommSession::Outcome::ConnectionLost) << "The connection to the scanner was lost";
    QTest::newRow("scanner hangs up during a read")
        << true << QStringList{QStringLiteral("--hangup-after"), QStringLiteral("14")}
        << int(CommSession::Outcome::ConnectionLost) << "The connection to the scanner was lost";
    // The "C501" record is dropped. The read is expected to time out naming channel bank 6.
    QTest::newRow("a bank never answers")
        << true << QStringList{QStringLiteral("--drop"), QStringLiteral("C501")}
        << int(CommSession::Outcome::TimedOut) << "No reply from the scanner for channel bank 6";
}

// Checks that a lost connection or a silent bank ends the transfer with one message, and leaves
// the window idle, open and disconnected, with the document changed only where replies arrived.
void TestKloon433::faultsLeaveTheWindowIdle()
{
    QFETCH(bool, read);
    QFETCH(QStringList, simArgs);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    JOV_NEEDS_SIMULATOR();
    Fixture f;
    SimProcess sim(simArgs);
    QVERIFY(sim.ok());
    f.doc = jovtest::sample_document();
    Kloon433 w(f.ctx, read ? Kloon433::Mode::Read : Kloon433::Mode::Send);
    const Memory before = f.doc.mem; // after a send window built its records
    Pacing p = fast();
    // Shortened from 5000 ms so the dropped bank times out quickly.
    p.silenceTimeoutMs = 600;
    w.setPacing(p);
    choose_device(w, sim.device());
    w.show();
    QSignalSpy done(&w.session(), &CommSession::finished);
    child<QPushButton>(w, "mainButton")->click();
    QVERIFY(done.wait(30000));
    QCOMPARE(int(done.first().at(0).value<CommSession::Outcome>()), outcome);
    QCOMPARE(f.prompter.messages.size(), 1);
    QVERIFY2(f.prompter.messages.first().startsWith(message),
             qPrintable(f.prompter.messages.first()));
    QCOMPARE(status(w), QStringLiteral("End Communication."));
    QVERIFY(w.isVisible());
    QVERIFY(child<QPushButton>(w, "mainButton")->isEnabled());
    QVERIFY(child<QPushButton>(w, "closeButton")->isEnabled());
    QVERIFY(!w.session().running());
    QVERIFY(!w.session().connected());
    // After a send every bank must be unchanged; after a read, only banks with no reply must be.
    const ReadReplies &got = w.session().replies();
    for (int b = 0; b < RealBankCount; ++b)
        if (!read || !got.banks[size_t(b)])
            QVERIFY(f.doc.mem.banks[size_t(b)].channels == before.banks[size_t(b)].channels);
}

// `corruptEvery` goes to the simulator's `--corrupt-store`; 0 gives a scanner that stores
// everything as sent.
void TestKloon433::verifyAfterSend_data()
{
    QTest::addColumn<int>("corruptEvery");
    QTest::newRow("a sound scanner") << 0;
    QTest::newRow("a scanner that stores some records wrong") << 23;
}

// Sends banks 2 and 3 with read-back verification on. It checks the one overall progress bar, the
// time-left text, and that the differences table lists exactly the records the simulator says it
// altered.
void TestKloon433::verifyAfterSend()
{
    QFETCH(int, corruptEvery);
    JOV_NEEDS_SIMULATOR();
    Fixture f;
    QTemporaryDir tmp;
    const QString log = tmp.filePath(QStringLiteral("sim.log"));
    // The simulator's log is parsed below: each "corrupted " line stands for one altered record.
    SimProcess sim({QStringLiteral("--corrupt-store"), QString::number(corruptEvery)}, log);
    QVERIFY(sim.ok());
    f.doc = jovtest::sample_document();
    // The window takes "verifysend" = "1" as ticking `verifyAfterSend`. `backupBeforeSend` is
    // expected ticked too, with no value stored here.
    f.registry.write_text(QStringLiteral("verifysend"), QStringLiteral("1"));
    Kloon433 w(f.ctx, Kloon433::Mode::Send);
    // Both boxes are checked on the new window before anything runs.
    QVERIFY(child<QCheckBox>(w, "verifyAfterSend")->isChecked());
    QVERIFY(child<QCheckBox>(w, "backupBeforeSend")->isChecked());
    w.setPacing(fast());
    choose_device(w, sim.device());
    tick_banks(w, {2, 3});
    w.show();
    // `verifyFinished` carries a bool as its first argument, and this test expects it to be true
    // in both rows.
    QSignalSpy verified(&w, &Kloon433::verifyFinished);
    QList<int> overall;
    QString timeLeft;
    // Samples the overall bar at each status change, and the time-left label the first time it is
    // non-empty.
    connect(&w.session(), &CommSession::statusChanged, this, [&] {
        overall << child<QProgressBar>(w, "overallProgress")->value();
        if (timeLeft.isEmpty())
            timeLeft = child<QLabel>(w, "timeLeft")->text();
    });
    child<QPushButton>(w, "mainButton")->click();
    QVERIFY(verified.wait(90000));
    QCOMPARE(verified.first().at(0).toBool(), true);

    // One bar for the send and its read back, never going back, with the time it still needs.
    QVERIFY(overall.size() > 10);
    // The bar never goes back between send and read back: the samples must be non-decreasing,
    // starting below 100 and ending above 500.
    QVERIFY(std::is_sorted(overall.begin(), overall.end()));
    QVERIFY(overall.first() < 100 && overall.last() > 500);
    QCOMPARE(child<QProgressBar>(w, "overallProgress")->value(), 1000);
    // The time left must read as minutes and seconds followed by " left", e.g. "3:07 left".
    QVERIFY2(
        QRegularExpression(QStringLiteral("^[0-9]+:[0-5][0-9] left$")).match(timeLeft).hasMatch(),
        qPrintable(timeLeft));

    // The verdict stays on screen until the user closes the window.
    QTest::qWait(200);
    // After 200 ms the window is still shown: the verdict waits for the user instead of closing
    // itself.
    QVERIFY(w.isVisible());
    QVERIFY(child<QPushButton>(w, "closeButton")->isEnabled());
    const auto *table = child<QTableWidget>(w, "differences");
    const QString verdict = child<QLabel>(w, "verifyResult")->text();
    const QString simLog = jovtest::read_text_file(log);
    // Counting "corrupted " lines gives the number of records the simulator altered, and the
    // verdict and table must match it.
    const int altered = int(simLog.count(QLatin1String("corrupted ")));
    if (corruptEvery == 0) {
        QCOMPARE(verdict, QStringLiteral("Verified: no differences"));
        QVERIFY(!table->isVisibleTo(&w));
    } else {
        // With every 23rd record altered, at least five alterations are expected in this send.
        QVERIFY(altered >= 5);
        QCOMPARE(verdict, QStringLiteral("Verified: %1 differences").arg(altered));
        QVERIFY(table->isVisibleTo(&w));
        QCOMPARE(table->rowCount(), altered);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Channel or talkgroup"));
        // Each row names a record the scanner altered.
        static const QRegularExpression place(QStringLiteral("Bank ([0-9]+) (channel|talkgroup) "
                                                             "([0-9]+)"));
        for (int r = 0; r < table->rowCount(); ++r) {
            const auto m = place.match(table->item(r, 0)->text());
            QVERIFY(m.hasMatch());
            // Maps a table row to the simulator's record number, 100 per bank. For example, "Bank
            // 3 channel 7" is (3-1)*100+7 = 207, and the log must contain "corrupted channel
            // 207:".
            const int n = (m.captured(1).toInt() - 1) * 100 + m.captured(3).toInt();
            QVERIFY2(simLog.contains(QStringLiteral("corrupted %1 %2:").arg(m.captured(2)).arg(n)),
                     qPrintable(table->item(r, 0)->text()));
            // Columns 2 and 3 of each row must differ.
            QVERIFY(table->item(r, 2)->text() != table->item(r, 3)->text());
        }
    }
    QVERIFY(f.prompter.messages.isEmpty());
    const QStringList kept = backups_in(f.folders);
    // Two backups are expected: one written before the send and one from the read back.
    QCOMPARE(kept.size(), 2); // before the send, and the read back
    QVERIFY(opens(f.folders, kept[0]) && opens(f.folders, kept[1]));
    w.close();
    // The ticked "verifysend" is still stored as "1" after the window closes.
    QCOMPARE(f.registry.read_registry_value(QStringLiteral("verifysend"), QStringLiteral("x")),
             QStringLiteral("1"));
}

// Makes writing the backup fail and checks that nothing is sent. It then unticks the backup and
// checks that the send goes on to the port error.
void TestKloon433::backupFailureStopsTheSend()
{
    Fixture f;
    // A file where the backup folder should be made.
    const QString blocker = f.dir.filePath(QStringLiteral("blocker"));
    // An existing plain file where the backup folder is expected, so creating that folder fails.
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    f.folders.backupRoot = blocker;
    f.doc = jovtest::sample_document();
    Kloon433 w(f.ctx, Kloon433::Mode::Send);
    w.setPacing(fast());
    choose_device(w, f.dir.filePath(QStringLiteral("no-such-port")));
    w.show();
    QSignalSpy opened(&w.session(), &CommSession::linkOpened);
    child<QPushButton>(w, "mainButton")->click();
    // Checked straight after the click with no waiting: the backup failure is reported before any
    // port is tried.
    QCOMPARE(f.prompter.messages.size(), 1);
    QVERIFY2(f.prompter.messages[0].startsWith(
                 QLatin1String("The backup before the send could not be written")) &&
                 f.prompter.messages[0].contains(QLatin1String("Nothing was sent.")),
             qPrintable(f.prompter.messages[0]));
    QVERIFY(!w.session().running());
    QVERIFY(w.session().sendLog().isEmpty());
    QVERIFY(child<QPushButton>(w, "mainButton")->isEnabled());

    // Unticked, the send goes ahead (here to a port that is not there).
    child<QCheckBox>(w, "backupBeforeSend")->setChecked(false);
    // With the backup unticked, the send tries the missing port and fails with "Comport not
    // available.", which arrives later, hence `QTRY`.
    child<QPushButton>(w, "mainButton")->click();
    QTRY_COMPARE(f.prompter.messages.size(), 2);
    QCOMPARE(f.prompter.messages[1], QStringLiteral("Comport not available."));
    w.close();
    // The unticked box is saved as "backupsend" = "0".
    QCOMPARE(f.registry.read_registry_value(QStringLiteral("backupsend"), QStringLiteral("x")),
             QStringLiteral("0"));
}

void TestKloon433::placement_data()
{
    // On a 1024 x 768 screen.
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("topLeft");
    // The expected points match centring on the anchor and then pulling the window back onto the
    // screen. Here 100 + (601-201)/2 = 300 and 100 + (401-101)/2 = 250.
    QTest::newRow("centred on the main window")
        << QRect(100, 100, 601, 401) << QSize(201, 101) << QPoint(300, 250);
    // Centring gives x = 700 + (300-400)/2 = 650, which would end at 1050, past 1024, so x becomes
    // 1024 - 400 = 624. The y value is 100 + (300-200)/2 = 150.
    QTest::newRow("main window near the right edge")
        << QRect(700, 100, 300, 300) << QSize(400, 200) << QPoint(624, 150);
    // Centring gives x = -100, pulled to 0. The y value of 550 would end at 850, past 768, so y
    // becomes 768 - 300 = 468.
    QTest::newRow("main window near the bottom left")
        << QRect(-50, 600, 200, 200) << QSize(300, 300) << QPoint(0, 468);
    // A 1200 x 900 window cannot fit on 1024 x 768, so it is placed at the screen's top-left.
    QTest::newRow("larger than the screen: top-left on it")
        << QRect(0, 0, 1024, 768) << QSize(1200, 900) << QPoint(0, 0);
}

void TestKloon433::placement()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(QPoint, topLeft);
    const QRect screen(0, 0, 1024, 768);
    // `centred_on_screen` is tested on its own, with no widgets.
    QCOMPARE(centred_on_screen(anchor, size, screen), topLeft);
}

void TestKloon433::windowStaysOnASmallScreen()
{
    Fixture f;
    QWidget main;
    // Uses the real available area of the offscreen primary screen.
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    // The main window sits in the screen's bottom-right corner.
    main.setGeometry(avail.right() - 200, avail.bottom() - 150, 200, 150);
    main.show();
    // The main window is the parent, so placement works from a window tucked into the bottom-right
    // corner.
    Kloon433 w(f.ctx, Kloon433::Mode::Send, &main);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect g = w.frameGeometry();
    // The frame must lie within the available area. If it cannot fit, it must at least start at
    // the area's top-left corner.
    QVERIFY2(
        avail.contains(g) || (g.left() == avail.left() && g.top() == avail.top()),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
    w.close();
}

// A send stopped in bank 3's channels says what reached the scanner and offers Resume; the
// resume sends from bank 3's first channel on; a send of changes only then finds nothing to send.
void TestKloon433::stoppedSendIsResumedThenChangesOnlySendsNothing()
{
    JOV_NEEDS_SIMULATOR();
    Fixture f;
    QTemporaryDir tmp;
    const QString log = tmp.filePath(QStringLiteral("sim.log"));
    SimProcess sim({QStringLiteral("--trace")}, log);
    QVERIFY(sim.ok());
    f.doc = jovtest::sample_document();
    // Captures the channel number from each channel record in the simulator trace.
    static const QRegularExpression channelRecord(QStringLiteral("type 1 dir 0: C([0-9]+)\\^"));
    // Returns the channel numbers logged after offset `from`, so a run's records can be told from
    // those of earlier runs in the same log.
    const auto channels = [&](qsizetype from) {
        QList<int> out;
        const QString text = jovtest::read_text_file(log).mid(from);
        for (auto it = channelRecord.globalMatch(text); it.hasNext();)
            out << it.next().captured(1).toInt();
        return out;
    };
    {
        Kloon433 w(f.ctx, Kloon433::Mode::Send);
        w.setPacing(fast());
        choose_device(w, sim.device());
        w.show();
        QVERIFY(!child<QPushButton>(w, "resumeButton")->isVisible());
        QVERIFY2(
            child<QLabel>(w, "sendEstimate")->text().startsWith(QLatin1String("Full send about ")),
            qPrintable(child<QLabel>(w, "sendEstimate")->text()));
        QSignalSpy ended(&w.session(), &CommSession::finished);
        // Stop once ten channels of bank 3 went out.
        bool inBank3 = false;
        // `inBank3` follows the latest status, so a progress value of 10 only counts while bank
        // 3's channels are going out.
        const auto c =
            connect(&w.session(), &CommSession::statusChanged, this, [&](const QString &st) {
                inBank3 = st.startsWith(QLatin1String("Sending channel bank data:3"));
            });
        // Stop is pressed when stage progress reaches 10 within bank 3, and is deferred out of the
        // handler.
        const auto c2 = connect(&w.session(), &CommSession::progressChanged, this, [&](int v) {
            if (inBank3 && v == 10)
                QTimer::singleShot(0, child<QPushButton>(w, "stopButton"), &QPushButton::click);
        });
        child<QPushButton>(w, "mainButton")->click();
        QVERIFY(ended.wait(60000));
        disconnect(c);
        disconnect(c2);
        const QString told = child<QLabel>(w, "transferResult")->text();
        QVERIFY2(told.contains(QLatin1String("bank 3 channels 1 to")) &&
                     told.contains(QLatin1String("memory is now mixed")) &&
                     told.contains(QLatin1String("banks 3-10 channels")),
                 qPrintable(told));
        QVERIFY(child<QPushButton>(w, "resumeButton")->isVisible());
        // Marks where the first run's trace ends, so the resumed run's records can be read on
        // their own.
        const qsizetype cut = jovtest::read_text_file(log).size();
        // Channel 201, the first of bank 3 on the 100-per-bank numbering, went out before the
        // stop.
        QVERIFY(channels(0).contains(201));

        ended.clear();
        child<QPushButton>(w, "resumeButton")->click();
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.first().at(0).value<CommSession::Outcome>(),
                 CommSession::Outcome::Completed);
        const QList<int> resumed = channels(cut);
        // The resume sends banks 3 to 10 in full: 8 banks of 100 channels makes 800, starting at
        // 201.
        QCOMPARE(resumed.size(), 800);
        QCOMPARE(resumed.first(), 201);
        QVERIFY(!child<QPushButton>(w, "resumeButton")->isVisible());
    }
    // Once the resumed send completes, no resume record is left in the settings folder.
    QVERIFY(!QFile::exists(f.folders.settingsFile(ResumeRecord::fileName())));

    Kloon433 w(f.ctx, Kloon433::Mode::Send);
    w.setPacing(fast());
    choose_device(w, sim.device());
    // The changes-only box is ticked before the window is shown and sends against a scanner
    // already holding the whole document.
    child<QCheckBox>(w, "sendChangedOnly")->setChecked(true);
    w.show();
    // Log offset from before this send: no channel record may appear after it.
    const qsizetype before = jovtest::read_text_file(log).size();
    QSignalSpy ended(&w.session(), &CommSession::finished);
    child<QPushButton>(w, "mainButton")->click();
    QVERIFY(ended.wait(60000));
    QTRY_VERIFY(child<QLabel>(w, "transferResult")->isVisible());
    QCOMPARE(child<QLabel>(w, "transferResult")->text(),
             QStringLiteral("Already on the scanner: banks 1-10, search ranges.\n"
                            "Nothing differs: nothing was sent."));
    QTest::qWait(200);
    QVERIFY(!w.session().running());
    // No channel records reached the simulator.
    QVERIFY(channels(before).isEmpty());
    QVERIFY(f.prompter.messages.isEmpty());
    w.close();
    // The tick box is a setting.
    QCOMPARE(LinkSettings::load(f.registry).sendChangedOnly, true);
}

// Checks the names and descriptions assistive tools get for the window's controls, including the
// port choices' availability from the last port scan.
void TestKloon433::screenReaderNames()
{
    Fixture f;
    Kloon433 w(f.ctx, Kloon433::Mode::Send);
    w.show();
    // Reads the accessible name Qt reports for a widget found by object name.
    const auto name = [&](const char *object) {
        QWidget *wd = child<QWidget>(w, object);
        return QAccessible::queryAccessibleInterface(wd)->text(QAccessible::Name);
    };
    // Qt on Linux names a list by the item it shows; screen readers take its caption from the
    // label it is tied to.
    QAccessibleInterface *model =
        QAccessible::queryAccessibleInterface(child<QWidget>(w, "Combo1"));
    // The model combo must have a label relation, with the label's text "Model:", besides its own
    // accessible name "Model".
    const auto labels = model->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Model:"));
    QCOMPARE(child<QWidget>(w, "Combo1")->accessibleName(), QStringLiteral("Model"));
    QCOMPARE(name("progress"), QStringLiteral("Stage progress"));
    QCOMPARE(name("overallProgress"), QStringLiteral("Overall progress"));
    QCOMPARE(name("timeLeft"), QStringLiteral("Time left"));
    QCOMPARE(name("statusText"), QStringLiteral("Status"));
    QCOMPARE(name("differences"), QStringLiteral("Differences"));
    // Whether a port can be opened is told in words, port by port, as the last scan found it.
    const std::array<bool, 19> &scan = w.session().lastScan();
    // Port buttons `option3d1_0` to `option3d1_7` are named com1 to com8. Each description adds
    // "available" or "not available" from the matching entry of `lastScan`, e.g. `scan[0]` for
    // com1.
    for (int n = 1; n <= 8; ++n) {
        QWidget *r = child<QWidget>(w, QStringLiteral("option3d1_%1").arg(n - 1).toLatin1());
        QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(r);
        QCOMPARE(ai->text(QAccessible::Name), QStringLiteral("com%1").arg(n));
        QCOMPARE(ai->text(QAccessible::Description),
                 QStringLiteral("com%1, %2")
                     .arg(n)
                     .arg(scan[size_t(n - 1)] ? QStringLiteral("available")
                                              : QStringLiteral("not available")));
    }
}

QTEST_MAIN(TestKloon433)
#include "tst_kloon433.moc"
