// The link against pro433-sim when things go wrong: missing and slow replies, garbled bytes, a
// scanner that hangs up, a port held by another program. The document is never corrupted and
// the link always ends with the port closed.
#include "comms/comm_session.h"
#include "comms/frame.h"
#include "comms/replies.h"
#include "comms/serial_port.h"
#include "core/files/channel_file.h"
#include "sample_memory.h"
#include "sim_process.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace jov;
using jovtest::SimProcess;

namespace {

Pacing fast()
{
    Pacing p = Pacing().scaled(0.02);
    p.delay1Ms = 2;
    p.detectWaitMs = 200;
    p.stageWaitMs = 250;
    p.silenceTimeoutMs = 600;
    return p;
}

struct Link
{
    QtSerialPort port;
    CommSession session{port};
    QSignalSpy finished{&session, &CommSession::finished};
    QString message; // why the last transfer ended

    explicit Link(const QString &device, bool autodetect = false)
    {
        session.setPacing(fast());
        CommSession::PortChoice c;
        c.device = device;
        c.autodetect = autodetect;
        session.setPortChoice(c);
    }
    CommSession::Outcome wait(int ms = 60000)
    {
        if (finished.isEmpty() && !finished.wait(ms))
            return CommSession::Outcome::Stopped;
        const QList<QVariant> args = finished.takeFirst();
        message = args.at(1).toString();
        return args.at(0).value<CommSession::Outcome>();
    }
};

CommSession::Selection banks(std::initializer_list<int> list, bool freqs = true, bool trunk = true,
                             bool chain = false)
{
    CommSession::Selection s;
    s.banks.fill(false);
    for (int b : list)
        s.banks[size_t(b - 1)] = true;
    s.freqs = freqs;
    s.trunk = trunk;
    s.chain = chain;
    return s;
}

// Every channel of the memory still has a frequency text the program can read.
void verify_sound(const Memory &mem)
{
    for (const Bank &b : mem.banks)
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            const QString &f = b.channels[size_t(c)][FieldFreq];
            QVERIFY2(f == QLatin1String("Empty") || f.size() <= 10, qPrintable(f));
        }
}

} // namespace

class TestCommsLink : public QObject
{
    Q_OBJECT
private slots:
    void missingRepliesEndTheReadWithAMessage_data();
    void missingRepliesEndTheReadWithAMessage();
    void slowRepliesAreWaitedFor();
    void garbledRepliesTouchOnlyWhatWasRead();
    void noisyReadWritesNoFile();
    void endlessLineEndsTheRead_data();
    void endlessLineEndsTheRead();
    void scannerHangsUp_data();
    void scannerHangsUp();
    void autodetectSkipsABusyPort();
    void simulatorReportsMalformedFrames();
    void simulatorSpeaksTheLiteralBytes();
};

void TestCommsLink::missingRepliesEndTheReadWithAMessage_data()
{
    QTest::addColumn<QString>("drop");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("banksRead");
    QTest::newRow("channel bank 3") << "C201"
                                    << "No reply from the scanner for channel bank 3" << 2;
    QTest::newRow("talkgroup group 12")
        << "I12"
        << "No reply from the scanner for talkgroup group 12 (bank 2)" << 3;
}

void TestCommsLink::missingRepliesEndTheReadWithAMessage()
{
    QFETCH(QString, drop);
    QFETCH(QString, message);
    QFETCH(int, banksRead);
    SimProcess sim({QStringLiteral("--drop"), drop});
    QVERIFY(sim.ok());
    Document doc = jovtest::sample_document();
    const Memory before = doc.mem;
    Link link(sim.device());
    QVERIFY(link.session.startRead(doc.mem, banks({1, 2, 3})));
    QCOMPARE(link.wait(), CommSession::Outcome::TimedOut);
    QVERIFY2(link.message.startsWith(message), qPrintable(link.message));
    QCOMPARE(link.session.lastMessage(), link.message);
    QVERIFY(!link.port.isOpen());
    QVERIFY(link.session.closingFrameSent());
    QVERIFY(link.session.readApplied());
    // The banks that answered were read; the rest kept their content.
    const ReadReplies &r = link.session.replies();
    for (int b = 0; b < 10; ++b)
        QCOMPARE(bool(r.banks[size_t(b)]), b < banksRead);
    QVERIFY(doc.mem.banks[2].channels == before.banks[2].channels || banksRead == 3);
    for (int b = 3; b < 10; ++b)
        QVERIFY(doc.mem.banks[size_t(b)] == before.banks[size_t(b)]);
    if (drop == QLatin1String("I12"))
        QCOMPARE(doc.mem.banks[1].talkgroups[15], before.banks[1].talkgroups[15]);
    verify_sound(doc.mem);
}

