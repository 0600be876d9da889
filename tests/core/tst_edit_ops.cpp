// The table operations of the editing commands: line commands, sort, duplicates, the bank manager,
// find and replace, bank names, Easy Fill and the grid-word commands (clipboard, fill, shift).
#include "core/document.h"
#include "core/memory/bank_ops.h"
#include "core/memory/clip_rows.h"
#include "core/memory/easy_fill.h"
#include "core/memory/edit_ops.h"
#include "core/memory/find_replace.h"
#include "core/memory/freq_rules.h"
#include "core/memory/grid_words.h"
#include "core/memory/sort_dups.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace jov;

// Registering these types lets the data-driven tests use QList<int> and GridRect as QTest columns
// and read them back with QFETCH; without it the "probe" and "area" columns would not compile.
Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(jov::GridRect)

namespace {

// A bank from "freq/tag/comment" rows for channels 1.. in order; the mode is "1", the tone
// carries the channel index so hidden fields can be followed.
Memory memoryWith(int bank, const QStringList &rows)
{
    // The Document is only a convenient way to reach a bank's channels. Row i goes to channel i +
    // 1, so the first row lands in channel 1 and channel 0 is never filled.
    Document doc;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList p = rows[i].split(u'/');
        Channel &c = doc.channel(i + 1, bank);
        c[FieldFreq] = p.value(0);
        c[FieldTag] = p.value(1);
        c.comment = p.value(2);
        c[FieldMode] = QStringLiteral("1");
        // The tone holds the channel's starting number: the third row gets tone "3". The sort and
        // shift tests read it afterwards to tell where a row's hidden fields ended up.
        c[FieldTone] = QString::number(i + 1);
    }
    // Only the memory is returned, and the Document is thrown away.
    return doc.mem;
}

// Formats a channel as "freq/tag/comment", the same form memoryWith reads, so expected rows can be
// written as plain strings. A channel whose three values are all empty reads "//".
QString rowOf(const Memory &m, int bank, int ch)
{
    // Banks and channels are indexed directly by bank index and channel number, with no conversion
    // to the shown channel numbers.
    const Channel &c = m.banks[size_t(bank)].channels[size_t(ch)];
    return c[FieldFreq] + u'/' + c[FieldTag] + u'/' + c.comment;
}

// Row i is "(100+i).0000/Ti/ci". For n = 100 the last row is "200.0000/T100/c100", so every row is
// distinct and its place can be told from its text.
QStringList full(int n)
{
    QStringList rows;
    for (int i = 1; i <= n; ++i)
        rows << QStringLiteral("%1.0000/T%2/c%2").arg(100 + i).arg(i);
    return rows;
}

// Gives a writable reference, so a test can set a single field without going through Document.
Channel &at(Memory &m, int bank, int ch)
{
    return m.banks[size_t(bank)].channels[size_t(ch)];
}

} // namespace

// Each "_data" slot fills the table rows for the slot of the same name, and QtTest runs that slot
// once per row.
class TestEditOps : public QObject
{
    Q_OBJECT
private slots:
    void lineCommands_data();
    void lineCommands();
    void sort_data();
    void sort();
    void edacsWarning_data();
    void edacsWarning();
    void duplicates();
    void bankEmptyReport();
    void channelTransfer();
    void bankTransfer_data();
    void bankTransfer();
    void managerLists();
    void bankNames_data();
    void bankNames();
    void find();
    void replaceTags();
    void easyFill_data();
    void easyFill();
    void easyFillFields();
    void bandFilter_data();
    void bandFilter();
    void pasteFrequencies();
    void clipRows_data();
    void clipRows();
    void clipboard_data();
    void clipboard();
    void fillCommands();
    void storedWordsAndShift();
};

// The meaning of a and b depends on op. For "insert" they are the first row and the count. For
// "remove" they are the first row and the count. For "clear" they are the first and last row. The
// other ops ignore them.
void TestEditOps::lineCommands_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QList<int>>("probe");
    QTest::addColumn<QStringList>("expected");

    // Rows 5..99 shift down by one and the old row 100 falls off the end, so channel 100 now holds
    // the old row 99 (199.0000). The inserted line reads "Empty" with a blank tag.
    QTest::newRow("insert on row 5 of a full bank loses channel 100")
        << full(100) << "insert" << 5 << 1 << QList<int>{4, 5, 6, 100}
        << QStringList{"104.0000/T4/c4", "Empty/ /", "105.0000/T5/c5", "199.0000/T99/c99"};
    QTest::newRow("insert two lines") << full(4) << "insert" << 2 << 2 << QList<int>{1, 2, 3, 4, 5}
                                      << QStringList{"101.0000/T1/c1", "Empty/ /", "Empty/ /",
                                                     "102.0000/T2/c2", "103.0000/T3/c3"};
    // Removing rows 3 and 4 pulls rows 5..100 up by two. The old row 100 ends on 98, and the two
    // freed rows at the end read "Empty//", with no blank tag as an insert gives.
    QTest::newRow("remove two lines closes the gap")
        << full(100) << "remove" << 3 << 2 << QList<int>{2, 3, 98, 99, 100}
        << QStringList{"102.0000/T2/c2", "105.0000/T5/c5", "200.0000/T100/c100", "Empty//",
                       "Empty//"};
    // A "0000.0000" frequency counts as empty even when a tag and a comment are hidden behind it.
    // Compacting an all-empty bank leaves row 1 as "Empty/ /", dropping that hidden text.
    QTest::newRow("remove all empty lines of an empty bank")
        << QStringList(50, QStringLiteral("0000.0000/hidden/note")) << "compact" << 0 << 0
        << QList<int>{1} << QStringList{"Empty/ /"};
    // The kept channels are 3, 10 and 50 (indexes 2, 9 and 49), and compacting must move them to
    // 1, 2 and 3 in that order.
    QStringList sparse(50, QStringLiteral("0000.0000/hidden/note"));
    sparse[2] = QStringLiteral("146.5200/three/c3");
    sparse[9] = QStringLiteral("147.0000/ten/c10");
    sparse[49] = QStringLiteral("148.0000/fifty/c50");
    QTest::newRow("remove all empty lines: 3, 10, 50 to 1, 2, 3")
        << sparse << "compact" << 0 << 0 << QList<int>{1, 2, 3, 4, 50}
        << QStringList{"146.5200/three/c3", "147.0000/ten/c10", "148.0000/fifty/c50", "Empty/ /",
                       "Empty/ /"};
    // Clearing empties the frequency, the tag and the comment, which gives "//" rather than the
    // "Empty" form.
    QTest::newRow("clear lines empties the comment too")
        << full(4) << "clear" << 2 << 3 << QList<int>{1, 2, 3, 4}
        << QStringList{"101.0000/T1/c1", "//", "//", "104.0000/T4/c4"};
    // The lockout flag itself is set on channel 2 in lineCommands for every row. Only the
    // "lockout" op reacts to it, turning the frequency to "Empty" and keeping the tag and comment.
    QStringList locked = full(3);
    QTest::newRow("clear lockout keeps the other fields")
        << locked << "lockout" << 2 << 0 << QList<int>{1, 2, 3}
        << QStringList{"101.0000/T1/c1", "Empty/T2/c2", "103.0000/T3/c3"};
    // As the expected rows show, blanks around a tag are trimmed before centering, a blank tag
    // becomes empty, and a 16-letter tag comes back cut to 15 letters. "ABC" gains six leading
    // blanks and "A" gains eight.
    QTest::newRow("center tags") << QStringList{"1/ABC/", "1/ABCD/", "1/A/", "1/ ABCDEFGHIJKLMNOP/",
                                                "1/   /", "1/  X  /"}
                                 << "center" << 0 << 0 << QList<int>{1, 2, 3, 4, 5, 6}
                                 << QStringList{"1/      ABC/", "1/      ABCD/",
                                                "1/        A/", "1/ABCDEFGHIJKLMNO/",
                                                "1//",          "1/        X/"};
    // Surrounding blanks are removed from "   ABC ". The 16-character tag with a leading blank
    // comes back unchanged, and a 17-letter tag is cut to 16.
    QTest::newRow("justify left") << QStringList{"1/   ABC /", "1/ ABCDEFGHIJKLMNO/", "1/   /",
                                                 "1/ABCDEFGHIJKLMNOPQ/"}
                                  << "left" << 0 << 0 << QList<int>{1, 2, 3, 4}
                                  << QStringList{"1/ABC/", "1/ ABCDEFGHIJKLMNO/", "1//",
                                                 "1/ABCDEFGHIJKLMNOP/"};
}

