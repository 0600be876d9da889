// Safe transfers through jov433-cli and pro433-sim on real pseudo-terminals: the backup before a
// send, every read kept, verify after send against a sound and a corrupting scanner, and the diff
// of two channel data files.
#include "core/files/channel_file.h"
#include "core/memory/freq_rules.h"
#include "roundtrip_check.h"
#include "sample_memory.h"
#include "sim_process.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace jov;
using jovtest::CliResult;
using jovtest::run_cli;
using jovtest::SimProcess;

namespace {

// The places the simulator says it stored altered, in the words the program reports them.
QSet<QString> corrupted_places(const QString &log)
{
    // Worked example: "corrupted channel 237:" gives n = 237, bank (236 / 100) + 1 = 3 and place
    // 236 % 100 + 1 = 37, so the result is "Bank 3 channel 37".
    QSet<QString> places;
    static const QRegularExpression line(QStringLiteral("corrupted (channel|talkgroup) ([0-9]+):"));
    for (auto it = line.globalMatch(log); it.hasNext();) {
        const auto m = it.next();
        const int n = m.captured(2).toInt(); // channel 1..1000 or talkgroup slot 1..1000
        places << QStringLiteral("Bank %1 %2 %3")
                      .arg((n - 1) / 100 + 1)
                      .arg(m.captured(1))
                      .arg((n - 1) % 100 + 1);
    }
    return places;
}

// The rows of a printed difference table: "where\tfield\tsent\tread".
QStringList table_rows(const QString &out)
{
    // Any output line with exactly three tabs counts as a row, and the header line starting
    // "where\t" is skipped, so stray tabbed text would be miscounted.
    QStringList rows;
    for (const QString &l : out.split(u'\n'))
        if (l.count(u'\t') == 3 && !l.startsWith(QLatin1String("where\t")))
            rows << l;
    return rows;
}

QStringList files_in(const QString &folder)
{
    // Sorted by name, so a "before-send ..." file lists before a "read ..." file, which the
    // kept[0] and kept[1] checks depend on.
    return QDir(folder).entryList({QStringLiteral("*.rsm")}, QDir::Files, QDir::Name);
}

QStringList pacing_args()
{
    // No backup option is included here; every caller passes either --backup-dir or --no-backup
    // itself.
    return {QStringLiteral("--delay"), QStringLiteral("10"), QStringLiteral("--pace"),
            QStringLiteral("0.2")};
}

} // namespace

class TestE2eVerify : public QObject
{
    Q_OBJECT
private slots:
    void sendWithVerifyFindsNoDifferencesAndKeepsBackups();
    void verifyReportsExactlyTheCorruptedRecords();
    void backupFailureStopsTheSend();
    void diffOfTwoFiles();
};

