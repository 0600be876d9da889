// jov433-cli csvmap: open with filters, save, and import into a channel data file.
#include "cli_run.h"
#include "core/document.h"
#include "core/files/channel_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace jov;

namespace {
using Run = jovtest::CliRun;

Run cli(const QStringList &args)
{
    return jovtest::run_cli_bytes(QStringList{u"csvmap"_qs} + args);
}

QString fixture(const char *name)
{
    return QStringLiteral(JOV_TEST_SOURCE_DIR "/tests/fixtures/csvmapper/") +
           QString::fromLatin1(name);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestCliCsvmap : public QObject
{
    Q_OBJECT
private slots:
    void openAndSave();
    void usageErrors_data();
    void usageErrors();
    void importIntoBank();
};

void TestCliCsvmap::openAndSave()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"out.csv"_qs);
    Run r = cli({fixture("conventional.csv"), u"--frequency"_qs, u"-o"_qs, out});
    QCOMPARE(r.code, 0);
    const QList<QByteArray> lines = readAll(out).split('\n');
    QCOMPARE(lines.size(), 1 + 7 + 9 + 1); // header, seven frequency lines, nine empty rows, end
    QCOMPARE(lines[0], QByteArray("ZuduvUduVurorur,data,Vemar,Netherlands\r"));
    QCOMPARE(lines[1], QByteArray("1,154.28000,,WQAB123,Fire Departments,County Fire Dispatch,"
                                  "CoFire Disp,CSQ,FM,BM,Fire Dispatch,\r"));
    QCOMPARE(lines[7],
             QByteArray("7,60.00000,,,Other,Old Lowband Link,Lowband Lnk,,FM,FB,Other,\r"));
    QCOMPARE(lines[16], QByteArray("16,,,,,,,,,,,\r"));

    // Several filters at once: a comma, a 4-digit number and a string.
    r = cli({fixture("talkgroups.csv"), u"--digits"_qs, u"4"_qs, u"--string"_qs, u"Sheriff"_qs,
             u"--dash"_qs, u"-o"_qs, out});
    QCOMPARE(r.code, 0);
    QCOMPARE(readAll(out).split('\n').mid(1, 2),
             (QList<QByteArray>{"1,2105,839,TE,Sheriff Car,Sheriff Car-to-Car,Law Tac,Sheriff,,,\r",
                                "2,,,,,,,,,,\r"}));

    // Without the comma filter a line without commas is kept.
    QTemporaryDir plain;
    QFile list(plain.filePath(u"list.txt"_qs));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("146.520\r\n");
    list.close();
    QCOMPARE(cli({list.fileName(), u"-o"_qs, out}).code, 0);
    QCOMPARE(readAll(out).split('\n').value(1), QByteArray("1,,,,,,,,,,\r"));
    QCOMPARE(cli({list.fileName(), u"--no-comma"_qs, u"-o"_qs, out}).code, 0);
    QCOMPARE(readAll(out).split('\n').value(1), QByteArray("1,146.520,,,,,,,,,\r"));
}

void TestCliCsvmap::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    const QString in = fixture("conventional.csv");
    QTest::newRow("no output") << QStringList{in} << 2;
    QTest::newRow("digits 5") << QStringList{in, u"--digits"_qs, u"5"_qs, u"-o"_qs, u"x.csv"_qs}
                              << 2;
    QTest::newRow("bank 11") << QStringList{in,           u"--import-bank"_qs, u"11"_qs,
                                            u"--into"_qs, u"d.rsm"_qs,         u"-o"_qs,
                                            u"o.rsm"_qs}
                             << 2;
    QTest::newRow("bank without document")
        << QStringList{in, u"--import-bank"_qs, u"1"_qs, u"-o"_qs, u"o.rsm"_qs} << 2;
    QTest::newRow("missing input")
        << QStringList{u"/nonexistent/in.csv"_qs, u"-o"_qs, u"x.csv"_qs} << 1;
}

void TestCliCsvmap::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    const Run r = cli(args);
    QCOMPARE(r.code, code);
    QVERIFY(!r.err.isEmpty());
}

void TestCliCsvmap::importIntoBank()
{
    QTemporaryDir dir;
    const QString docPath = dir.filePath(u"doc.rsm"_qs);
    const QString outPath = dir.filePath(u"out.rsm"_qs);
    Document doc;
    doc.channel(1, 1)[FieldFreq] = u"162.5500"_qs;
    doc.channel(1, 1)[FieldTag] = u"Weather"_qs;
    QVERIFY(write_channel_file(doc.mem, docPath));

    Run r = cli({fixture("conventional.csv"), u"--import-bank"_qs, u"2"_qs, u"--into"_qs, docPath,
                 u"-o"_qs, outPath});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out,
             QByteArray("Imported 6 rows into Bank 2, channels 2 to 7.\n"
                        "Skipped: 1 row without a frequency, 1 row outside the scanner's bands.\n"
                        "Channels in use left as they were: 1.\n"));
    Memory mem;
    QVERIFY(read_channel_file(outPath, mem).ok);
    const auto ch = [&](int c) { return mem.banks[1].channels[size_t(c)]; };
    QCOMPARE(ch(1)[FieldTag], u"Weather"_qs);
    QCOMPARE(ch(2)[FieldFreq], u"154.2800"_qs);
    QCOMPARE(ch(3)[FieldTone], u"26"_qs); // 156.7 PL
    QCOMPARE(ch(5)[FieldFreq], u"453.0062"_qs);
    QCOMPARE(ch(6)[FieldMode], u"0"_qs); // AM
    QCOMPARE(ch(7)[FieldFreq], u"851.0125"_qs);
    QCOMPARE(ch(8)[FieldFreq].toDouble(), 0.0);
    QCOMPARE(readAll(docPath), [&] { return channel_file_bytes(doc.mem); }()); // the input is kept

    // A talkgroup list has no frequency column: an error, and no output file.
    const QString none = dir.filePath(u"none.rsm"_qs);
    r = cli({fixture("talkgroups.csv"), u"--import-bank"_qs, u"1"_qs, u"--into"_qs, docPath,
             u"-o"_qs, none});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("Frequency (MHz)"));
    QVERIFY(!QFile::exists(none));
}

QTEST_GUILESS_MAIN(TestCliCsvmap)
#include "tst_cli_csvmap.moc"