void TestEditOps::lineCommands()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, op);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QList<int>, probe);
    QFETCH(QStringList, expected);
    // Using bank 3 leaves banks on both sides (2 and 4) plus banks 0 and Dummy to prove the line
    // commands touch no other bank.
    const int bank = 3;
    Memory m = memoryWith(bank, rows);
    at(m, bank, 2)[FieldLockout] = QStringLiteral("1");
    // A full copy is taken before the op so the other banks can be compared field by field
    // afterwards.
    const Memory before = m;
    // An op string that matches no branch leaves the memory unchanged, and the probe then compares
    // against the untouched rows.
    if (op == QLatin1String("insert"))
        insert_empty_lines(m, bank, a, b);
    else if (op == QLatin1String("remove"))
        remove_lines(m, bank, a, b);
    else if (op == QLatin1String("compact"))
        remove_empty_lines(m, bank);
    else if (op == QLatin1String("clear"))
        clear_lines(m, bank, a, b);
    else if (op == QLatin1String("lockout"))
        clear_lockout_channels(m, bank);
    else if (op == QLatin1String("center"))
        center_tags(m, bank);
    else if (op == QLatin1String("left"))
        justify_tags_left(m, bank);
    QStringList got;
    for (int ch : probe)
        got << rowOf(m, bank, ch);
    QCOMPARE(got, expected);
    // Other banks never change.
    for (int other : {0, 2, 4, DummyBank})
        QVERIFY(m.banks[size_t(other)] == before.banks[size_t(other)]);
}

// first and last are channel numbers within bank 1, and ascending selects the direction.
void TestEditOps::sort_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("expected");

    // The middle row counts as empty. Ascending moves it to the end and writes it as "Empty//",
    // dropping its tag and comment. Channel 4, never filled, also becomes "Empty//".
    const QStringList three{"146.5200/A/ca", "0000.0000/gone/cx", "145.0000/B/cb"};
    QTest::newRow("ascending, empty to the end")
        << three << true << 1 << 100
        << QStringList{"145.0000/B/cb", "146.5200/A/ca", "Empty//", "Empty//"};
    // Descending leaves the empty row in place with its text after the two real frequencies, and
    // the never-filled channel 4 stays "//".
    QTest::newRow("descending keeps the empty channel")
        << three << false << 1 << 100
        << QStringList{"146.5200/A/ca", "145.0000/B/cb", "0000.0000/gone/cx", "//"};
    // The two 146.5200 rows must keep their original order in both directions, which proves the
    // sort is stable.
    const QStringList equal{"146.5200/first/c1", "100.0000/low/c2", "146.5200/second/c3"};
    QTest::newRow("equal frequencies keep their order, ascending")
        << equal << true << 1 << 100
        << QStringList{"100.0000/low/c2", "146.5200/first/c1", "146.5200/second/c3", "Empty//"};
    QTest::newRow("equal frequencies keep their order, descending")
        << equal << false << 1 << 100
        << QStringList{"146.5200/first/c1", "146.5200/second/c3", "100.0000/low/c2", "//"};
    // Reversing full(12) puts 112.0000 on channel 1 and 101.0000 on channel 12. Only indexes 4..9
    // (channels 5..10) are sorted in the expected list. The rows share one width, so sorting the
    // text matches frequency order.
    QStringList ranged = full(12);
    std::reverse(ranged.begin(), ranged.end());
    QStringList expected = ranged.mid(0, 12);
    std::sort(expected.begin() + 4, expected.begin() + 10);
    QTest::newRow("rows 5..10 only") << ranged << true << 5 << 10 << expected;
    // Frequencies of "0" count as empty too. Both become "Empty//" and lose their tags, even
    // though nothing real is left to sort.
    QTest::newRow("an empty range stays empty")
        << QStringList{"0/a/", "0/b/"} << true << 1 << 2 << QStringList{"Empty//", "Empty//"};
}

void TestEditOps::sort()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, ascending);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, expected);
    Memory m = memoryWith(1, rows);
    // Field 0 gets the channel number on every channel. The check after the sort proves that this
    // field stays with its position rather than its row.
    for (int c = 1; c <= 100; ++c)
        at(m, 1, c)[FieldSpare] = QString::number(c); // field 0 never moves
    sort_channels(m, 1, first, last, ascending);
    QStringList got;
    for (int c = 1; c <= expected.size(); ++c)
        got << rowOf(m, 1, c);
    QCOMPARE(got, expected);
    for (int c = 1; c <= 100; ++c)
        QCOMPARE(at(m, 1, c)[FieldSpare], QString::number(c));
    // The hidden fields travel with their channel: the tone was set to the original index.
    if (QTest::currentDataTag() == QByteArray("ascending, empty to the end")) {
        QCOMPARE(at(m, 1, 1)[FieldTone], QStringLiteral("3"));
        QCOMPARE(at(m, 1, 3)[FieldTone], QString());
    }
}

