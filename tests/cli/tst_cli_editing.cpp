// jov433-cli sort, dups, status and easyfill on channel data files.
#include "cli_run.h"
#include "core/document.h"
#include "core/files/channel_file.h"
#include "core/memory/numbers.h"

#include <QTemporaryDir>
#include <QTest>

using namespace jov;

namespace {
using Run = jovtest::CliRun;

Run cli(const QStringList &args)
{
    // No subcommand is put in front; each test passes the command name itself.
    return jovtest::run_cli_bytes(args);
}

QString freqOf(const Memory &m, int bank, int ch)
{
    // bank and ch are indexes straight into Memory, so bank 1 here is the bank the command line
    // calls 2.
    return m.banks[size_t(bank)].channels[size_t(ch)][FieldFreq];
}
} // namespace

class TestCliEditing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void sortBank();
    void duplicatesAndStatus();
    void easyFill();
    void usageErrors_data();
    void usageErrors();

private:
    // init runs before each test function and rewrites in.rsm in this one folder, so every test
    // starts from the same file.
    QTemporaryDir m_dir;
    QString m_in;
};

void TestCliEditing::init()
{
    // Bank 2: 146.52 (ch 1, unchecked text), empty (ch 2), 145 (ch 3), 146.5200 (ch 7).
    // Bank 10 channel 100 and the Dummy bank also hold 146.5200.
    Document doc;
    // The lambda takes (bank, channel), but Document::channel takes the channel first, so the
    // arguments are swapped on purpose.
    auto set = [&](int b, int c, const char *freq, const char *tag) {
        doc.channel(c, b)[FieldFreq] = QLatin1String(freq);
        doc.channel(c, b)[FieldTag] = QLatin1String(tag);
        doc.channel(c, b)[FieldMode] = QStringLiteral("1");
    };
    set(1, 1, "146.52", "one");
    set(1, 3, "145.0000", "three");
    set(1, 7, "146.5200", "seven");
    set(9, 100, "146.5200", "last");
    // The comment lets sortBank check that a channel's comment moves with it.
    doc.channel(1, 1).comment = QStringLiteral("note one");
    m_in = m_dir.filePath(QStringLiteral("in.rsm"));
    QVERIFY(write_channel_file(doc.mem, m_in));
}

void TestCliEditing::sortBank()
{
    const QString out = m_dir.filePath(QStringLiteral("sorted.rsm"));
    Run r = cli({u"sort"_qs, m_in, u"--bank"_qs, u"2"_qs, u"--asc"_qs, u"-o"_qs, out});
    QCOMPARE(r.code, 0);
    Memory m;
    QVERIFY(read_channel_file(out, m).ok);
    // Ascending order compares values, not texts: 145 comes first, then "146.52" and "146.5200",
    // which are equal and so keep their order ("one" before "seven").
    QCOMPARE(freqOf(m, 1, 1), QStringLiteral("145.0000"));
    QCOMPARE(freqOf(m, 1, 2), QStringLiteral("146.5200"));
    QCOMPARE(m.banks[1].channels[2][FieldTag], QStringLiteral("one")); // equal values keep order
    QCOMPARE(m.banks[1].channels[2].comment, QStringLiteral("note one"));
    QCOMPARE(m.banks[1].channels[3][FieldTag], QStringLiteral("seven"));
    // Empty channels end up after the used ones, and the first of them holds zero or less.
    QVERIFY(jov::fixed_value(freqOf(m, 1, 4), 5) <= 0);
    QCOMPARE(freqOf(m, 9, 100), QStringLiteral("146.5200")); // other banks untouched

    r = cli({u"sort"_qs, m_in, u"--bank"_qs, u"2"_qs, u"--desc"_qs, u"-o"_qs, out});
    QCOMPARE(r.code, 0);
    QVERIFY(read_channel_file(out, m).ok);
    // In descending order the two equal values still keep the order of their channels, so "one"
    // stays before "seven".
    QCOMPARE(m.banks[1].channels[1][FieldTag], QStringLiteral("one"));
    QCOMPARE(m.banks[1].channels[2][FieldTag], QStringLiteral("seven"));
    QCOMPARE(m.banks[1].channels[3][FieldTag], QStringLiteral("three"));
}

