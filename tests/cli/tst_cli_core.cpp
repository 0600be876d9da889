// jov433-cli on the core rules: output, exit codes, and the file commands.
#include "cli_run.h"
#include "core/document.h"
#include "core/files/channel_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace jov;

namespace {
using Run = jovtest::CliRun;

// Runs the program with the arguments exactly as given, with no subcommand put in front, and keeps
// stdout and stderr as raw bytes so the tests can compare newlines byte for byte.
Run cli(const QStringList &args)
{
    return jovtest::run_cli_bytes(args);
}
} // namespace

class TestCliCore : public QObject
{
    Q_OBJECT
private slots:
    void textCommands_data();
    void textCommands();
    void checkAndInfo();
    void presets();
};

void TestCliCore::textCommands_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    // Each argument gives one output line, in order, and the empty argument gives an empty line;
    // every frequency comes back with four decimals, so 146.523 is expected as 146.5200 and
    // 851.0187 as 851.0125.
    QTest::newRow("freq") << QStringList{u"freq"_qs, u"146.523"_qs, u""_qs, u"851.0187"_qs} << 0
                          << QByteArray("146.5200\n\n851.0125\n");
    // With --model 2 the value 300 is expected as 174.0000, the same result the check command
    // gives for that model in checkAndInfo.
    QTest::newRow("freq 2051") << QStringList{u"freq"_qs, u"--model"_qs, u"2"_qs, u"300"_qs} << 0
                               << QByteArray("174.0000\n");
    // An unknown model is a usage error: exit code 2 and nothing on stdout (textCommands also
    // requires a message on stderr).
    QTest::newRow("bad model") << QStringList{u"freq"_qs, u"--model"_qs, u"3"_qs, u"1"_qs} << 2
                               << QByteArray();
    // The expected tag is 16 characters long and has no non-ASCII letter, comma or equals sign
    // left in it.
    QTest::newRow("tag latin-1") << QStringList{u"tag"_qs,
                                                QString::fromLatin1("Caf\xe9,Bar=1234567890")}
                                 << 0 << QByteArray("Caf_Bar_12345678\n");
    QTest::newRow("fixed") << QStringList{u"fixed"_qs, u"4"_qs, u"4"_qs, u"6.25"_qs} << 0
                           << QByteArray("006.2\n");
    // A first argument that is not a number makes the whole call a usage error, so no value is
    // printed even though the last argument is valid.
    QTest::newRow("fixed usage") << QStringList{u"fixed"_qs, u"x"_qs, u"4"_qs, u"6.25"_qs} << 2
                                 << QByteArray();
    QTest::newRow("short") << QStringList{u"short"_qs, u"4"_qs, u"0146.5"_qs} << 0
                           << QByteArray("146.5000\n");
    QTest::newRow("unknown") << QStringList{u"nope"_qs} << 2 << QByteArray();
    // Each id gives its own line: the letters of abc123 are dropped, leaving 123, and 712345 comes
    // back as 12345.
    QTest::newRow("tgid type 2") << QStringList{u"tgid"_qs, u"--type"_qs, u"1"_qs, u"abc123"_qs,
                                                u"712345"_qs}
                                 << 0 << QByteArray("123\n12345\n");
    // For type 6, " 1-5 " loses its spaces and both parts are padded to two digits, i20000 is
    // expected as i00000, and the empty id still gives an empty line.
    QTest::newRow("tgid edacs") << QStringList{u"tgid"_qs,  u"--type"_qs, u"6"_qs,
                                               u" 1-5 "_qs, u"i20000"_qs, u""_qs}
                                << 0 << QByteArray("01-05\ni00000\n\n");
    QTest::newRow("tgid ltr") << QStringList{u"tgid"_qs, u"--type"_qs, u"7"_qs, u"300999"_qs} << 0
                              << QByteArray("101254\n");
    // A trunk type outside the known ones and a call with no ids both count as usage errors (exit
    // 2), not as empty output.
    QTest::newRow("tgid bad type")
        << QStringList{u"tgid"_qs, u"--type"_qs, u"9"_qs, u"1"_qs} << 2 << QByteArray();
    QTest::newRow("tgid no ids") << QStringList{u"tgid"_qs, u"--type"_qs, u"1"_qs} << 2
                                 << QByteArray();
}