void TestEditOps::edacsWarning_data()
{
    // type is the bank's trunk type code, option6 is passed straight to edacs_sort_warning, and
    // mode is set on the bank's only channel.
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("option6");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("warn");
    // As the rows show, type "6" warns whatever option6 is, type "7" warns only when option6 is
    // false, a mode of "0" suppresses the warning, and type "1" never warns.
    QTest::newRow("EDACS always warns") << "6" << true << "1" << true;
    QTest::newRow("LTR with option6 0") << "7" << false << "1" << true;
    QTest::newRow("LTR with option6 1") << "7" << true << "1" << false;
    QTest::newRow("no FM channel") << "6" << false << "0" << false;
    QTest::newRow("Motorola") << "1" << false << "1" << false;
}

void TestEditOps::edacsWarning()
{
    QFETCH(QString, type);
    QFETCH(bool, option6);
    QFETCH(QString, mode);
    QFETCH(bool, warn);
    // A single channel in bank 2 is enough, since only its mode and the bank's trunk type change
    // per row.
    Memory m = memoryWith(2, {"851.0125/a/"});
    at(m, 2, 1)[FieldMode] = mode;
    m.banks[2].trunkType = type;
    QCOMPARE(edacs_sort_warning(m, 2, option6), warn);
}

void TestEditOps::duplicates()
{
    Memory m = memoryWith(1, {"1.0000/a/", "2.0000/b/", "146.5200/c/", "0000.0000/d/",
                              "0000.0000/e/", "3.0000/f/", "146.5200/g/", "146.5200/h/"});
    // This copy sits in bank 0, so only the all-banks search may pair it with bank 1.
    at(m, 0, 50)[FieldFreq] = QStringLiteral("146.5200");
    // Bank 9 channel 100 is reported as channel 1000 and pairs with 106 (3.0000) only in the
    // all-banks search.
    at(m, 9, 100)[FieldFreq] = QStringLiteral("3.0000");
    at(m, DummyBank, 1)[FieldFreq] = QStringLiteral("146.5200"); // the Dummy bank is not searched
    // "146.52" is not paired with "146.5200" because frequencies are compared as text, not as
    // numbers.
    at(m, 1, 20)[FieldFreq] = QStringLiteral("146.52");          // textual comparison

    QStringList lines;
    // Pairs are reported by channel number, bank index × 100 + channel: bank 1 channel 3 is 103.
    // The two "0000.0000" channels (104, 105) count as empty and are never paired.
    for (const DuplicatePair &p : find_duplicates_in_bank(m, 1))
        lines << p.line();
    QCOMPARE(lines, (QStringList{"Duplicate Channel Found: 103 and 107 / Frequency: 146.5200",
                                 "Duplicate Channel Found: 103 and 108 / Frequency: 146.5200",
                                 "Duplicate Channel Found: 107 and 108 / Frequency: 146.5200"}));
    lines.clear();
    for (const DuplicatePair &p : find_duplicates_all_banks(m))
        lines << p.line();
    // The all-banks list is ordered by the first channel number and then the second, so the bank 0
    // entry (50) leads and 106–1000 falls between 103–108 and 107–108.
    QCOMPARE(lines, (QStringList{"Duplicate Channel Found: 50 and 103 / Frequency: 146.5200",
                                 "Duplicate Channel Found: 50 and 107 / Frequency: 146.5200",
                                 "Duplicate Channel Found: 50 and 108 / Frequency: 146.5200",
                                 "Duplicate Channel Found: 103 and 107 / Frequency: 146.5200",
                                 "Duplicate Channel Found: 103 and 108 / Frequency: 146.5200",
                                 "Duplicate Channel Found: 106 and 1000 / Frequency: 3.0000",
                                 "Duplicate Channel Found: 107 and 108 / Frequency: 146.5200"}));

    // Two channels are emptied, 107 and 108, the later copies of 103. Their frequency becomes
    // "Empty" but their tags stay, while the first occurrence is kept.
    QCOMPARE(remove_duplicates(m, 1), 2);
    QCOMPARE(rowOf(m, 1, 3), QStringLiteral("146.5200/c/"));
    QCOMPARE(rowOf(m, 1, 7), QStringLiteral("Empty/g/"));
    QCOMPARE(rowOf(m, 1, 8), QStringLiteral("Empty/h/"));
    QCOMPARE(at(m, 0, 50)[FieldFreq], QStringLiteral("146.5200")); // other banks untouched
    QVERIFY(find_duplicates_in_bank(m, 1).isEmpty());

    // Every line ends in CR LF, including the last. A path inside a missing folder makes
    // write_text_lines return false and fill the error text.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dupl.txt"));
    QVERIFY(write_text_lines(path, {QStringLiteral("a"), QStringLiteral("b")}));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("a\r\nb\r\n"));
    QString error;
    QVERIFY(!write_text_lines(dir.filePath(QStringLiteral("missing/dupl.txt")), {}, &error));
    QVERIFY(!error.isEmpty());
}

void TestEditOps::bankEmptyReport()
{
    Memory m = memoryWith(0, {"146.5200/a/"});
    // A non-empty value on the Dummy bank keeps "Bank Dummy" out of the report. Bank 0 has a
    // channel, so the report lists only Bank 2..10, that is indexes 1..9 shown one higher.
    at(m, DummyBank, 100)[FieldFreq] = QStringLiteral("1.0");
    QString expected = QStringLiteral("Bank Empty Status:\n\n");
    for (int b = 2; b <= 10; ++b)
        expected += QStringLiteral("Bank %1: Empty\n").arg(b);
    QCOMPARE(bank_empty_report(m), expected);
    at(m, DummyBank, 100)[FieldFreq] = QStringLiteral("Empty");
    QVERIFY(bank_empty_report(m).endsWith(QLatin1String("Bank 10: Empty\nBank Dummy: Empty\n")));
}