// A send with --verify to a simulator that stores faithfully must report no differences and keep
// exactly two backup files.
void TestE2eVerify::sendWithVerifyFindsNoDifferencesAndKeepsBackups()
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rsm"));
    const QString backups = dir.filePath(QStringLiteral("backups"));
    const Document doc = jovtest::sample_document(); // every trunk type, ranges, free entries
    QVERIFY(write_channel_file(doc.mem, in));
    SimProcess sim({}, dir.filePath(QStringLiteral("sim.log")));
    QVERIFY(sim.ok());

    const CliResult r =
        run_cli(QStringList{QStringLiteral("send"), in, QStringLiteral("--port"), sim.device(),
                            QStringLiteral("--verify"), QStringLiteral("--backup-dir"), backups} +
                pacing_args());
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QLatin1String("\nVerified: no differences\n")), qPrintable(r.out));
    QVERIFY(table_rows(r.out).isEmpty());
    // The backup line must come before the scanner identification line, so the backup is written
    // before the port is used.
    const qsizetype backupLine = r.out.indexOf(QLatin1String("Backup written:"));
    QVERIFY2(backupLine >= 0, qPrintable(r.out));
    QVERIFY(backupLine < r.out.indexOf(QLatin1String("Scanner PRO-433")));

    // The document as sent and the read back, each a channel data file that opens.
    const QStringList kept = files_in(backups);
    QCOMPARE(kept.size(), 2);
    QVERIFY2(kept[0].startsWith(QLatin1String("before-send ")), qPrintable(kept[0]));
    QVERIFY2(kept[1].startsWith(QLatin1String("read ")), qPrintable(kept[1]));
    // Either prefix, then six digit groups of 2, 2, 4, 2, 2 and 2 digits joined by underscores, an
    // optional " (n)" suffix, and the .rsm extension.
    static const QRegularExpression name(
        QStringLiteral("^(before-send|read) [0-9]{2}_[0-9]{2}_[0-9]{4}_[0-9]{2}_[0-9]{2}_[0-9]{2}"
                       "( \\([0-9]+\\))?\\.rsm$"));
    for (const QString &k : kept) {
        QVERIFY2(name.match(k).hasMatch(), qPrintable(k));
        Document opened;
        opened.empty_all_cells();
        const ReadResult rr = read_channel_file(backups + u'/' + k, opened.mem);
        QVERIFY2(rr.ok, qPrintable(rr.message()));
        // Bank 1 channel 1 was sent as 155.475 MHz and came back so.
        QCOMPARE(jovtest::ten_thousandths(opened.channel(1, 0)[FieldFreq]), 1554750);
    }
    // The before-send file holds the whole document, not only what came back: bank(3) is bank 4
    // and channel(3, 0) is bank 1 channel 3.
    Document sent;
    sent.empty_all_cells();
    QVERIFY(read_channel_file(backups + u'/' + kept[0], sent.mem).ok);
    QCOMPARE(sent.bank(3).talkgroups[1][TgId], doc.bank(3).talkgroups[1][TgId]);
    QCOMPARE(sent.channel(3, 0)[FieldTag], doc.channel(3, 0)[FieldTag]); // the whole document
}

// The simulator started with --corrupt-store logs each record it stored altered; the difference
// table must name exactly those places, one row each.
void TestE2eVerify::verifyReportsExactlyTheCorruptedRecords()
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rsm"));
    const QString log = dir.filePath(QStringLiteral("sim.log"));
    QVERIFY(write_channel_file(jovtest::sample_document().mem, in));
    SimProcess sim({QStringLiteral("--corrupt-store"), QStringLiteral("37")}, log);
    QVERIFY(sim.ok());

    // Banks 2 and 3: decimal and Type 1 talkgroups between their channels.
    const CliResult r = run_cli(
        QStringList{QStringLiteral("send"), in, QStringLiteral("--port"), sim.device(),
                    QStringLiteral("--banks"), QStringLiteral("2-3"), QStringLiteral("--verify"),
                    QStringLiteral("--backup-dir"), dir.filePath(QStringLiteral("b"))} +
        pacing_args());
    // Exit code 1 signals that the verify found differences, even though the send itself went
    // through.
    QCOMPARE(r.exitCode, 1);
    const QSet<QString> altered = corrupted_places(jovtest::read_text_file(log));
    // At least eight altered places, so that an exact match between the sets means something.
    QVERIFY2(altered.size() >= 8, qPrintable(QString::number(altered.size())));
    const QStringList rows = table_rows(r.out);
    QSet<QString> reported;
    for (const QString &row : rows) {
        const QStringList cols = row.split(u'\t');
        // Column 0 is the place, in the same "Bank N channel M" or "Bank N talkgroup M" form that
        // corrupted_places builds.
        reported << cols[0];
        // One field of each altered record: the frequency's last digit or the lockout flag.
        QVERIFY2(cols[1] ==
                     QLatin1String(cols[0].contains(QLatin1String("channel")) ? "freq" : "lockout"),
                 qPrintable(row));
        QVERIFY2(cols[2] != cols[3], qPrintable(row));
    }
    // Equal sets rule out missed and extra places; equal sizes rule out a place reported in two
    // rows.
    QCOMPARE(reported, altered);
    QCOMPARE(rows.size(), altered.size());
    QVERIFY2(r.out.contains(QStringLiteral("\nVerified: %1 differences\n").arg(altered.size())),
             qPrintable(r.out));
}