void TestCommsLink::slowRepliesAreWaitedFor()
{
    // About 1.5 s for a bank at 2400 bytes/s: longer than the silence limit, but bytes keep coming.
    SimProcess sim({QStringLiteral("--slow"), QStringLiteral("2400")});
    QVERIFY(sim.ok());
    Document doc;
    doc.empty_all_cells();
    Link link(sim.device());
    // The reply counts as complete once it stops growing for one poll: on a busy machine the
    // simulator can stall for a few milliseconds, so the polls here are further apart.
    Pacing p = fast();
    p.pollMs = 200;
    link.session.setPacing(p);
    QVERIFY(link.session.startRead(doc.mem, banks({2}, true, false)));
    QCOMPARE(link.wait(), CommSession::Outcome::Completed);
    QVERIFY(link.message.isEmpty());
    QVERIFY(link.session.replies().banks[1]->size() >= BankReplyBytes);
    QCOMPARE(doc.channel(100, 1)[FieldFreq],
             QStringLiteral("0000.0000")); // the last record came too
}

void TestCommsLink::garbledRepliesTouchOnlyWhatWasRead()
{
    SimProcess sim({QStringLiteral("--garble"), QStringLiteral("53")});
    QVERIFY(sim.ok());
    Document doc = jovtest::sample_document();
    const Memory before = doc.mem;
    Link link(sim.device());
    QVERIFY(link.session.startRead(doc.mem, banks({1, 2})));
    QCOMPARE(link.wait(), CommSession::Outcome::Completed);
    for (int b = 2; b < 10; ++b)
        QVERIFY(doc.mem.banks[size_t(b)] == before.banks[size_t(b)]);
    verify_sound(doc.mem);
    // A reply that came garbled twice counts as not received: its bank keeps its channels, and
    // the user is told which replies were left out.
    QVERIFY2(link.session.leftOut().contains(QLatin1String("channel bank 1")),
             qPrintable(link.session.leftOut().join(u',')));
    QVERIFY(!link.session.replies().banks[0]);
    QVERIFY(link.session.readLog().contains(QLatin1String("again: channel bank 1")));
    QVERIFY(doc.mem.banks[0].channels == before.banks[0].channels);
    QVERIFY2(link.message.contains(QLatin1String("channel bank 1")), qPrintable(link.message));
}

// A read over a noisy line used to write a file the program then refused to open, and later one
// that held empty banks where the replies were spoilt.
void TestCommsLink::noisyReadWritesNoFile()
{
    SimProcess sim({QStringLiteral("--garble"), QStringLiteral("40")});
    QVERIFY(sim.ok());
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("noisy.rsm"));
    const jovtest::CliResult read = jovtest::run_cli(
        {QStringLiteral("read"), QStringLiteral("--port"), sim.device(), QStringLiteral("-o"), out,
         QStringLiteral("--kinds"), QStringLiteral("freq,search"), QStringLiteral("--pace"),
         QStringLiteral("0.1")},
        60000);
    // Every bank came garbled: the read says which and writes no file that would empty the
    // scanner when sent back.
    QVERIFY2(read.exitCode == 1, qPrintable(read.out + read.err));
    QVERIFY2(read.err.contains(QLatin1String("channel bank 1")), qPrintable(read.err));
    QVERIFY(!QFile::exists(out));
}

void TestCommsLink::endlessLineEndsTheRead_data()
{
    QTest::addColumn<QString>("endless");
    QTest::addColumn<QString>("what");
    QTest::newRow("channel bank 2") << "C101"
                                    << "channel bank 2";
    QTest::newRow("talkgroup group 12") << "I12"
                                        << "talkgroup group 12 (bank 2)";
}