void TestEditOps::channelTransfer()
{
    Memory m = memoryWith(0, full(10));
    // Every field from FieldFreq up gets a distinct value. FieldSpare is set separately because it
    // lies below that range.
    for (int f = FieldFreq; f < ChannelFieldCount; ++f) {
        at(m, 0, 3)[f] = QStringLiteral("three%1").arg(f);
        at(m, 0, 7)[f] = QStringLiteral("seven%1").arg(f);
    }
    at(m, 0, 3)[FieldSpare] = QStringLiteral("s3");
    at(m, 0, 7)[FieldSpare] = QStringLiteral("s7");
    const Memory before = m;

    // Swapping exchanges every field from FieldFreq up and the comment, while FieldSpare stays
    // with its position: channel 3 keeps "s3".
    QVERIFY(transfer_channel(m, TransferOp::Swap, 0, 3, 0, 7));
    for (int f = FieldFreq; f < ChannelFieldCount; ++f) {
        QCOMPARE(at(m, 0, 3)[f], QStringLiteral("seven%1").arg(f));
        QCOMPARE(at(m, 0, 7)[f], QStringLiteral("three%1").arg(f));
    }
    QCOMPARE(at(m, 0, 3).comment, QStringLiteral("c7")); // the comment travels with its channel
    QCOMPARE(at(m, 0, 7).comment, QStringLiteral("c3"));
    QCOMPARE(at(m, 0, 3)[FieldSpare], QStringLiteral("s3"));

    m = before;
    // A move fills Dummy channel 100 with the row and leaves the source channel empty, so it reads
    // "//".
    QVERIFY(transfer_channel(m, TransferOp::Move, 0, 3, DummyBank, 100));
    QCOMPARE(rowOf(m, DummyBank, 100), QStringLiteral("three1/three2/c3"));
    QCOMPARE(rowOf(m, 0, 3), QStringLiteral("//"));
    m = before;
    // A copy fills the target and leaves the source as it was.
    QVERIFY(transfer_channel(m, TransferOp::Copy, 0, 3, 9, 1));
    QCOMPARE(rowOf(m, 9, 1), QStringLiteral("three1/three2/c3"));
    QCOMPARE(rowOf(m, 0, 3), rowOf(before, 0, 3));

    m = before;
    // Each of these is refused and returns false: the same channel as source and target, channel 0
    // as a source, and bank 11, which lies past the Dummy bank. Memory must stay exactly as
    // before.
    QVERIFY(!transfer_channel(m, TransferOp::Move, 0, 3, 0, 3));
    QVERIFY(!transfer_channel(m, TransferOp::Copy, 0, 0, 0, 3));
    QVERIFY(!transfer_channel(m, TransferOp::Copy, 11, 1, 0, 3));
    QVERIFY(m == before);
}

void TestEditOps::bankTransfer_data()
{
    // op is stored as int because the column cannot hold TransferOp directly, and kinds is a bit
    // mask of BankKind values.
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<bool>("includeName");
    QTest::newRow("copy channels") << int(TransferOp::Copy) << int(BankKindChannels) << false;
    QTest::newRow("move talkgroups only")
        << int(TransferOp::Move) << int(BankKindTalkgroups) << false;
    QTest::newRow("move trunk with name") << int(TransferOp::Move) << int(BankKindTrunk) << true;
    QTest::newRow("move all with name") << int(TransferOp::Move) << BankKindAll << true;
    QTest::newRow("swap all with name") << int(TransferOp::Swap) << BankKindAll << true;
    QTest::newRow("swap channels and talkgroups")
        << int(TransferOp::Swap) << (BankKindChannels | BankKindTalkgroups) << false;
}

void TestEditOps::bankTransfer()
{
    QFETCH(int, op);
    QFETCH(int, kinds);
    QFETCH(bool, includeName);
    Document doc;
    // k is the bank's shown number. Each channel's frequency is "k.c", so channel 50 of the bank
    // shown as 2 holds "2.50" and any copy can be traced to its source.
    auto fillBank = [&](int b, const QString &k) {
        Bank &bk = doc.bank(b);
        bk.name = QStringLiteral("name ") + k;
        for (int c = 0; c <= 100; ++c) {
            bk.channels[size_t(c)][FieldFreq] = QStringLiteral("%1.%2").arg(k).arg(c);
            bk.channels[size_t(c)][FieldSpare] = k;
            bk.channels[size_t(c)].comment = k + QString::number(c);
        }
        bk.talkgroups[5] = {k, k, QStringLiteral("1"), QStringLiteral("0"), QString()};
        bk.scanlistTags[2] = QStringLiteral("list ") + k;
        bk.scanlistTags[10] = QStringLiteral("Dummy");
        // The two banks get different trunk types ("4" and "6") so that a swap can be told apart
        // from a copy.
        bk.trunkType = k == QLatin1String("2") ? QStringLiteral("4") : QStringLiteral("6");
        bk.trunkSettings[0] = QStringLiteral("cc ") + k;
        bk.trunkParams[7][2] = QStringLiteral("p ") + k;
    };
    fillBank(1, QStringLiteral("2"));
    fillBank(4, QStringLiteral("5"));
    // s0 and t0 point into this saved copy and keep the original source and target while doc
    // changes.
    const Memory before = doc.mem;
    const Bank &s0 = before.banks[1];
    const Bank &t0 = before.banks[4];

    // Every row transfers from bank index 1 to bank index 4.
    QVERIFY(transfer_bank(doc.mem, TransferOp(op), kinds, 1, 4, includeName));
    const Bank &s = doc.bank(1);
    const Bank &t = doc.bank(4);
    const auto o = TransferOp(op);

    // Expected target and source of one kind: copied/moved/swapped or untouched.
    auto check = [&](bool ticked, auto get, auto emptied) {
        if (!ticked) {
            QVERIFY(get(s) == get(s0));
            QVERIFY(get(t) == get(t0));
            return;
        }
        QVERIFY(get(t) == get(s0));
        if (o == TransferOp::Swap)
            QVERIFY(get(s) == get(t0));
        else if (o == TransferOp::Move)
            QVERIFY(get(s) == emptied);
        else
            QVERIFY(get(s) == get(s0));
    };
    // The bank name follows only when channels are ticked and includeName is set.
    const bool ch = kinds & BankKindChannels;
    check(
        ch, [](const Bank &b) { return b.channels[50][FieldFreq]; }, QString());
    check(
        ch, [](const Bank &b) { return b.channels[50].comment; }, QString());
    check(
        ch && includeName, [](const Bank &b) { return b.name; }, QString());
    check(
        kinds & BankKindTalkgroups, [](const Bank &b) { return b.talkgroups[5]; },
        TalkgroupEntry{});
    check(
        kinds & BankKindTalkgroups, [](const Bank &b) { return b.scanlistTags[2]; }, QString());
    // A move resets the source's trunk type to "0" rather than to an empty string.
    check(
        kinds & BankKindTrunk, [](const Bank &b) { return b.trunkType; }, QStringLiteral("0"));
    check(
        kinds & BankKindTrunk, [](const Bank &b) { return b.trunkSettings[0]; }, QString());
    check(
        kinds & BankKindTrunk, [](const Bank &b) { return b.trunkParams[7][2]; }, QString());
    // Never moved: field 0, channel 0, the "Dummy" list tag; other banks.
    QCOMPARE(s.channels[50][FieldSpare], QStringLiteral("2"));
    // Channel 0, FieldSpare and the "Dummy" scan list tag stay in place for every op, and bank 0
    // is never touched.
    QCOMPARE(t.channels[0][FieldFreq], QStringLiteral("5.0"));
    QCOMPARE(s.scanlistTags[10], QStringLiteral("Dummy"));
    QVERIFY(doc.bank(0) == before.banks[0]);

    Memory same = before;
    // A transfer from a bank to itself is refused and returns false, with memory unchanged.
    QVERIFY(!transfer_bank(same, TransferOp::Swap, BankKindAll, 3, 3, true));
    QVERIFY(same == before);
}