void TestCliCore::textCommands()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, out);
    const Run r = cli(args);
    // Exit code and stdout must match exactly; any failing row must also explain itself on stderr.
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, out);
    if (code != 0)
        QVERIFY(!r.err.isEmpty());
}

void TestCliCore::checkAndInfo()
{
    QTemporaryDir dir;
    // Document::channel takes the channel number first and the bank index second, so this is
    // channel 1 of bank index 0, read back below as banks[0].channels[1].
    Document doc;
    doc.channel(1, 0)[FieldFreq] = QStringLiteral("146.523");
    doc.channel(1, 0)[FieldTag] = QStringLiteral("A,B");
    doc.channel(2, 0)[FieldFreq] = QStringLiteral("300");
    doc.bank(3).talkgroups[1][TgId] = QStringLiteral("100");
    doc.bank(3).trunkType = QStringLiteral("1");
    const QString in = dir.filePath(QStringLiteral("in.rsm"));
    const QString out = dir.filePath(QStringLiteral("out.rsm"));
    // The file holds unchecked texts ("146.523", a comma in a tag) so that check has something to
    // rewrite.
    QVERIFY(write_channel_file(doc.mem, in));

    // check with model 2 rewrites the frequencies as freq does, replaces the comma in the tag with
    // an underscore, and writes the result to the -o file.
    const Run c = cli({u"check"_qs, u"--model"_qs, u"2"_qs, in, u"-o"_qs, out});
    QCOMPARE(c.code, 0);
    Memory checked;
    QVERIFY(read_channel_file(out, checked).ok);
    QCOMPARE(checked.banks[0].channels[1][FieldFreq], QStringLiteral("146.5200"));
    QCOMPARE(checked.banks[0].channels[1][FieldTag], QStringLiteral("A_B"));
    QCOMPARE(checked.banks[0].channels[2][FieldFreq], QStringLiteral("174.0000"));

    const Run i = cli({u"info"_qs, out});
    QCOMPARE(i.code, 0);
    const QList<QByteArray> lines = i.out.split('\n');
    QCOMPARE(lines.value(0), QByteArray("Bank 1\tBank: 1\tchannels=2\ttrunk_type=0\ttalkgroups=0"));
    QCOMPARE(lines.value(3), QByteArray("Bank 4\tBank: 4\tchannels=0\ttrunk_type=1\ttalkgroups=1"));

    // A file that cannot be read gives exit 1 (not the usage code 2) and exactly one stderr line,
    // starting with the reader's message.
    const Run bad = cli({u"info"_qs, dir.filePath(QStringLiteral("missing.rsm"))});
    QCOMPARE(bad.code, 1);
    QVERIFY(bad.err.startsWith("Not a valid file! Line: "));
    QCOMPARE(bad.err.count('\n'), 1);
}

void TestCliCore::presets()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("src.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The spaces around 136.975 must be trimmed, the quoted label keeps its comma, and each line
    // ends with CRLF.
    f.write("118, 136.975 ,\"Air, civil\"\r\n0,1,none\r\n162.4,162.55,NOAA\r\n");
    f.close();
    const Run r = cli({u"presets"_qs, path});
    QCOMPARE(r.code, 0);
    // Each output line has both frequencies padded to four digits before the point and four after
    // it, then the label, all separated by tabs.
    QCOMPARE(r.out, QByteArray("0118.0000\t0136.9750\tAir, civil\n0000.0000\t0001.0000\tnone\n"
                               "0162.4000\t0162.5500\tNOAA\n"));

    // Without a file: the SRC.TXT the build put beside the program.
    const Run shipped = cli({u"presets"_qs});
    // The shipped list is only checked loosely: at least 40 lines and a 144–148 MHz entry.
    QCOMPARE(shipped.code, 0);
    QVERIFY(shipped.out.count('\n') >= 40);
    QVERIFY(shipped.out.contains("0144.0000\t0148.0000\t"));

    const Run missing = cli({u"presets"_qs, dir.filePath(QStringLiteral("none.txt"))});
    QCOMPARE(missing.code, 1);
    QVERIFY(!missing.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliCore)
#include "tst_cli_core.moc"
