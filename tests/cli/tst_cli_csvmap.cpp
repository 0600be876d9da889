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
    // Puts the csvmap subcommand in front, so each test passes only the input file and the
    // options.
    return jovtest::run_cli_bytes(QStringList{u"csvmap"_qs} + args);
}

QString fixture(const char *name)
{
    return QStringLiteral(JOV_TEST_SOURCE_DIR "/tests/fixtures/csvmapper/") +
           QString::fromLatin1(name);
}

// Returns an empty array when the file cannot be opened, so a missing output makes the comparison
// fail instead of stopping the test.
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
    void importKnownLayouts_data();
    void importKnownLayouts();
    void roleRelabelsAColumn();
};

void TestCliCsvmap::openAndSave()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"out.csv"_qs);
    Run r = cli({fixture("conventional.csv"), u"--frequency"_qs, u"-o"_qs, out});
    QCOMPARE(r.code, 0);
    const QList<QByteArray> lines = readAll(out).split('\n');
    // The output uses CRLF, so splitting on '\n' leaves a '\r' at the end of each piece and one
    // empty piece after the final newline.
    QCOMPARE(lines.size(), 1 + 7 + 9 + 1); // header, seven frequency lines, nine empty rows, end
    QCOMPARE(lines[0], QByteArray("ZuduvUduVurorur,data,Vemar,Netherlands\r"));
    // The first column is the row number; a line that passes the filter keeps all its fields as
    // they were.
    QCOMPARE(lines[1], QByteArray("1,154.28000,,WQAB123,Fire Departments,County Fire Dispatch,"
                                  "CoFire Disp,CSQ,FM,BM,Fire Dispatch,\r"));
    QCOMPARE(lines[7],
             QByteArray("7,60.00000,,,Other,Old Lowband Link,Lowband Lnk,,FM,FB,Other,\r"));
    // A line the filter rejects still takes a numbered row, with every field empty.
    QCOMPARE(lines[16], QByteArray("16,,,,,,,,,,,\r"));

    // Several filters at once: a comma, a 4-digit number and a string.
    r = cli({fixture("talkgroups.csv"), u"--digits"_qs, u"4"_qs, u"--string"_qs, u"Sheriff"_qs,
             u"--dash"_qs, u"-o"_qs, out});
    // The options can be combined; with them the first talkgroup line is kept as row 1 and the
    // next row comes out empty.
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
    // Under the default options the comma filter rejects this line, so row 1 is empty; --no-comma
    // below switches that filter off and the frequency is kept.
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
    // Errors found from the arguments alone give code 2: no -o, a digit count of 5, bank 11,
    // --import-bank without --into, a --role without "=", and an unknown role name.
    QTest::newRow("no output") << QStringList{in} << 2;
    QTest::newRow("digits 5") << QStringList{in, u"--digits"_qs, u"5"_qs, u"-o"_qs, u"x.csv"_qs}
                              << 2;
    QTest::newRow("bank 11") << QStringList{in,           u"--import-bank"_qs, u"11"_qs,
                                            u"--into"_qs, u"d.rsm"_qs,         u"-o"_qs,
                                            u"o.rsm"_qs}
                             << 2;
    QTest::newRow("bank without document")
        << QStringList{in, u"--import-bank"_qs, u"1"_qs, u"-o"_qs, u"o.rsm"_qs} << 2;
    // Errors that can only be found by reading the input give code 1: a missing file, or a --role
    // header text that no column has.
    QTest::newRow("missing input")
        << QStringList{u"/nonexistent/in.csv"_qs, u"-o"_qs, u"x.csv"_qs} << 1;
    QTest::newRow("role without a column")
        << QStringList{in, u"--role"_qs, u"Mode"_qs, u"-o"_qs, u"x.csv"_qs} << 2;
    QTest::newRow("unknown role") << QStringList{in, u"--role"_qs, u"3=Colour"_qs, u"-o"_qs,
                                                 u"x.csv"_qs}
                                  << 2;
    QTest::newRow("no such column")
        << QStringList{in, u"--role"_qs, u"Callsign=Tag/Name"_qs, u"-o"_qs, u"x.csv"_qs} << 1;
}