void TestEditOps::managerLists()
{
    Memory m = memoryWith(1, {"146.5200/FIRE/", "0000.0000/hidden/"});
    m.banks[1].name = QStringLiteral("Fire");
    // A single-bank list has 100 items numbered bank × 100 + channel, and a channel whose
    // frequency counts as empty shows as "Empty".
    const QStringList one = channel_list_items(m, 1, false);
    QCOMPARE(one.size(), 100);
    QCOMPARE(one[0], QStringLiteral("101 : 146.5200 - FIRE"));
    QCOMPARE(one[1], QStringLiteral("102 : Empty"));
    // The all-banks list has 1100 items, 100 for each bank including Dummy, and each is prefixed
    // with its bank.
    const QStringList all = channel_list_items(m, 1, true);
    QCOMPARE(all.size(), 1100);
    QCOMPARE(all[100], QStringLiteral("Bank 2 - 101 : 146.5200 - FIRE"));
    QCOMPARE(all[1099], QStringLiteral("Dummy - 1100 : Empty"));
    int b = -1, c = -1;
    // Position 1099 of the all-banks list maps back to the Dummy bank, channel 100.
    channel_of_list_position(1099, 1, true, &b, &c);
    QCOMPARE(std::pair(b, c), std::pair(DummyBank, 100));
    // In a single-bank list, position 4 of bank 7 is channel 5, one higher than the zero-based
    // position.
    channel_of_list_position(4, 7, false, &b, &c);
    QCOMPARE(std::pair(b, c), std::pair(7, 5));

    // An empty bank is shown with its default label and "EMPTY". A named bank with a channel shows
    // its name followed by one blank.
    const QStringList banks = bank_list_items(m);
    QCOMPARE(banks.size(), 11);
    QCOMPARE(banks[0], QStringLiteral("1: Bank: 1  -  EMPTY"));
    QCOMPARE(banks[1], QStringLiteral("2: Fire "));
    QCOMPARE(banks[10], QStringLiteral("Dummy: Dummy  -  EMPTY"));
}

void TestEditOps::bankNames_data()
{
    // box is the typed text, and the other columns are the results of left_bank_name,
    // center_bank_name and stored_bank_name.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("center");
    QTest::addColumn<QString>("stored");
    // Centering pads the trimmed name with (16 − length) / 2 blanks, rounded down. "Bank 3" has 6
    // characters and gets 5 blanks, "Air" gets 6, and the 9-character row gets 3.
    QTest::newRow("Bank 3") << "Bank 3"
                            << "Bank 3"
                            << "     Bank 3"
                            << "Bank 3";
    QTest::newRow("blanks") << "  Air  "
                            << "Air"
                            << "      Air"
                            << "  Air  ";
    // The stored form of an empty name is a single blank, while left and center stay empty.
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << " ";
    // All three forms are cut to 16 characters, so centering adds nothing.
    QTest::newRow("16 characters") << "ABCDEFGHIJKLMNOPQ"
                                   << "ABCDEFGHIJKLMNOP"
                                   << "ABCDEFGHIJKLMNOP"
                                   << "ABCDEFGHIJKLMNOP";
    // Only the stored form is cleaned. The comma and the quote become "_", and the braces and the
    // tilde are removed, giving "a_b_cd".
    QTest::newRow("cleaned") << "a,b\"c{d}~"
                             << "a,b\"c{d}~"
                             << "   a,b\"c{d}~"
                             << "a_b_cd";
}

void TestEditOps::bankNames()
{
    QFETCH(QString, box);
    QFETCH(QString, left);
    QFETCH(QString, center);
    QFETCH(QString, stored);
    QCOMPARE(left_bank_name(box), left);
    QCOMPARE(center_bank_name(box), center);
    QCOMPARE(stored_bank_name(box), stored);
}

void TestEditOps::find()
{
    Memory m = memoryWith(4, {"146.5200/Fire Dept/", "0000.0000/fire hidden/", "155.5050/EMS/"});
    at(m, 6, 100)[FieldFreq] = QStringLiteral("146.5200");
    at(m, DummyBank, 1)[FieldFreq] = QStringLiteral("146.5200");

    // The search is a text match, so "146.52" finds "146.5200" on channel 401. Each next search
    // starts from the previous hit's position.
    FindQuery q{QStringLiteral("146.52"), false, true, 4};
    FindHit h = find_next(m, q, 0);
    QCOMPARE(h.channelNumber(), 401);
    h = find_next(m, q, h.position);
    QCOMPARE(std::pair(h.bank, h.channel), std::pair(6, 100));
    QCOMPARE(h.channelNumber(), 700);
    // A position of 0 means no further hit. The Dummy bank's match is never reached, and searching
    // from 0 again starts over at 401.
    h = find_next(m, q, h.position); // the Dummy bank is outside "All Banks": back to the start
    QCOMPARE(h.position, 0);
    QCOMPARE(find_next(m, q, 0).channelNumber(), 401);

    q = FindQuery{QStringLiteral("FIRE"), true, false, 4};
    h = find_next(m, q, 0);
    QCOMPARE(h.channelNumber(), 401);                  // tags ignore case
    // The "fire" tag on the "0000.0000" channel is skipped because that channel counts as empty.
    QCOMPARE(find_next(m, q, h.position).position, 0); // the empty channel is not reported
    q.comments = false;
    QCOMPARE(find_next(m, q, 0).position, 0); // frequencies are case-sensitive text
    // With the bank set to DummyBank, the search covers that bank and finds channel 1001.
    q = FindQuery{QStringLiteral("146"), false, false, DummyBank};
    QCOMPARE(find_next(m, q, 0).channelNumber(), 1001);
    // Empty search text finds nothing and returns position 0.
    q.text.clear();
    QCOMPARE(find_next(m, q, 0).position, 0);
}