void TestCliEditing::duplicatesAndStatus()
{
    // On the file as read: "146.52" and "146.5200" are different texts.
    Run r = cli({u"dups"_qs, m_in, u"--all"_qs});
    QCOMPARE(r.code, 0);
    // Channels are numbered as bank index times 100 plus the channel: bank index 1, channel 7 is
    // 107, and bank index 9, channel 100 is 1000.
    QCOMPARE(r.out, QByteArray("Duplicate Channel Found: 107 and 1000 / Frequency: 146.5200\n"));
    r = cli({u"dups"_qs, m_in, u"--bank"_qs, u"1"_qs});
    QCOMPARE(r.code, 0);
    // A bank with no duplicates gives exit 0 and no output at all.
    QCOMPARE(r.out, QByteArray());

    const QString checked = m_dir.filePath(QStringLiteral("checked.rsm"));
    // After check, "146.52" reads "146.5200" too, so bank 2 now has a pair: channels 101 and 107.
    QCOMPARE(cli({u"check"_qs, m_in, u"-o"_qs, checked}).code, 0);
    r = cli({u"dups"_qs, checked, u"--bank"_qs, u"2"_qs});
    QCOMPARE(r.out, QByteArray("Duplicate Channel Found: 101 and 107 / Frequency: 146.5200\n"));

    r = cli({u"status"_qs, m_in});
    QCOMPARE(r.code, 0);
    // The expected line ends with a space before the newline.
    QCOMPARE(r.out, QByteArray("--2---------------10- \n"));
}

void TestCliEditing::easyFill()
{
    const QString out = m_dir.filePath(QStringLiteral("filled.rsm"));
    // --from 5 --to 1 is filled from the low channel up: channel 1 gets 406.0000 and each next
    // channel adds 12.5 kHz, so channel 5 gets 406.0500; --series numbers the tags CH1 to CH5.
    Run r = cli({u"easyfill"_qs, m_in, u"--from"_qs, u"5"_qs, u"--to"_qs, u"1"_qs, u"--freq"_qs,
                 u"406"_qs, u"--step"_qs, u"12.5"_qs, u"--tag"_qs, u"CH1"_qs, u"--series"_qs,
                 u"--delay"_qs, u"on"_qs, u"-o"_qs, out});
    QCOMPARE(r.code, 0);
    Memory m;
    QVERIFY(read_channel_file(out, m).ok);
    QStringList freqs, tags;
    for (int c = 1; c <= 5; ++c) {
        freqs << freqOf(m, 0, c);
        tags << m.banks[0].channels[size_t(c)][FieldTag];
        QCOMPARE(m.banks[0].channels[size_t(c)][FieldDelay], QStringLiteral("1"));
    }
    QCOMPARE(freqs, (QStringList{"406.0000", "406.0125", "406.0250", "406.0375", "406.0500"}));
    QCOMPARE(tags, (QStringList{"CH1", "CH2", "CH3", "CH4", "CH5"}));
    // Channel 6 is outside the range and stays empty.
    QVERIFY(jov::fixed_value(freqOf(m, 0, 6), 5) <= 0);
    QCOMPARE(freqOf(m, 1, 1), QStringLiteral("146.5200")); // checked like a commit
}

void TestCliEditing::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    // "IN" is a placeholder; usageErrors replaces it with the path of the file init wrote.
    QTest::newRow("sort without direction") << QStringList{"sort", "IN", "--bank", "1", "-o", "x"};
    QTest::newRow("sort both directions")
        << QStringList{"sort", "IN", "--bank", "1", "--asc", "--desc", "-o", "x"};
    QTest::newRow("sort bank 11") << QStringList{"sort", "IN", "--bank", "11", "--asc", "-o", "x"};
    QTest::newRow("sort without output") << QStringList{"sort", "IN", "--bank", "1", "--asc"};
    QTest::newRow("dups without scope") << QStringList{"dups", "IN"};
    QTest::newRow("dups with both scopes") << QStringList{"dups", "IN", "--all", "--bank", "2"};
    QTest::newRow("status without file") << QStringList{"status"};
    QTest::newRow("easyfill freq without step")
        << QStringList{"easyfill", "IN", "--from", "1", "--to", "2", "--freq", "146", "-o", "x"};
    QTest::newRow("easyfill series without tag")
        << QStringList{"easyfill", "IN", "--from", "1", "--to", "2", "--series", "-o", "x"};
    QTest::newRow("easyfill bad switch")
        << QStringList{"easyfill", "IN", "--from", "1", "--to", "2", "--trunk", "yes", "-o", "x"};
    // Channel 1101 is out of range, so the call is a usage error.
    QTest::newRow("easyfill channel 1101")
        << QStringList{"easyfill", "IN", "--from", "1", "--to", "1101", "-o", "x"};
    QTest::newRow("unknown option") << QStringList{"status", "IN", "--verbose"};
}

void TestCliEditing::usageErrors()
{
    QFETCH(QStringList, args);
    args.replaceInStrings(QStringLiteral("IN"), m_in);
    const Run r = cli(args);
    QCOMPARE(r.code, 2);
    // A usage error must print nothing on stdout and a message on stderr.
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.isEmpty());
    // A file that is not a channel data file: exit 1 with the reader's message.
    const Run bad = cli({u"status"_qs, m_dir.filePath(QStringLiteral("missing.rsm"))});
    QCOMPARE(bad.code, 1);
    QVERIFY(bad.err.startsWith("Not a valid file! Line: "));
}

QTEST_GUILESS_MAIN(TestCliEditing)
#include "tst_cli_editing.moc"