void TestCliCsvmap::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    const Run r = cli(args);
    QCOMPARE(r.code, code);
    // Every failing row, whatever its code, must write a message on stderr.
    QVERIFY(!r.err.isEmpty());
}

void TestCliCsvmap::importIntoBank()
{
    QTemporaryDir dir;
    const QString docPath = dir.filePath(u"doc.rsm"_qs);
    const QString outPath = dir.filePath(u"out.rsm"_qs);
    // Channel 1 of bank index 1 is already in use before the import; the command line calls that
    // bank "Bank 2".
    Document doc;
    doc.channel(1, 1)[FieldFreq] = u"162.5500"_qs;
    doc.channel(1, 1)[FieldTag] = u"Weather"_qs;
    QVERIFY(write_channel_file(doc.mem, docPath));

    Run r = cli({fixture("conventional.csv"), u"--import-bank"_qs, u"2"_qs, u"--into"_qs, docPath,
                 u"-o"_qs, outPath});
    QCOMPARE(r.code, 0);
    // The import starts at the first free channel and skips the one in use, so the six rows that
    // were imported fill channels 2 to 7.
    QCOMPARE(r.out,
             QByteArray("Recognised layout: RadioReference frequency list.\n"
                        "Imported 6 rows into Bank 2, channels 2 to 7.\n"
                        "Skipped: 1 row without a frequency, 1 row outside the scanner's bands.\n"
                        "Channels in use left as they were: 1.\n"));
    Memory mem;
    QVERIFY(read_channel_file(outPath, mem).ok);
    // Reads from bank index 1, the bank named 2 on the command line.
    const auto ch = [&](int c) { return mem.banks[1].channels[size_t(c)]; };
    QCOMPARE(ch(1)[FieldTag], u"Weather"_qs);
    QCOMPARE(ch(2)[FieldFreq], u"154.2800"_qs);
    QCOMPARE(ch(3)[FieldTone], u"26"_qs); // 156.7 PL
    QCOMPARE(ch(5)[FieldFreq], u"453.0062"_qs);
    QCOMPARE(ch(6)[FieldMode], u"0"_qs); // AM
    QCOMPARE(ch(7)[FieldFreq], u"851.0125"_qs);
    QCOMPARE(ch(8)[FieldFreq].toDouble(), 0.0);
    // The --into document must be byte for byte what write_channel_file wrote; the result goes
    // only to the -o file.
    QCOMPARE(readAll(docPath), [&] { return channel_file_bytes(doc.mem); }()); // the input is kept

    // A talkgroup list has no frequency column: an error, and no output file.
    const QString none = dir.filePath(u"none.rsm"_qs);
    // Without a column labelled as frequency the import fails with exit 1, the error names the
    // missing role, and no -o file is created.
    r = cli({fixture("talkgroups.csv"), u"--import-bank"_qs, u"1"_qs, u"--into"_qs, docPath,
             u"-o"_qs, none});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("Frequency (MHz)"));
    QVERIFY(!QFile::exists(none));
}

// The two known layouts through the CLI: labelled by their headers, tags, tones and modes
// imported without any --role.
void TestCliCsvmap::importKnownLayouts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("report");
    // Each entry is compared with channel 1, 2 and so on of bank 4, joined as freq|tag|mode|tone;
    // a comma in a tag comes out as "_", as in "Roads_ Crews".
    QTest::addColumn<QStringList>("channels"); // "freq|tag|mode|tone" from channel 1
    QTest::newRow("frequency database county export")
        << "rr_county.csv"
        << QByteArray("Recognised layout: RadioReference frequency list.\n"
                      "Imported 5 rows into Bank 4, channels 1 to 5.\n"
                      "Skipped: 1 row without a frequency.\n")
        << QStringList{"29.6600|WB2HWW|1|17", "129.6750|DAL Twr|0|0", "155.4750|LawNet|1|51",
                       "460.0250|FireDisp|1|51", "453.1000|Roads_ Crews|1|0"};
    QTest::newRow("CHIRP") << "chirp.csv"
                           << QByteArray("Recognised layout: CHIRP channel list.\n"
                                         "Imported 6 rows into Bank 4, channels 1 to 6.\n"
                                         "Skipped: 1 row without a frequency.\n")
                           << QStringList{"146.5200|CALL|1|0",      "146.9400|RPT TONE|1|0",
                                          "147.0000|RPT TSQL|1|19", "462.5500|GMRS DCS|1|67",
                                          "118.3000|AIR|0|0",       "155.4750|Law_ State|1|26"};
}