void TestEditOps::replaceTags()
{
    Memory m = memoryWith(0, {"1/FIRE 1/", "1/fire 2/", "1//", "1/EMS FIRE FIRE/"});
    at(m, 9, 7)[FieldTag] = QStringLiteral("FIRE 9");
    at(m, DummyBank, 7)[FieldTag] = QStringLiteral("FIRE D");
    const QString with = QStringLiteral("Fire Dept North Side");

    // Matching is case-sensitive, so "fire 2" is left alone. Only bank 0 is searched, and an empty
    // tag gives no entry. A replaced tag is cut to 16 characters: "Fire Dept North Side" becomes
    // "Fire Dept North ".
    QList<TagReplacement> r = tag_replacements(m, QStringLiteral("FIRE"), with, false, 0);
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[0].tag, QStringLiteral("Fire Dept North "));
    QCOMPARE(r[1].tag, QStringLiteral("EMS Fire Dept No"));
    // Nothing changes until the replacements are applied, and they touch only the listed channels.
    apply_tag_replacements(m, r);
    QCOMPARE(at(m, 0, 1)[FieldTag], QStringLiteral("Fire Dept North "));
    QCOMPARE(at(m, 0, 2)[FieldTag], QStringLiteral("fire 2"));
    QCOMPARE(at(m, 9, 7)[FieldTag], QStringLiteral("FIRE 9"));

    // After the first pass bank 0 no longer holds "FIRE" in capitals, so only bank 9 matches
    // across the banks, and Dummy is never searched.
    r = tag_replacements(m, QStringLiteral("FIRE"), QStringLiteral("F"), true, 0);
    QCOMPARE(r.size(), 1); // bank 10 only; the Dummy bank is not part of "All Banks"
    QCOMPARE(std::pair(r[0].bank, r[0].tag), std::pair(9, QStringLiteral("F 9")));
    QVERIFY(tag_replacements(m, QString(), QStringLiteral("x"), true, 0).isEmpty());
}

void TestEditOps::easyFill_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("step");
    // from and to are channel numbers from 1 to 1100, and start is in MHz and step in kHz.
    QTest::addColumn<QStringList>("expected"); // channel numbers from..., after check_table
    // 12.5 kHz adds 0.0125 MHz per channel: 406.0000, 406.0125 and so on.
    QTest::newRow("12.5 kHz") << 1 << 5 << "406.0000"
                              << "12.5"
                              << QStringList{"406.0000", "406.0125", "406.0250", "406.0375",
                                             "406.0500"};
    // Swapped ends fill the same channels in ascending order, and "146.00" is padded to four
    // decimals by the check.
    QTest::newRow("from and to swapped")
        << 3 << 1 << "146.00"
        << "100" << QStringList{"146.0000", "146.1000", "146.2000"};
    QTest::newRow("6.25 kHz") << 1 << 3 << "453.0000"
                              << "6.25" << QStringList{"453.0000", "453.0062", "453.0125"};
    // A 1 kHz step is raised to 5 kHz, giving 146.0050 for the second channel.
    QTest::newRow("step clamped to 5 kHz") << 1 << 2 << "146.0000"
                                           << "1" << QStringList{"146.0000", "146.0050"};
    // The range stops at channel 1100, so only 1099 and 1100 are filled.
    QTest::newRow("into the Dummy bank") << 1099 << 1200 << "146.0000"
                                         << "25" << QStringList{"146.0000", "146.0250"};
}

void TestEditOps::easyFill()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, start);
    QFETCH(QString, step);
    QFETCH(QStringList, expected);
    Document doc;
    EasyFill f;
    f.from = from;
    f.to = to;
    f.setFreq = true;
    f.start = start;
    f.step = step;
    easy_fill(doc.mem, f);
    // check_table turns the five-decimal written form into the four-decimal shown form, and fills
    // untouched channels with "0000.0000".
    check_table(doc, CheckOptions{});
    const int first = qMin(from, to);
    QStringList got;
    for (int i = 0; i < expected.size(); ++i)
        got << doc.cell(FieldFreq, channel_of_number(first + i), bank_of_number(first + i));
    QCOMPARE(got, expected);
    const int next = first + int(expected.size());
    // The channel just past the range must stay unfilled, unless the range already ends at 1100.
    if (next <= 1100)
        QCOMPARE(doc.cell(FieldFreq, channel_of_number(next), bank_of_number(next)),
                 QStringLiteral("0000.0000"));
    // The written form before the check: five decimals; 8.33 kHz is 25/3 kHz.
    QCOMPARE(easy_fill_freq(QStringLiteral("118.0000"), QStringLiteral("8.33"), 1),
             QStringLiteral("0118.00833"));
    // With 8.33 taken as 25/3 kHz, channel index 3 gives exactly 25 kHz (118.02500) instead of
    // 24.99.
    QCOMPARE(easy_fill_freq(QStringLiteral("118.0000"), QStringLiteral("8.33"), 3),
             QStringLiteral("0118.02500"));
}

void TestEditOps::easyFillFields()
{
    Document doc;
    EasyFill f;
    // Channels 99..102 cross a bank boundary: bank 0 channels 99 and 100, then bank 1 channels 1
    // and 2.
    f.from = 99;
    f.to = 102;
    f.setTag = true;
    f.tag = QStringLiteral("CH09");
    // In series mode a trailing number counts up without its leading zero, so "CH09" gives CH9,
    // CH10, CH11, CH12.
    f.series = true;
    f.setTrunk = true;
    f.trunkOn = true;
    f.setDelay = true;
    f.setRecord = true;
    f.recordOn = true;
    easy_fill(doc.mem, f);
    const QList<QPair<int, int>> targets{{0, 99}, {0, 100}, {1, 1}, {1, 2}};
    QStringList tags;
    for (auto [b, c] : targets) {
        const Channel &ch = doc.channel(c, b);
        tags << ch[FieldTag];
        QCOMPARE(ch[FieldTrunk], QStringLiteral("1"));
        // Ticking the delay without any value writes "0".
        QCOMPARE(ch[FieldDelay], QStringLiteral("0"));
        QCOMPARE(ch[FieldTone], QStringLiteral("1")); // "Record" lives in the tone field
        QCOMPARE(ch[FieldLockout], QString());        // not ticked: untouched
        QCOMPARE(ch[FieldFreq], QString());
    }
    QCOMPARE(tags, (QStringList{"CH9", "CH10", "CH11", "CH12"}));
    // Channel 98, before the range, stays untouched.
    QCOMPARE(doc.channel(98, 0)[FieldTag], QString());

    f.tag = QStringLiteral("Fire Dept North Side"); // no trailing digit: the text itself, cut
    easy_fill(doc.mem, f);
    // With no trailing digit every channel gets the text itself, cut to 16 characters.
    QCOMPARE(doc.channel(2, 1)[FieldTag], QStringLiteral("Fire Dept North "));
}

