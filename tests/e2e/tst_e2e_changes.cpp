// Sending only what the scanner lacks, and finishing a send that was cut off, through jov433-cli
// and pro433-sim on real pseudo-terminals. What the simulator holds afterwards is compared with
// what a full send leaves, through the simulator's own memory files.
#include "core/files/channel_file.h"
#include "sample_memory.h"
#include "sim_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace jov;
using jovtest::CliResult;
using jovtest::run_cli;
using jovtest::SimProcess;

namespace {

QStringList pacing_args(const QString &delay = QStringLiteral("10"))
{
    return {QStringLiteral("--delay"), delay, QStringLiteral("--pace"), QStringLiteral("0.2"),
            QStringLiteral("--no-backup")};
}

// The channel numbers of the channel records the simulator received, from its trace.
QList<int> channels_received(const QString &log)
{
    QList<int> out;
    static const QRegularExpression rec(QStringLiteral("type 1 dir 0: C([0-9]+)\\^"));
    for (auto it = rec.globalMatch(log); it.hasNext();)
        out << it.next().captured(1).toInt();
    return out;
}

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A simulator whose memory is kept in `memory`; stopped politely so that it saves it.
struct Scanner
{
    QString memory;
    QString log;
    SimProcess sim;
    Scanner(const QString &memoryFile, const QString &logFile)
        : memory(memoryFile), log(logFile),
          sim({QStringLiteral("--memory"), memoryFile, QStringLiteral("--trace")}, logFile)
    {
    }
    QString logText() const { return jovtest::read_text_file(log); }
};

CliResult send(const QString &file, const QString &device, const QStringList &extra = {},
               const QString &delay = QStringLiteral("10"))
{
    return run_cli(QStringList{QStringLiteral("send"), file, QStringLiteral("--port"), device} +
                   extra + pacing_args(delay));
}

} // namespace

class TestE2eChanges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void changesOnlySendsTheBankThatDiffers();
    void cutOffSendIsResumedFromItsBank();

private:
    QTemporaryDir m_dir;
    QString m_a, m_b;
    QString m_scannerA;  // the simulator's memory after a full send of A
    QString m_fullSendB; // ... and after a full send of B on top of it
};

void TestE2eChanges::initTestCase()
{
    JOV_NEEDS_SIMULATOR();
    Document a = jovtest::sample_document();
    Document b = a;
    b.channel(7, 2)[FieldFreq] = QStringLiteral("162.4000");
    b.channel(42, 2)[FieldLockout] = QStringLiteral("1");
    m_a = m_dir.filePath(QStringLiteral("a.rsm"));
    m_b = m_dir.filePath(QStringLiteral("b.rsm"));
    QVERIFY(write_channel_file(a.mem, m_a));
    QVERIFY(write_channel_file(b.mem, m_b));

    m_scannerA = m_dir.filePath(QStringLiteral("scanner-a.txt"));
    {
        Scanner s(m_scannerA, m_dir.filePath(QStringLiteral("a.log")));
        QVERIFY(s.sim.ok());
        const CliResult r = send(m_a, s.sim.device());
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QVERIFY(s.sim.terminate());
    }
    m_fullSendB = m_dir.filePath(QStringLiteral("scanner-full-b.txt"));
    QVERIFY(QFile::copy(m_scannerA, m_fullSendB));
    {
        Scanner s(m_fullSendB, m_dir.filePath(QStringLiteral("full-b.log")));
        QVERIFY(s.sim.ok());
        const CliResult r = send(m_b, s.sim.device());
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QVERIFY(s.sim.terminate());
    }
    QVERIFY(file_bytes(m_scannerA) != file_bytes(m_fullSendB));
}