void TestCommsLink::endlessLineEndsTheRead()
{
    QFETCH(QString, endless);
    QFETCH(QString, what);
    SimProcess sim({QStringLiteral("--endless"), endless});
    QVERIFY(sim.ok());
    Document doc = jovtest::sample_document();
    const Memory before = doc.mem;
    Link link(sim.device());
    QVERIFY(link.session.startRead(doc.mem, banks({1, 2, 3})));
    QCOMPARE(link.wait(), CommSession::Outcome::Overrun);
    QVERIFY2(link.message.contains(what), qPrintable(link.message));
    QVERIFY(!link.port.isOpen());
    QVERIFY(link.session.closingFrameSent());
    // The overlong reply was not taken; the port never held much more than its buffer.
    const ReadReplies &r = link.session.replies();
    if (endless.startsWith(u'C')) {
        QVERIFY(!r.banks[1] && !r.banks[2]);
        QVERIFY(doc.mem.banks[1].channels == before.banks[1].channels);
    } else {
        QVERIFY(!r.groups[12]);
        QCOMPARE(doc.mem.banks[1].talkgroups[15], before.banks[1].talkgroups[15]);
    }
    QVERIFY(link.session.bytesReceived() < 10 * PortBufferBytes);
}

void TestCommsLink::scannerHangsUp_data()
{
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("after");
    QTest::newRow("send, in the channels") << false << 60;
    QTest::newRow("read, in the channel banks") << true << 5;
}

void TestCommsLink::scannerHangsUp()
{
    QFETCH(bool, read);
    QFETCH(int, after);
    SimProcess sim({QStringLiteral("--hangup-after"), QString::number(after)});
    QVERIFY(sim.ok());
    Document doc = jovtest::sample_document();
    SendRecords records;
    build_send_records(doc.mem, records);
    const Memory built = doc.mem;
    Link link(sim.device());
    if (read)
        QVERIFY(link.session.startRead(doc.mem, banks({1, 2, 3, 4})));
    else
        QVERIFY(link.session.startSend(doc.mem, records, CommSession::Selection()));
    QCOMPARE(link.wait(), CommSession::Outcome::ConnectionLost);
    QVERIFY(link.message.startsWith(QLatin1String("The connection to the scanner was lost")));
    QVERIFY(!link.port.isOpen());
    QVERIFY(!link.session.running());
    QVERIFY(!link.session.closingFrameSent());
    if (read) {
        for (int b = 0; b < 10; ++b)
            if (!link.session.replies().banks[size_t(b)])
                QVERIFY(doc.mem.banks[size_t(b)].channels == built.banks[size_t(b)].channels);
        QVERIFY(doc.mem.banks[9] == built.banks[9]);
    } else {
        QVERIFY(link.session.sendLog().size() < 100);
        // A send changes nothing beyond the forms the records are built in.
        for (int b = 0; b < 10; ++b)
            QVERIFY(doc.mem.banks[size_t(b)].channels == built.banks[size_t(b)].channels);
    }
    verify_sound(doc.mem);
}

void TestCommsLink::autodetectSkipsABusyPort()
{
    SimProcess sim;
    QVERIFY(sim.ok());
    QSerialPort other(sim.device());
    QVERIFY(other.open(QIODevice::ReadWrite));
    Document doc;
    Link link(sim.device(), true);
    QVERIFY(link.session.startRead(doc.mem, banks({1})));
    QCOMPARE(link.wait(), CommSession::Outcome::NotDetected);
    // Busy ports are passed over silently; only "not detected" is said.
    QVERIFY(link.message.startsWith(QLatin1String("PRO 433/528/2051 scanner not detected")));
    other.close();
    QVERIFY(link.session.startRead(doc.mem, banks({1}, false, true)));
    QCOMPARE(link.wait(), CommSession::Outcome::Completed);
    QCOMPARE(link.session.device(), sim.device());
}