void TestEditOps::bandFilter_data()
{
    // model is passed straight to band_filter_freq and selects which gaps apply. For example, 220
    // is kept under 0 but rejected under 1.
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("kept") << 0 << "154.43"
                          << "154.4300";
    QTest::newRow("two digit MHz") << 0 << "54.1"
                                   << "54.1000";
    QTest::newRow("four digit MHz") << 0 << "1296.0125"
                                    << "1296.0125";
    // A frequency in a gap of the chosen model comes back as "00.0000". Accepted values get four
    // decimals.
    QTest::newRow("433: 200 in a gap") << 0 << "200.0"
                                       << "00.0000";
    QTest::newRow("433: 220 kept") << 0 << "220.0"
                                   << "220.0000";
    QTest::newRow("528: 220 in a gap") << 1 << "220.0"
                                       << "00.0000";
    QTest::newRow("433: 27 in a gap") << 0 << "27.0"
                                      << "00.0000";
    QTest::newRow("2051: 27 kept") << 2 << "27.0"
                                   << "27.0000";
    QTest::newRow("above 1300") << 0 << "1301"
                                << "00.0000";
    // Empty text stays empty instead of becoming "00.0000".
    QTest::newRow("empty") << 0 << ""
                           << "";
}

void TestEditOps::bandFilter()
{
    QFETCH(int, model);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(band_filter_freq(text, model), expected);
}

void TestEditOps::pasteFrequencies()
{
    // Values are formatted to four decimals, and here the expected list holds only the first two
    // values of the text.
    QCOMPARE(paste_frequency_values(QStringLiteral("Fire 154.430, 155.505 and 156.7 MHz"), 0),
             (QStringList{"154.4300", "155.5050"}));
    // Duplicates by value (first wins), values of 25 MHz and less, gaps, tokens without a point.
    QCOMPARE(paste_frequency_values(QStringLiteral("146.52\t146.520\r\n24.5;200.1 146 "
                                                   "453.0125/88.5\xe9 851.0125"),
                                    0),
             (QStringList{"146.5200", "453.0125", "851.0125"}));
    // Every kind of line end separates values.
    QCOMPARE(paste_frequency_values(QStringLiteral("146.52\n147.33\r148.44\r\n149.55\n"), 0),
             (QStringList{"146.5200", "147.3300", "148.4400", "149.5500"}));

    // paste_frequencies writes only column 1, one value per row from the given row on, and returns
    // the last row written.
    BankWords w;
    w.at(98, grid_column_of(FieldTag)) = QStringLiteral("keep");
    // Starting at row 98, three values fit in rows 98..100, so the fourth is dropped and 100 is
    // returned.
    QCOMPARE(paste_frequencies(w, 98, {"1.0", "2.0", "3.0", "4.0"}), 100);
    QCOMPARE(w.at(98, 1), QStringLiteral("1.0"));
    QCOMPARE(w.at(100, 1), QStringLiteral("3.0"));
    QCOMPARE(w.at(98, grid_column_of(FieldTag)), QStringLiteral("keep"));
}

void TestEditOps::clipRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    // CR, LF and CR LF each end one row. A single final line end starts no new row, and empty text
    // gives no rows at all.
    QTest::newRow("CR") << "a\rb" << QStringList{"a", "b"};
    QTest::newRow("LF") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("mixed") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("LF CR is two line ends") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("empty rows inside are kept") << "a\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("a final line end starts no row") << "a\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("final CR") << "a\r" << QStringList{"a"};
    QTest::newRow("only a line end") << "\n" << QStringList{""};
    QTest::newRow("two final line ends") << "a\r\n\r\n" << QStringList{"a", ""};
    QTest::newRow("tabs are no line ends") << "a\tb" << QStringList{"a\tb"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestEditOps::clipRows()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QCOMPARE(clip_rows(text), rows);
}

void TestEditOps::clipboard_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    // area is the rectangle written, given as top, left, bottom, right.
    QTest::addColumn<QStringList>("cells"); // "row,col=text" of every cell written
    QTest::addColumn<GridRect>("area");
    // Rows past 100 are dropped, so the third clipboard row never lands.
    QTest::newRow("2x3 at row 99 fills rows 99..100 only")
        << 99 << 1 << "a\tb\tc\rd\te\tf\rg\th\ti"
        << QStringList{"99,1=a", "99,2=b", "99,3=c", "100,1=d", "100,2=e", "100,3=f"}
        << GridRect{99, 1, 100, 3};
    // Columns past 6 are dropped, so "z" and "w" vanish, and the CR LF ending adds no empty row.
    QTest::newRow("spreadsheet text, CR LF, clipped at column 6")
        << 1 << 5 << "x\ty\tz\r\nu\tv\tw\r\n"
        << QStringList{"1,5=x", "1,6=y", "2,5=u", "2,6=v"} << GridRect{1, 5, 2, 6};
    // Characters above code 126 are removed from a cell rather than replaced.
    QTest::newRow("characters above 126 removed")
        << 3 << 2 << QString::fromUtf8("caf\u00e9\t1") << QStringList{"3,2=caf", "3,3=1"}
        << GridRect{3, 2, 3, 3};
    QTest::newRow("LF rows from a Linux program")
        << 1 << 1 << "146.52\n147.33\n148.44"
        << QStringList{"1,1=146.52", "2,1=147.33", "3,1=148.44"} << GridRect{1, 1, 3, 1};
    QTest::newRow("tab rows ending in LF")
        << 1 << 4 << "Off\tAlpha\n\tBravo\n"
        << QStringList{"1,4=Off", "1,5=Alpha", "2,4=", "2,5=Bravo"} << GridRect{1, 4, 2, 5};
    // Empty cells still overwrite, which turns "old" into an empty string.
    QTest::newRow("empty cells are written")
        << 4 << 1 << "\t\tq" << QStringList{"4,1=", "4,2=", "4,3=q"} << GridRect{4, 1, 4, 3};
}

void TestEditOps::clipboard()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QStringList, cells);
    QFETCH(GridRect, area);
    BankWords w;
    // Filling rows 1..100 and columns 1..6 with "old" makes any cell the paste writes stand out.
    for (int r = 1; r <= 100; ++r)
        for (int c = 1; c <= 6; ++c)
            w.at(r, c) = QStringLiteral("old");
    BankWords expected = w;
    // Each "row,col=text" entry is split at the first '=' and the comma, and then written into the
    // expected grid.
    for (const QString &cell : cells) {
        const int eq = int(cell.indexOf(u'='));
        const QStringList rc = cell.left(eq).split(u',');
        expected.at(rc[0].toInt(), rc[1].toInt()) = cell.mid(eq + 1);
    }
    QCOMPARE(paste_clip(w, row, col, text), area);
    QVERIFY(w == expected);
    // What a copy of the area gives pastes back unchanged.
    BankWords again = expected;
    // Pasting the copied text at 1,1 and copying the same-sized area again must give the same
    // text, so copy and paste agree on separators.
    paste_clip(again, 1, 1, clip_text(expected, area));
    QCOMPARE(
        clip_text(again, GridRect{1, 1, 1 + area.bottom - area.top, 1 + area.right - area.left}),
        clip_text(expected, area));
}