void TestCliCsvmap::importKnownLayouts()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, report);
    QFETCH(QStringList, channels);
    QTemporaryDir dir;
    const QString docPath = dir.filePath(u"doc.rsm"_qs);
    const QString outPath = dir.filePath(u"out.rsm"_qs);
    // An empty document leaves every channel free, so the import starts at channel 1.
    QVERIFY(write_channel_file(Document().mem, docPath));
    const Run r = cli({fixture(file.toLatin1().constData()), u"--import-bank"_qs, u"4"_qs,
                       u"--into"_qs, docPath, u"-o"_qs, outPath});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, report);
    Memory mem;
    QVERIFY(read_channel_file(outPath, mem).ok);
    // The loop runs one step past the list (<=) to check that the channel after the last imported
    // row is still empty.
    for (int i = 0; i <= channels.size(); ++i) {
        // Bank 4 on the command line is index 3, and entry i belongs to channel i + 1.
        const Channel &c = mem.banks[3].channels[size_t(i + 1)];
        const QString got =
            QStringList({c[FieldFreq], c[FieldTag], c[FieldMode], c[FieldTone]}).join(u'|');
        if (i < channels.size())
            QCOMPARE(got, channels[i]);
        else
            QCOMPARE(c[FieldFreq].toDouble(), 0.0); // nothing beyond the file's rows
    }
}

// --role relabels a column named by number or by its header text; "Unknown" takes a label away.
void TestCliCsvmap::roleRelabelsAColumn()
{
    QTemporaryDir dir;
    const QString docPath = dir.filePath(u"doc.rsm"_qs);
    const QString outPath = dir.filePath(u"out.rsm"_qs);
    QVERIFY(write_channel_file(Document().mem, docPath));
    // After 6=Unknown and a role named in lower case, the tags come from another column: the
    // expected ones differ from the tags the same file gave in importKnownLayouts.
    const Run r = cli({fixture("rr_county.csv"), u"--role"_qs, u"6=Unknown"_qs, u"--role"_qs,
                       u"tag=tag/name"_qs, u"--import-bank"_qs, u"1"_qs, u"--into"_qs, docPath,
                       u"-o"_qs, outPath});
    QCOMPARE(r.code, 0);
    Memory mem;
    QVERIFY(read_channel_file(outPath, mem).ok);
    QStringList tags;
    for (int ch = 1; ch <= 5; ++ch)
        tags << mem.banks[0].channels[size_t(ch)][FieldTag];
    QCOMPARE(tags, (QStringList{"Ham", "Aircraft", "Law Tac", "Fire Dispatch", "Public Works"}));

    // A plain list gets its tags from a column the user names.
    QFile list(dir.filePath(u"list.csv"_qs));
    QVERIFY(list.open(QIODevice::WriteOnly));
    // A single data row with no header, so the import can take its roles only from the --role
    // options.
    list.write("146.520,\"Calling, 2m\"\n");
    list.close();
    // Columns are numbered from 1 here: column 1 gives the frequency and column 2 the tag.
    QCOMPARE(
        cli({list.fileName(), u"--role"_qs, u"1=Frequency (MHz)"_qs, u"--role"_qs, u"2=Tag/Name"_qs,
             u"--import-bank"_qs, u"1"_qs, u"--into"_qs, docPath, u"-o"_qs, outPath})
            .code,
        0);
    QVERIFY(read_channel_file(outPath, mem).ok);
    // The quoted comma is stored as "_" and the space after it is kept.
    QCOMPARE(mem.banks[0].channels[1][FieldTag], u"Calling_ 2m"_qs);
}

QTEST_GUILESS_MAIN(TestCliCsvmap)
#include "tst_cli_csvmap.moc"
