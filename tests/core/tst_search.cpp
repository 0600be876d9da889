// The preset file reader and the range editor's rule for stored ranges.
#include "core/search/search_ranges.h"

#include <QTemporaryDir>
#include <QTest>

using namespace jov;

// Qt Test runs each private slot as one test; a slot ending in _data fills a table of rows, and
// QTest runs the slot of the same name once per row, each reading its row through QFETCH.
class TestSearch : public QObject
{
    Q_OBJECT
private slots:
    void delimitedValues_data();
    void delimitedValues();
    void presetsListOnlyValidRecords();
    void presetLimits();
    void shortLastRecordAndRereading();
    void missingFileKeepsTable();
    void shippedFile();
    void storedRange_data();
    void storedRange();
};

// Each row gives raw file bytes, the values delimited_values must split them into, and a limit on
// how many values to return; -1 is used in every row that wants all of them.
void TestSearch::delimitedValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("limit");
    // A CR LF line end closes the last value without adding an empty one, so three fields give
    // three values.
    QTest::newRow("plain line") << QByteArray("118,137,Air\r\n") << QStringList{"118", "137", "Air"}
                                << -1;
    // Blanks around each value are trimmed but inner blanks stay, so "Air band" keeps its space.
    QTest::newRow("blanks around")
        << QByteArray("  118 , 137 ,  Air band  \n") << QStringList{"118", "137", "Air band"} << -1;
    // A comma inside double quotes belongs to the value, the quotes are dropped, the blank after
    // the closing quote is trimmed, and the line break still separates the values of the next
    // line.
    QTest::newRow("quoted comma") << QByteArray("1,2,\"Fire, Police\" \r\n3,4,x")
                                  << QStringList{"1", "2", "Fire, Police", "3", "4", "x"} << -1;
    // Line ends separate values just as commas do, so one record may be spread over several lines.
    QTest::newRow("values across lines")
        << QByteArray("1\r\n2\r\nname\r\n") << QStringList{"1", "2", "name"} << -1;
    // Lines holding nothing or only blanks give no values at all, unlike the empty fields of the
    // next row.
    QTest::newRow("blank lines skipped") << QByteArray("1,2,a\r\n\r\n   \r\n3,4,b")
                                         << QStringList{"1", "2", "a", "3", "4", "b"} << -1;
    // Two commas before the line end give two empty values, so empty fields keep their positions.
    QTest::newRow("empty values") << QByteArray("1,,\r\n") << QStringList{"1", "", ""} << -1;
    // Bytes above 127 are taken as Latin-1, matching QString::fromLatin1 on the same bytes.
    QTest::newRow("latin-1 name") << QByteArray("1,2,Caf\xe9")
                                  << QStringList{"1", "2", QString::fromLatin1("Caf\xe9")} << -1;
    // A lone CR and a lone LF each end a line, so "1,2\ra\n3" splits into four values.
    QTest::newRow("lone CR and LF end lines")
        << QByteArray("1,2\ra\n3") << QStringList{"1", "2", "a", "3"} << -1;
    // With limit 4 reading stops after the fourth value, partway through the second line: 1, 2, a,
    // 3.
    QTest::newRow("limit inside a line")
        << QByteArray("1,2,a\r\n3,4,b") << QStringList{"1", "2", "a", "3"} << 4;
    // A limit that falls on a line end returns just that line's three values.
    QTest::newRow("limit at a line end")
        << QByteArray("1,2,a\r\n3,4,b") << QStringList{"1", "2", "a"} << 3;
    // Limit 0 returns an empty list even though the input has values.
    QTest::newRow("limit zero") << QByteArray("1,2,a") << QStringList{} << 0;
}

void TestSearch::delimitedValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, values);
    QFETCH(int, limit);
    // The whole list is compared at once, so both the values and their count must match.
    QCOMPARE(delimited_values(bytes, limit), values);
}

void TestSearch::presetsListOnlyValidRecords()
{
    SearchPresets p;
    // The count returned is three: the record with start 0 is read and stored like the others.
    QCOMPARE(read_search_presets("144,148,\"2 m\"\r\n0,10,bad\r\n156.05,162.025,Marine\r\n", p), 3);
    // Slots are numbered from 1; the quoted name loses its quotes and 144 is stored as 0144.0000,
    // four integer digits and four decimals.
    QCOMPARE(p[1], (SearchPreset{"0144.0000", "0148.0000", "2 m"}));
    // The zero start is kept in the table; it only matters when the list is built.
    QCOMPARE(p[2].start, QString("0000.0000"));
    // search_preset_items leaves out the record with start 0, so the list holds slots 1 and 3,
    // each paired with its "start - end - name" text.
    const auto items = search_preset_items(p);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).first, 1);
    QCOMPARE(items.at(1).first, 3);
    QCOMPARE(items.at(1).second, QString("0156.0500 - 0162.0250 - Marine"));
}