void TestEditOps::fillCommands()
{
    const int tag = grid_column_of(FieldTag);
    BankWords w;
    w.at(2, 1) = QStringLiteral("146.5200");
    w.at(2, 2) = QStringLiteral("On");
    w.at(4, 3) = QStringLiteral("stays");
    // fill_down copies the rectangle's top row into the rows below it, within the rectangle's
    // columns. Column 3 and row 1 lie outside it and stay as they were.
    fill_down(w, GridRect{2, 1, 4, 2});
    QCOMPARE(w.at(4, 1), QStringLiteral("146.5200"));
    QCOMPARE(w.at(3, 2), QStringLiteral("On"));
    QCOMPARE(w.at(4, 3), QStringLiteral("stays"));
    QCOMPARE(w.at(1, 1), QString());

    // fill_series counts up the trailing number of the first cell and keeps its width, so "CH09"
    // gives "CH10". Trailing blanks are dropped after the first row, and only the last six digits
    // count. A tag with no digits leaves the rows below empty.
    struct Case
    {
        const char *first;
        QStringList expected;
    } cases[] = {
        {"CH1", {"CH1", "CH2", "CH3", "CH4"}},
        {"CH09", {"CH09", "CH10", "CH11", "CH12"}},
        {"CH099  ", {"CH099  ", "CH100", "CH101", "CH102"}},
        {"A1234567", {"A1234567", "A1234568", "A1234569", "A1234570"}}, // last six digits only
        {"Fire", {"Fire", "", "", ""}},
    };
    for (const Case &c : cases) {
        BankWords s;
        s.at(10, tag) = QLatin1String(c.first);
        fill_series(s, GridRect{10, tag, 13, tag});
        QStringList got;
        for (int r = 10; r <= 13; ++r)
            got << s.at(r, tag);
        QCOMPARE(got, c.expected);
    }
    BankWords s;
    s.at(1, 1) = QStringLiteral("CH1");
    // fill_series refuses, returning false, any column other than Tag and any rectangle wider than
    // one column.
    QVERIFY(!fill_series(s, GridRect{1, 1, 3, 1}));         // not the Tag column
    QVERIFY(!fill_series(s, GridRect{1, tag - 1, 3, tag})); // more than one column
}

void TestEditOps::storedWordsAndShift()
{
    const int bank = 2;
    Memory m = memoryWith(bank, {"146.5200/A/ca", "0000.0000//", "147.0000/B/cb"});
    at(m, bank, 1)[FieldTrunk] = QStringLiteral("1");
    at(m, bank, 3)[FieldTrunk] = QStringLiteral("0");
    // check_table turns the stored codes into the shown form before bank_words reads them, which
    // is why trunk "1" shows as "On" and the empty channel's frequency shows as an empty word.
    check_table(m, CheckOptions{});
    const BankWords words = bank_words(m, bank);
    QCOMPARE(words.at(1, grid_column_of(FieldTrunk)), QStringLiteral("On"));
    QCOMPARE(words.at(2, 1), QString());

    // A paste into an empty row: words become codes, the frequency its stored form.
    BankWords after = words;
    // The paste changes only the words, and store_changed_words then writes each changed cell back
    // as its code: "On" becomes trunk "1" and 146.52 becomes 146.5200 after the check.
    paste_clip(after, 2, 1, QStringLiteral("146.52\tOn"));
    Memory pasted = m;
    QVERIFY(store_changed_words(pasted, bank, words, after, 0));
    check_table(pasted, CheckOptions{});
    QCOMPARE(at(pasted, bank, 2)[FieldFreq], QStringLiteral("146.5200"));
    QCOMPARE(at(pasted, bank, 2)[FieldTrunk], QStringLiteral("1"));
    // Passing identical old and new words stores nothing and returns false.
    QVERIFY(!store_changed_words(pasted, bank, words, words, 0));

    // Shift down: the shown cells and the comment move, hidden fields stay with the row.
    Memory shifted = m;
    // Shifting row 1 down moves its shown cells and comment to row 2, while the tone stays with
    // the row, so channel 2 keeps tone "2". Row 1 is left empty.
    QVERIFY(shift_channel(shifted, bank, words, 1, true, 0));
    check_table(shifted, CheckOptions{});
    QCOMPARE(rowOf(shifted, bank, 2), QStringLiteral("146.5200/A/ca"));
    QCOMPARE(at(shifted, bank, 2)[FieldTrunk], QStringLiteral("1"));
    QCOMPARE(at(shifted, bank, 2)[FieldTone], QStringLiteral("2"));
    QCOMPARE(at(shifted, bank, 1)[FieldFreq], QStringLiteral("0000.0000"));
    QCOMPARE(at(shifted, bank, 1).comment, QString());
    Memory edge = m;
    // Shifting row 1 up or row 100 down is refused and leaves memory unchanged.
    QVERIFY(!shift_channel(edge, bank, words, 1, false, 0));
    QVERIFY(!shift_channel(edge, bank, words, 100, true, 0));
    QVERIFY(edge == m);

    // Clear Current Bank: the bank's channels, name, trunk data and talkgroups; the search ranges
    // belong to the scanner and stay.
    m.searchRanges[3][0] = QStringLiteral("25");
    m.banks[bank].name = QStringLiteral("Fire");
    m.banks[bank].trunkType = QStringLiteral("2");
    m.banks[bank].talkgroups[4][TgId] = QStringLiteral("1001");
    m.banks[bank + 1].talkgroups[4][TgId] = QStringLiteral("1002");
    // The cleared channels read "Empty" with a blank tag and a blank comment. The name returns to
    // "Bank " plus the shown number (index 2 gives "Bank 3"), and the trunk type returns to "0".
    clear_bank(m, bank);
    QCOMPARE(rowOf(m, bank, 1), QStringLiteral("Empty/ / "));
    QCOMPARE(at(m, bank, 1)[FieldSpare], QString());
    QCOMPARE(m.banks[bank].name, QStringLiteral("Bank %1").arg(bank + 1));
    QCOMPARE(m.banks[bank].trunkType, QStringLiteral("0"));
    QCOMPARE(m.banks[bank].talkgroups[4][TgId], QString());
    QCOMPARE(m.banks[bank + 1].talkgroups[4][TgId], QStringLiteral("1002"));
    QCOMPARE(m.searchRanges[3][0], QStringLiteral("25"));
}

// QTEST_MAIN supplies main(), which runs every private slot. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEditOps)
#include "tst_edit_ops.moc"
