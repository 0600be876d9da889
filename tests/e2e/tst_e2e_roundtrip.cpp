// A whole memory sent to the simulated scanner and read back, through real pseudo-terminals:
// once through the link library and once through jov433-cli.
#include "comms/comm_session.h"
#include "comms/records.h"
#include "comms/serial_port.h"
#include "core/files/channel_file.h"
#include "roundtrip_check.h"
#include "sample_memory.h"
#include "sim_process.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace jov;
using jovtest::CliResult;
using jovtest::run_cli;
using jovtest::SimProcess;

namespace {

// Starts from the default pacing scaled by 0.02 and then sets four fields by hand, so the
// overrides are not scaled with it. The silence timeout of 5000 ms stays large, so a slow
// simulator is not mistaken for a lost link.
Pacing fast_pacing()
{
    // The fixed waits after a chain-search or trunk request stay long enough for a busy machine.
    Pacing p = Pacing().scaled(0.02);
    p.delay1Ms = 2;
    p.detectWaitMs = 200;
    p.stageWaitMs = 250;
    p.silenceTimeoutMs = 5000;
    return p;
}

// Waits for the session's finished signal and returns its first argument. A timeout is also
// reported as Stopped, so a hang fails the Completed checks below rather than blocking the test.
CommSession::Outcome run_to_end(CommSession &s, int timeoutMs = 120000)
{
    QSignalSpy spy(&s, &CommSession::finished);
    // QSignalSpy::wait returns true as soon as one emission arrives, so takeFirst below always has
    // an entry to read.
    if (!spy.wait(timeoutMs))
        return CommSession::Outcome::Stopped;
    return spy.takeFirst().at(0).value<CommSession::Outcome>();
}

} // namespace

// Two end-to-end paths against pro433-sim: the link library driven directly, and the jov433-cli
// command line.
class TestRoundtrip : public QObject
{
    Q_OBJECT
private slots:
    void fullSendThenReadIntoEmptyDocument();
    void cliSendReadAndSimulatorMemoryFile();
};

// Sends the whole sample document with a default Selection, reads it back into empty cells, and
// compares the two memories.
void TestRoundtrip::fullSendThenReadIntoEmptyDocument()
{
    QTemporaryDir dir;
    // The simulator's log goes to a file so it can be searched for framing errors at the end.
    SimProcess sim({}, dir.filePath(QStringLiteral("sim.log")));
    QVERIFY2(sim.ok(), "pro433-sim did not start");

    Document sent = jovtest::sample_document();
    SendRecords records;
    build_send_records(sent.mem, records);

    QtSerialPort port;
    CommSession session(port);
    session.setPacing(fast_pacing());
    CommSession::PortChoice choice;
    choice.device = sim.device();
    session.setPortChoice(choice);

    // The send log count below shows that this default Selection covered every range, trunk
    // record, channel and talkgroup slot.
    QVERIFY(session.startSend(sent.mem, records, CommSession::Selection()));
    QCOMPARE(run_to_end(session), CommSession::Outcome::Completed);
    // After a completed send, the session has sent the closing frame, closed the port and left no
    // message.
    QVERIFY(session.closingFrameSent());
    QVERIFY(!port.isOpen());
    QVERIFY2(session.lastMessage().isEmpty(), qPrintable(session.lastMessage()));
    // 4 complete ranges + 10 trunk records + 1000 channels + 900 talkgroup slots (banks of type
    // 1..8) + the closing line.
    QCOMPARE(session.sendLog().size(), 4 + 10 + 1000 + 900 + 1);
    // The first record out is search range 1; the last is the closing line counted as the "+ 1"
    // above.
    QCOMPARE(session.sendLog().first(), QStringLiteral("J1^W144.0000^U148.0000"));
    QCOMPARE(session.sendLog().last(), QStringLiteral("stop comss"));

    Document got;
    // Every cell starts empty, so anything the comparison finds in got came from the read.
    got.empty_all_cells();
    QVERIFY(session.startRead(got.mem, CommSession::Selection()));
    QCOMPARE(run_to_end(session), CommSession::Outcome::Completed);
    QVERIFY(session.readApplied());
    QVERIFY(!port.isOpen());
    jovtest::check_read_back(sent.mem, got.mem);

    // The simulator writes "malformed" or "bad checksum" for frames it could not accept; neither
    // may appear.
    const QString log = jovtest::read_text_file(dir.filePath(QStringLiteral("sim.log")));
    QVERIFY2(!log.contains(QLatin1String("malformed")) &&
                 !log.contains(QLatin1String("bad checksum")),
             qPrintable(log));
}