void TestCommsLink::simulatorReportsMalformedFrames()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("sim.log"));
    SimProcess sim({QStringLiteral("--once")}, log);
    QVERIFY(sim.ok());
    QSerialPort port(sim.device());
    QVERIFY(port.open(QIODevice::ReadWrite));
    QByteArray badSum =
        build_frame(TypeChannel, DirToScanner, QByteArray("C5^F0146.5200^LS^HR^PR^DS"));
    badSum[badSum.size() - 2] = char(badSum.at(badSum.size() - 2) ^ 1);
    QByteArray noEnd = build_frame(TypeTrunk, DirToScanner, QByteArray("B1^HN"));
    noEnd[noEnd.size() - 1] = '\n';
    port.write(
        QByteArray("junk") + badSum + noEnd +
        build_frame(TypeChannel, DirToScanner, QByteArray("C5^F146.52^LS"))         // too short
        + build_frame(TypeTalkgroup, DirToScanner, QByteArray("I101^R01^E1^LR^PR")) // no group 101
        + build_frame(TypeChannel, DirToScanner, QByteArray("C6^F0146.5200^LS^HR^PR^DS")) +
        closing_frame());
    QVERIFY(port.waitForBytesWritten(2000));
    QVERIFY(sim.process().waitForFinished(5000)); // --once: the closing frame ends it
    QCOMPARE(sim.process().exitCode(), 0);
    const QString text = jovtest::read_text_file(log);
    QVERIFY2(text.contains(QLatin1String("stray byte(s) before a frame")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("bad checksum")));
    QVERIFY(text.contains(QLatin1String("missing terminator")));
    QVERIFY(text.contains(QLatin1String("malformed record (channel): C5^F146.52^LS")));
    QVERIFY(text.contains(QLatin1String("malformed record (talkgroup slot): I101^R01^E1^LR^PR")));
    QVERIFY(!text.contains(QLatin1String("C6^F")));
}

// Frames written and expected as literal bytes (the documented examples, checksums worked out by
// hand), so neither side of the exchange leans on the program's frame builder or reader.
void TestCommsLink::simulatorSpeaksTheLiteralBytes()
{
    const auto bytes = [](const char *hex) {
        return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
    };
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("sim.log"));
    SimProcess sim({}, log);
    QVERIFY(sim.ok());
    QSerialPort port(sim.device());
    QVERIFY(port.open(QIODevice::ReadWrite));
    // C5^F0146.5200^LS^HR^PR^DS, J1^W144.0000^U148.0000, then the requests C1 and J1.
    port.write(bytes("81 1C 01 00 43 35 5E 46 30 31 34 36 2E 35 32 30 30 5E 4C 53 5E 48 52 5E 50 "
                     "52 5E 44 53 1D 0D") +
               bytes("81 19 05 00 4A 31 5E 57 31 34 34 2E 30 30 30 30 5E 55 31 34 38 2E 30 30 30 "
                     "30 ED 0D") +
               bytes("81 05 01 01 43 31 85 0D") + bytes("81 05 05 01 4A 31 7A 0D"));
    QVERIFY(port.waitForBytesWritten(2000));

    // C0001^F0000.0000^LR^HR^PR^DR, C0005^F0146.5200^LS^HR^PR^DS, J1^W0144.0000^U0148.0000.
    const QByteArray channel1 = bytes("81 1F 01 00 43 30 30 30 31 5E 46 30 30 30 30 2E 30 30 30 30 "
                                      "5E 4C 52 5E 48 52 5E 50 52 5E 44 52 A2 0D");
    const QByteArray channel5 = bytes("81 1F 01 00 43 30 30 30 35 5E 46 30 31 34 36 2E 35 32 30 30 "
                                      "5E 4C 53 5E 48 52 5E 50 52 5E 44 53 8A 0D");
    const QByteArray range1 = bytes("81 1B 05 00 4A 31 5E 57 30 31 34 34 2E 30 30 30 30 5E 55 30 "
                                    "31 34 38 2E 30 30 30 30 8B 0D");
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (!got.contains(range1) && t.elapsed() < 5000) {
        if (port.waitForReadyRead(100))
            got += port.readAll();
    }
    QVERIFY2(got.startsWith(channel1), got.left(40).toHex(' ').constData());
    QVERIFY(got.contains(channel5));
    QVERIFY(got.contains(range1));
    QCOMPARE(got.count(char(0x81)), 100 + 10); // a bank of channels, then the ten ranges
    port.close();
    QVERIFY(sim.terminate());
    QCOMPARE(jovtest::read_text_file(log), QString());
}

QTEST_GUILESS_MAIN(TestCommsLink)
#include "tst_comms_link.moc"