void TestSearch::presetLimits()
{
    QByteArray bytes;
    // Record i runs from 100 + i to 101 + i and is named r followed by i, so record 132 is "r132".
    for (int i = 1; i <= 140; ++i)
        bytes += QByteArray::number(100 + i) + ',' + QByteArray::number(101 + i) + ",r" +
                 QByteArray::number(i) + "\r\n";
    // Past the last record used, a long tail of values is never parsed (it once took 600 MB).
    bytes += QByteArray(10'000'000, ',');
    SearchPresets p;
    // Only 132 of the 140 records are read; the rest of the file is not taken into the table.
    QCOMPARE(read_search_presets(bytes, p), 132);
    QCOMPARE(p[132].name, QString("r132"));
    const auto items = search_preset_items(p);
    // The list stops at 100 entries although 132 slots hold valid ranges, and its last entry is
    // slot 100.
    QCOMPARE(items.size(), 100);
    QCOMPARE(items.last().first, 100);
}

void TestSearch::shortLastRecordAndRereading()
{
    SearchPresets p;
    // Filling slots 1 to 3 first shows what the second, shorter read overwrites.
    read_search_presets("1,2,a\r\n3,4,b\r\n5,6,c\r\n", p);
    // A second, shorter file: record 2 gets only its start, record 3 is untouched.
    QCOMPARE(read_search_presets("7,8,d\r\n9\r\n", p), 2);
    QCOMPARE(p[1], (SearchPreset{"0007.0000", "0008.0000", "d"}));
    // The lone value 9 replaces only the start of slot 2, whose end and name stay from the first
    // read; this partial record still counts, giving 2.
    QCOMPARE(p[2], (SearchPreset{"0009.0000", "0004.0000", "b"}));
    QCOMPARE(p[3], (SearchPreset{"0005.0000", "0006.0000", "c"}));
}

// In a fresh temporary directory the file does not exist, so the read fails, fills the error text
// and leaves slot 1 as it was.
void TestSearch::missingFileKeepsTable()
{
    QTemporaryDir dir;
    SearchPresets p;
    p[1] = {"0001.0000", "0002.0000", "kept"};
    QString error;
    QVERIFY(!read_search_preset_file(dir.filePath("SRC.TXT"), p, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(p[1].name, QString("kept"));
}

void TestSearch::shippedFile()
{
    // The file that ships with the program: enough well-formed ranges, each start below its end.
    SearchPresets p;
    QString error;
    // JOV_TEST_SOURCE_DIR must expand to a string literal so that it joins the quoted path at
    // compile time.
    QVERIFY2(read_search_preset_file(JOV_TEST_SOURCE_DIR "/data/SRC.TXT", p, &error),
             qPrintable(error));
    const auto items = search_preset_items(p);
    QVERIFY(items.size() >= 40);
    bool air = false, noaa = false;
    for (const auto &[n, text] : items) {
        // Each item's slot number indexes the table again to reach the stored start and end.
        const SearchPreset &r = p[size_t(n)];
        QVERIFY2(r.start.toDouble() < r.end.toDouble(), qPrintable(text));
        QVERIFY(!r.name.isEmpty());
        // Two given ranges must each be found somewhere in the list; the flags only record that
        // each was seen.
        air = air || (r.start == "0118.0000" && r.end == "0136.9750");
        noaa = noaa || (r.start == "0162.4000" && r.end == "0162.5500");
    }
    QVERIFY(air && noaa);
}

// Rows give the two edited texts, a sub-model number and the pair stored_search_range must return,
// each value with four decimals.
void TestSearch::storedRange_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("storedStart");
    QTest::addColumn<QString>("storedEnd");
    QTest::newRow("complete") << "118"
                              << "136.975" << 0 << "118.0000"
                              << "136.9750";
    // 453.007 is stored as 453.0062 rather than 453.0070, so the value itself is adjusted, not
    // only formatted.
    QTest::newRow("normalised") << "453.007"
                                << "460" << 0 << "453.0062"
                                << "460.0000";
    // An empty end clears both values to 000.0000, not just the end.
    QTest::newRow("no end clears") << "118"
                                   << "" << 0 << "000.0000"
                                   << "000.0000";
    QTest::newRow("no start clears") << "0"
                                     << "150" << 0 << "000.0000"
                                     << "000.0000";
    // Text reads as 0, so it takes the same path as a zero start and clears the range.
    QTest::newRow("text reads as 0") << "abc"
                                     << "150" << 0 << "000.0000"
                                     << "000.0000";
    QTest::newRow("negative clears") << "-5"
                                     << "150" << 0 << "000.0000"
                                     << "000.0000";
    // Under sub-model 2 the start 300 is stored as 174.0000 and the end 1400 as 1300.0000, so both
    // ends move to that model's limits.
    QTest::newRow("sub-model clamp") << "300"
                                     << "1400" << 2 << "174.0000"
                                     << "1300.0000";
    // 146.123456 is stored as 146.1200, so the digits after the second decimal do not survive.
    QTest::newRow("fixed form cuts") << "146.123456"
                                     << "147" << 0 << "146.1200"
                                     << "147.0000";
}

void TestSearch::storedRange()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, model);
    QFETCH(QString, storedStart);
    QFETCH(QString, storedEnd);
    // The returned pair is unpacked by structured binding into the stored start and end.
    const auto [s, e] = stored_search_range(start, end, model);
    QCOMPARE(s, storedStart);
    QCOMPARE(e, storedEnd);
}

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