// The backup folder sits under an ordinary file, so it cannot be created, and the send must stop
// before any frame goes out.
void TestE2eVerify::backupFailureStopsTheSend()
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rsm"));
    QVERIFY(write_channel_file(jovtest::sample_document().mem, in));
    const QString blocker = dir.filePath(QStringLiteral("not-a-folder"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString log = dir.filePath(QStringLiteral("sim.log"));
    // With --trace the simulator logs each frame it receives as a "type ..." line, which the check
    // below looks for.
    SimProcess sim({QStringLiteral("--trace")}, log);
    QVERIFY(sim.ok());

    // Bank 1 trunk settings only, which keeps the send that does go out short.
    const QStringList send{QStringLiteral("send"),    in,
                           QStringLiteral("--port"),  sim.device(),
                           QStringLiteral("--banks"), QStringLiteral("1"),
                           QStringLiteral("--kinds"), QStringLiteral("trunk")};
    const CliResult r = run_cli(
        send + QStringList{QStringLiteral("--backup-dir"), blocker + QStringLiteral("/backup")} +
        pacing_args());
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QLatin1String("The backup before the send could not be written")) &&
                 r.err.contains(QLatin1String("Nothing was sent")),
             qPrintable(r.err));
    // Without the scanner line the port was never opened, and the empty trace confirms that no
    // frame reached the simulator.
    QVERIFY(!r.out.contains(QLatin1String("Scanner PRO-433")));
    QVERIFY2(!jovtest::read_text_file(log).contains(QLatin1String("type ")),
             "the scanner received a frame");

    // Without the backup the send goes out.
    const CliResult unbacked =
        run_cli(send + QStringList{QStringLiteral("--no-backup")} + pacing_args());
    QVERIFY2(unbacked.exitCode == 0, qPrintable(unbacked.out + unbacked.err));
    QVERIFY(!unbacked.out.contains(QLatin1String("Backup written")));
}

// diff exits 0 for identical files, 1 when they differ and 2 when a file is missing or an argument
// is absent.
void TestE2eVerify::diffOfTwoFiles()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.rsm"));
    const QString b = dir.filePath(QStringLiteral("b.rsm"));
    // Both files are written from one document, so "No differences" shows that writing is
    // repeatable.
    Document doc = jovtest::sample_document(); // in its checked form already
    QVERIFY(write_channel_file(doc.mem, a));
    QVERIFY(write_channel_file(doc.mem, b));
    CliResult r = run_cli({QStringLiteral("diff"), a, b});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.trimmed(), QStringLiteral("No differences"));

    const QString oldFreq = doc.channel(12, 4)[FieldFreq];
    const QString oldId = doc.bank(3).talkgroups[7][TgId];
    doc.channel(12, 4)[FieldFreq] = QStringLiteral("162.4000");
    doc.bank(3).talkgroups[7][TgId] = QStringLiteral("999");
    doc.mem.searchRanges[2][1] = QStringLiteral("175.0000");
    doc.bank(8).name = QStringLiteral("Marine");
    QVERIFY(write_channel_file(doc.mem, b));
    r = run_cli({QStringLiteral("diff"), a, b});
    QCOMPARE(r.exitCode, 1);
    // Indices map to 1-based places: channel(12, 4) is Bank 5 channel 12, bank(3) is Bank 4,
    // bank(8) is Bank 9 and searchRanges[2][1] is the end of Search range 3. The end value
    // 175.0000 prints as 0175.0000, and rows list in this order.
    QCOMPARE(table_rows(r.out),
             QStringList({QStringLiteral("Bank 4 talkgroup 7\tid\t%1\t999").arg(oldId),
                          QStringLiteral("Bank 5 channel 12\tfreq\t%1\t162.4000").arg(oldFreq),
                          QStringLiteral("Bank 9 name\tname\tBank: 9\tMarine"),
                          QStringLiteral("Search range 3\tend\t0150.0000\t0175.0000")}));

    r = run_cli({QStringLiteral("diff"), a, dir.filePath(QStringLiteral("missing.rsm"))});
    QCOMPARE(r.exitCode, 2);
    // The error text names the file that could not be read.
    QVERIFY(r.err.contains(QLatin1String("missing.rsm")));
    r = run_cli({QStringLiteral("diff"), a});
    QCOMPARE(r.exitCode, 2);
}

QTEST_GUILESS_MAIN(TestE2eVerify)
#include "tst_e2e_verify.moc"