void TestE2eChanges::changesOnlySendsTheBankThatDiffers()
{
    const QString memory = m_dir.filePath(QStringLiteral("scanner-changed.txt"));
    QVERIFY(QFile::copy(m_scannerA, memory));
    Scanner s(memory, m_dir.filePath(QStringLiteral("changed.log")));
    QVERIFY(s.sim.ok());

    CliResult r = send(m_b, s.sim.device(), {QStringLiteral("--changed")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QStringLiteral("Full send about ")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("Already on the scanner: banks 1, 2, 4-10, bank 3 "
                                           "trunk settings and talkgroups, search ranges.\n"
                                           "Sending: bank 3 channels.\n")),
             qPrintable(r.out));
    QList<int> got = channels_received(s.logText());
    QCOMPARE(got.size(), 100);
    QCOMPARE(got.first(), 201);
    QCOMPARE(got.last(), 300);
    QVERIFY(!s.logText().contains(QLatin1String("type 4 dir 0:"))); // no talkgroups
    QVERIFY(!s.logText().contains(QLatin1String("type 2 dir 0:"))); // no trunk settings

    // Now nothing differs: nothing goes out.
    r = send(m_b, s.sim.device(), {QStringLiteral("--changed")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QLatin1String("Nothing differs: nothing was sent.")),
             qPrintable(r.out));
    QCOMPARE(channels_received(s.logText()).size(), 100);

    QVERIFY(s.sim.terminate());
    QCOMPARE(file_bytes(memory), file_bytes(m_fullSendB));
}

void TestE2eChanges::cutOffSendIsResumedFromItsBank()
{
    const QString memory = m_dir.filePath(QStringLiteral("scanner-resumed.txt"));
    QVERIFY(QFile::copy(m_scannerA, memory));
    Scanner s(memory, m_dir.filePath(QStringLiteral("resumed.log")));
    QVERIFY(s.sim.ok());

    // A full send of B, stopped with SIGTERM once it is in the channels of bank 3.
    QProcess cli;
    cli.setProcessEnvironment(jovtest::cli_environment());
    cli.start(jovtest::cli_program(),
              QStringList{QStringLiteral("send"), m_b, QStringLiteral("--port"), s.sim.device()} +
                  pacing_args(QStringLiteral("25")));
    QVERIFY(cli.waitForStarted(10000));
    QByteArray seen;
    QElapsedTimer t;
    t.start();
    while (!seen.contains("Sending channel bank data:3 /10") && t.elapsed() < 60000 &&
           cli.state() == QProcess::Running) {
        cli.waitForReadyRead(100);
        seen += cli.readAllStandardOutput();
    }
    QVERIFY2(seen.contains("Sending channel bank data:3 /10"), seen.constData());
    cli.terminate();
    QVERIFY(cli.waitForFinished(20000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    const QString err = QString::fromLatin1(cli.readAllStandardError());
    QVERIFY2(err.contains(QLatin1String("On the scanner now: search ranges, banks 1-10 trunk "
                                        "settings, banks 1, 2 channels, bank 3 channels 1 to")),
             qPrintable(err));
    QVERIFY2(err.contains(QLatin1String("memory is now mixed")), qPrintable(err));
    QVERIFY2(!err.contains(QLatin1String("ioctl")), qPrintable(err));
    const qsizetype cutAt = s.logText().size();
    QVERIFY(channels_received(s.logText()).contains(201));

    // A different document is refused and leaves the resume point.
    const QString other = m_dir.filePath(QStringLiteral("other.rsm"));
    QVERIFY(QFile::copy(m_a, other));
    CliResult r = send(other, s.sim.device(), {QStringLiteral("--resume")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QLatin1String("The document changed since the send was cut off; "
                                          "send it again in full.")),
             qPrintable(r.err));

    r = send(m_b, s.sim.device(), {QStringLiteral("--resume")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const QList<int> resumed = channels_received(s.logText().mid(cutAt));
    QVERIFY(!resumed.isEmpty());
    // It starts again at the first channel of the bank it was in, not at channel 1.
    QVERIFY2(resumed.first() > 1 && resumed.first() % 100 == 1,
             qPrintable(QString::number(resumed.first())));
    QCOMPARE(resumed.last(), 1000);
    // A completed send clears the record.
    r = send(m_b, s.sim.device(), {QStringLiteral("--resume")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QLatin1String("There is no send to resume.")), qPrintable(r.err));

    QVERIFY(s.sim.terminate());
    QCOMPARE(file_bytes(memory), file_bytes(m_fullSendB));
}

QTEST_GUILESS_MAIN(TestE2eChanges)
#include "tst_e2e_changes.moc"