// Sends a subset through the CLI, lets the simulator save its memory file, then reads that memory
// back with a second simulator.
void TestRoundtrip::cliSendReadAndSimulatorMemoryFile()
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rsm"));
    const QString memory = dir.filePath(QStringLiteral("scanner-memory.txt"));
    const QString out = dir.filePath(QStringLiteral("out.rsm"));
    Document doc = jovtest::sample_document();
    QVERIFY(write_channel_file(doc.mem, in));

    // A port that cannot be opened ends the command at once with the link's message.
    const CliResult missing =
        run_cli({QStringLiteral("read"), QStringLiteral("--port"),
                 QStringLiteral("/dev/no-such-port"), QStringLiteral("-o"), out});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(QLatin1String("Comport not available.")),
             qPrintable(missing.err));
    // The failed read must not leave an output file behind.
    QVERIFY(!QFile::exists(out));

    const CliResult frame = run_cli(
        {QStringLiteral("frame"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("C1")});
    QCOMPARE(frame.exitCode, 0);
    // The frame command needs no port; it prints the frame built from its arguments as hex bytes,
    // and this fixed line pins the framing.
    QCOMPARE(frame.out.trimmed(), QStringLiteral("81 05 01 01 43 31 85 0D"));

    {
        // The inner scope ends this simulator before the second one opens the same memory file.
        SimProcess sim({QStringLiteral("--memory"), memory});
        QVERIFY(sim.ok());
        // Banks 1, 3 and 4 only, and only the freq, trunk and search kinds; the progress lines
        // checked below confirm banks 3 and 4 went out and bank 2 did not.
        const CliResult send =
            run_cli({QStringLiteral("send"), in, QStringLiteral("--port"), sim.device(),
                     QStringLiteral("--banks"), QStringLiteral("1,3-4"), QStringLiteral("--kinds"),
                     QStringLiteral("freq,trunk,search"), QStringLiteral("--delay"),
                     QStringLiteral("10"), QStringLiteral("--pace"), QStringLiteral("0.2")});
        QVERIFY2(send.exitCode == 0, qPrintable(send.out + send.err));
        QVERIFY(send.out.contains(QLatin1String("Scanner PRO-433 on ") + sim.device()));
        QVERIFY(send.out.contains(QLatin1String("Sending Tbank data:3 /10")));
        QVERIFY(send.out.contains(QLatin1String("Sending channel bank data:4 /10")));
        QVERIFY(!send.out.contains(QLatin1String("Sending channel bank data:2 /10")));
        QVERIFY(send.out.contains(QLatin1String("End Communication.")));
        QVERIFY(sim.terminate());
    }
    QVERIFY(QFile::exists(memory));

    // A new simulator starts from the memory file the first one saved (in its own record lines);
    // the read finds what the first one received.
    SimProcess sim({QStringLiteral("--memory"), memory});
    QVERIFY(sim.ok());
    // Reads banks 1-4; bank 2 must come back empty because it was never sent.
    const CliResult read =
        run_cli({QStringLiteral("read"), QStringLiteral("--port"), sim.device(),
                 QStringLiteral("-o"), out, QStringLiteral("--banks"), QStringLiteral("1-4"),
                 QStringLiteral("--pace"), QStringLiteral("0.2")});
    QVERIFY2(read.exitCode == 0, qPrintable(read.out + read.err));
    Document got;
    got.empty_all_cells();
    QVERIFY(read_channel_file(out, got.mem).ok);
    // channel(c, b) takes a 1-based channel and a 0-based bank: b = 0 and b = 3 are banks 1 and 4,
    // b = 1 is bank 2 and b = 2 is bank 3.
    for (int c = 1; c <= 100; ++c) {
        QVERIFY(jovtest::same_number(got.channel(c, 0)[FieldFreq], doc.channel(c, 0)[FieldFreq]));
        QVERIFY(jovtest::same_number(got.channel(c, 3)[FieldFreq], doc.channel(c, 3)[FieldFreq]));
        QVERIFY(got.is_empty(c, 1)); // bank 2 was not sent
        if (!doc.is_empty(c, 2))     // the file keeps no empty channels
            QCOMPARE(got.channel(c, 2)[FieldLockout], doc.channel(c, 2)[FieldLockout]);
    }
    // bank() is 0-based too: bank(2) is bank 3, which came back with trunk type "2", and bank(1)
    // is bank 2, which reads as "0".
    QCOMPARE(got.bank(2).trunkType, QStringLiteral("2"));
    QCOMPARE(got.bank(1).trunkType, QStringLiteral("0"));
    QCOMPARE(got.bank(3).talkgroups[1][TgId], QStringLiteral("613"));
    // searchRanges[0][1] is the end of range 1; it is compared as a number because the sent record
    // carried it as 148.0000.
    QVERIFY(jovtest::same_number(got.mem.searchRanges[0][1], QStringLiteral("148")));
}

QTEST_GUILESS_MAIN(TestRoundtrip)
#include "tst_e2e_roundtrip.moc"
