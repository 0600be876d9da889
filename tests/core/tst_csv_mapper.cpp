// CSV mapper: reading, line filters, splitting, labelling, editing, saving and the import into
// a bank.
#include "core/csvmapper/csv_import.h"
#include "core/csvmapper/csv_mapper.h"
#include "core/document.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace jov;

namespace {

// Builds a fixture path under the source tree from the directory macro that the build defines.
QString fixture(const char *name)
{
    return QStringLiteral(JOV_TEST_SOURCE_DIR "/tests/fixtures/csvmapper/") +
           QString::fromLatin1(name);
}

// A table from rows of cells written as "a|b|c" (column 1 on); row 0 stays blank.
CsvTable table(const QStringList &rows, int cols)
{
    // One more row than given, because row 0 is the header row.
    CsvTable t(int(rows.size()) + 1, cols);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u'|');
        for (int c = 0; c < cells.size(); ++c)
            t.setCell(r + 1, c + 1, cells[c]);
    }
    // Fills column 0 with the row numbers, which the row removal and sorting tests compare.
    csv_number_rows(t);
    return t;
}

// Rows 1..last, columns 1..last, as "a|b|c" (column 0 left out).
QStringList rowsOf(const CsvTable &t)
{
    QStringList out;
    for (int r = 1; r <= t.lastRow(); ++r) {
        QStringList cells;
        for (int c = 1; c <= t.lastCol(); ++c)
            cells << t.cell(r, c);
        out << cells.join(u'|');
    }
    return out;
}

// Returns the column 0 texts of rows 1 to lastRow, the row numbers that csv_number_rows writes.
QStringList column0(const CsvTable &t)
{
    QStringList out;
    for (int r = 1; r <= t.lastRow(); ++r)
        out << t.cell(r, 0);
    return out;
}

// A positive digits both turns the digit filter on and sets its count. A non-empty text turns the
// string filter on.
CsvFilters filters(bool comma, bool frequency = false, int digits = 0, bool dash = false,
                   const QString &text = QString())
{
    CsvFilters f;
    f.comma = comma;
    f.frequency = frequency;
    f.digits = digits > 0;
    // Keeps a count of 2 when the digit filter is off, so the struct holds a usable count either
    // way.
    f.digitCount = digits > 0 ? digits : 2;
    f.dash = dash;
    f.string = !text.isEmpty();
    f.text = text;
    return f;
}

CsvTable openFixture(const char *name)
{
    // Opens the file with every filter off.
    const CsvOpenResult r = csv_open_file(fixture(name), CsvFilters());
    // On failure this only warns and still returns r.table, so the test then fails on its cell
    // checks.
    if (!r.ok)
        qWarning("cannot open fixture %s: %s", name, qPrintable(r.error));
    return r.table;
}

} // namespace

// Each private slot runs as one test case; each slot ending in _data feeds the rows of the slot of
// the same name.
class TestCsvMapper : public QObject
{
    Q_OBJECT
private slots:
    void readLines_data();
    void readLines();
    void readStopsAfterTheLineLimit();
    void lineFilters_data();
    void lineFilters();
    void splitLine_data();
    void splitLine();
    void readFields_data();
    void readFields();
    void layouts_data();
    void layouts();
    void labelling_data();
    void labelling();
    void labellingLimits();
    void openShapesTheTable();
    void fromClipboard();
    void saveFormat();
    void saveFileAndPath();
    void copyAndPaste_data();
    void copyAndPaste();
    void fillDownAndClear();
    void removeLines();
    void removeEmptyLines();
    void sortRows();
    void cellFilters_data();
    void cellFilters();
    void selectionStatus();

    void toneAndSwitchCodes();
    void rowTone_data();
    void rowTone();
    void bands_data();
    void bands();
    void importConventionalFixture();
    void importKeepsChannelsInUseAndStopsAtTheBankEnd();
    void importTalkgroupFixtureHasNoFrequencies();
};

// Runs of CR and LF collapse, so blank lines vanish. Tabs and most control bytes are dropped, but
// bytes 11, 12, 30 and 31 are kept. Bytes above 127 are dropped. A line left empty after dropping
// disappears.
void TestCsvMapper::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("last line without line end")
        << QByteArray("a,1\r\nb,2") << QStringList{"a,1", "b,2"};
    QTest::newRow("runs of line ends") << QByteArray("a\r\n\r\n\n\rb\n") << QStringList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringList{"a", "b"};
    // Tab, 1 and 29 are dropped, while 11, 12, 30 and 31 stay in the line.
    QTest::newRow("controls dropped, 11 12 30 31 kept")
        << QByteArray("a\tb\x01\x0b\x0c\x1d\x1e\x1f!")
        << QStringList{QString::fromLatin1("ab\x0b\x0c\x1e\x1f!")};
    // 0xE9, 0x80 and 0xFF all go, leaving "Caf,1".
    QTest::newRow("bytes above 127 dropped") << QByteArray("Caf\xe9,\x80\xff"
                                                           "1")
                                             << QStringList{"Caf,1"};
    QTest::newRow("a line of dropped characters vanishes")
        << QByteArray("a\r\n\t\x01\r\nb") << QStringList{"a", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // Quote state carries across line breaks. Inside quotes each run of CR and LF becomes one
    // blank: "c\n\nd\re" gives "c d e".
    QTest::newRow("line ends inside quotes are one blank")
        << QByteArray("1,\"a\r\nb\",2\n3,\"c\n\nd\re\"\r\n4")
        << QStringList{"1,\"a b\",2", "3,\"c d e\"", "4"};
    // A quote in the middle of a field does not start a quoted section, so the line break after
    // "x" ends the line as usual.
    QTest::newRow("a quote inside a field opens nothing")
        << QByteArray("12\" cone,x\r\ny") << QStringList{"12\" cone,x", "y"};
    // A doubled quote inside a quoted field is kept as it is and does not close the field, so the
    // LF between the two pairs is inside it and becomes a blank.
    QTest::newRow("doubled quotes stay inside")
        << QByteArray("\"a\"\"\n\"\"b\"\nc") << QStringList{"\"a\"\" \"\"b\"", "c"};
    // Byte 0x01 is dropped before quotes are paired. The quotes on either side of it then count as
    // a doubled quote, so the LF after them is still inside the field.
    QTest::newRow("dropped byte between doubled quotes")
        << QByteArray("\"a\"\x01\"\nb\",c\nd") << QStringList{"\"a\"\" b\",c", "d"};
}

void TestCsvMapper::readLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const CsvLines r = csv_read_lines(bytes);
    QCOMPARE(r.lines, lines);
    // None of these inputs come near the line limit.
    QVERIFY(!r.tooLarge);
}

// Exactly CsvMaxLines lines, 14500 here, is not too large. One line more sets tooLarge, and
// reading stops after that one extra line, so "two,more" and "three,more" are never read.
void TestCsvMapper::readStopsAfterTheLineLimit()
{
    QByteArray exact;
    for (int i = 1; i <= CsvMaxLines; ++i)
        exact += "146.52" + QByteArray::number(i) + ",x\r\n";
    const CsvLines atLimit = csv_read_lines(exact);
    QCOMPARE(atLimit.lines.size(), 14500);
    QVERIFY(!atLimit.tooLarge);

    const CsvLines over = csv_read_lines(exact + "one,more\r\ntwo,more\r\nthree,more");
    QVERIFY(over.tooLarge);
    QCOMPARE(over.lines.size(), 14501); // the lines read so far are still processed
    QCOMPARE(over.lines.last(), QStringLiteral("one,more"));
    QCOMPARE(csv_too_large_message(), QStringLiteral("File too large, quiting import."));
}

// The comma filter needs at least one comma. The frequency filter needs a number with a point: it
// accepts 118.100 and 146.52 even inside text, and rejects 146, 25.0 and 1500.5. All filters that
// are switched on must pass.
void TestCsvMapper::lineFilters_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<CsvFilters>("filters");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("comma: none") << "146.520" << filters(true) << false;
    QTest::newRow("comma: one") << "146.520,Airband" << filters(true) << true;
    QTest::newRow("no filter ticked") << "anything" << filters(false) << true;
    QTest::newRow("freq in second field") << "Airband,118.100" << filters(true, true) << true;
    QTest::newRow("freq in first field") << "118.100,Airband" << filters(true, true) << true;
    QTest::newRow("freq above 1300") << "Channel,1500.5" << filters(true, true) << false;
    QTest::newRow("freq needs a point") << "Channel,146" << filters(true, true) << false;
    QTest::newRow("freq 25 is too low") << "x,25.0" << filters(true, true) << false;
    QTest::newRow("freq inside text") << "x,F146.52MHz" << filters(true, true) << true;
    QTest::newRow("freq without comma filter") << "Tower 118.3" << filters(false, true) << true;
    // The digit filter needs a run of at least digitCount digits. 160 is a run of three, so it
    // fails for 4. A point ends a run, so 1.2.3 has only runs of one.
    QTest::newRow("digits 4: run of 3") << "x,160" << filters(true, false, 4) << false;
    QTest::newRow("digits 4: run of 4") << "x,1600" << filters(true, false, 4) << true;
    QTest::newRow("digits 2: point splits runs") << "1.2.3,x" << filters(true, false, 2) << false;
    QTest::newRow("digits 3") << "a,b 123" << filters(true, false, 3) << true;
    // The dash filter needs a - anywhere in the line.
    QTest::newRow("dash missing") << "a,b" << filters(true, false, 0, true) << false;
    QTest::newRow("dash") << "a,b-c" << filters(true, false, 0, true) << true;
    // The string filter is a case-sensitive search for the text anywhere in the line.
    QTest::newRow("string case-sensitive")
        << "a,fire" << filters(true, false, 0, false, "Fire") << false;
    QTest::newRow("string") << "a,Fire" << filters(true, false, 0, false, "Fire") << true;
    // With the string switch on but no text, "a,b" is still accepted, so an empty text filters
    // nothing out.
    CsvFilters emptyString = filters(true);
    emptyString.string = true;
    QTest::newRow("empty string is no filter") << "a,b" << emptyString << true;
}

void TestCsvMapper::lineFilters()
{
    QFETCH(QString, line);
    QFETCH(CsvFilters, filters);
    QFETCH(bool, accepted);
    QCOMPARE(csv_line_accepted(line, filters), accepted);
}

// Outside quotes, ON and OFF after a comma become On and Off, and fm, am and wfm become upper
// case. ONE turning into OnE shows the ON match does not need a whole field. The first field and
// quoted fields are left as they are.
void TestCsvMapper::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("ON") << "x,ON,y" << QStringList{"x", "On", "y"};
    QTest::newRow("ONE") << "x,ONE" << QStringList{"x", "OnE"};
    QTest::newRow("OFF") << "x,OFF" << QStringList{"x", "Off"};
    QTest::newRow("modes") << "1,fm,am,wfm," << QStringList{"1", "FM", "AM", "WFM", ""};
    QTest::newRow("mode at line start is kept") << "fm,x" << QStringList{"fm", "x"};
    QTest::newRow("quoted") << "\"154.28000\",\"\",\"Fire\""
                            << QStringList{"154.28000", "", "Fire"};
    QTest::newRow("quotes protect commas") << "\"Fire, EMS\",1" << QStringList{"Fire, EMS", "1"};
    // Inside quotes "" is one quote character, so a field of four quotes holds a single ".
    QTest::newRow("doubled quotes")
        << "\"say \"\"hi\"\"\",\"\"\"\"" << QStringList{"say \"hi\"", "\""};
    // A quote inside an unquoted field stays as text, and the next field's quotes still work.
    QTest::newRow("stray quote in an unquoted field")
        << "12\" cone,\"x\"" << QStringList{"12\" cone", "x"};
    // The closing quote is dropped and text after it joins the same field: "a"b gives ab.
    QTest::newRow("text after the closing quote") << "\"a\"b,c" << QStringList{"ab", "c"};
    // A quote that is never closed keeps the rest of the line, comma included, in one field.
    QTest::newRow("unclosed quote runs to the end") << "\"a,b" << QStringList{"a,b"};
    QTest::newRow("empty last field") << "a,\"b\"," << QStringList{"a", "b", ""};
    QTest::newRow("words in quotes are not fixed up")
        << "x,\"a,ON\",ON,\"fm\",fm," << QStringList{"x", "a,ON", "On", "fm", "FM", ""};
    // Bytes 11 and 30, which the line reader keeps, are dropped here when splitting.
    QTest::newRow("control characters") << QString::fromLatin1("a\x0b"
                                                               "b,\x1e"
                                                               "c")
                                        << QStringList{"ab", "c"};
}

void TestCsvMapper::splitLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    QCOMPARE(csv_split_line(line), cells);
}

// Whole files through the reader and the splitter: what Open puts into the cells.
void TestCsvMapper::readFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows"); // cells joined by "|"
    // The quoted commas survive splitting, so the field with three commas stays one cell.
    QTest::newRow("quoted commas") << QByteArray("29.66,\"Linked to 6m, 1 1/4m, 70cm\",WB2HWW\r\n")
                                   << QStringList{"29.66|Linked to 6m, 1 1/4m, 70cm|WB2HWW"};
    QTest::newRow("doubled quotes")
        << QByteArray("a,\"\"\"Net\"\" talk\"") << QStringList{"a|\"Net\" talk"};
    // The CR LF inside quotes becomes one blank, and the next line still starts a new row.
    QTest::newRow("quoted line break") << QByteArray("a,\"Roads, crews\r\nand plows\",b\r\nc,d")
                                       << QStringList{"a|Roads, crews and plows|b", "c|d"};
    QTest::newRow("stray quote in an unquoted field")
        << QByteArray("12\" cone,x\r\ny,z") << QStringList{"12\" cone|x", "y|z"};
    QTest::newRow("CR, LF and CR LF line ends")
        << QByteArray("a,1\rb,2\nc,3\r\nd,4") << QStringList{"a|1", "b|2", "c|3", "d|4"};
    // A trailing comma and an empty quoted pair each give an empty last cell.
    QTest::newRow("empty last field") << QByteArray("a,b,\r\nc,\"\"") << QStringList{"a|b|", "c|"};
}

void TestCsvMapper::readFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QStringList got;
    // Each line read from the bytes is split and its cells joined with |, to match the rows
    // column.
    for (const QString &line : csv_read_lines(bytes).lines)
        got << csv_split_line(line).join(u'|');
    QCOMPARE(got, rows);
}

// Headers of a frequency database export are matched by name, ignoring case, outer blanks and
// column order. "Alpha Tag" is needed, and PL Output Tone or PL Tone becomes Subtone. CHIRP is
// recognised from its fuller set of names. Lines that match neither give no layout and no roles.
void TestCsvMapper::layouts_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("roles"); // "field=role" of every labelled field (1 = first)
    // The expected layout names come from the same functions the matcher uses.
    const QString rr = csv_layout_rr_name(), chirp = csv_layout_chirp_name();
    QTest::newRow("county export")
        << "\"Frequency Output\",\"Frequency Input\",\"FCC Callsign\",Agency/Category,Description,"
           "\"Alpha Tag\",\"PL Output Tone\",\"PL Input Tone\",Mode,\"Class Station Code\",Tag"
        << rr << QStringList{"1=Frequency (MHz)", "6=Tag/Name", "7=Subtone", "9=Mode"};
    QTest::newRow("export with PL Tone")
        << "\"Frequency Output\",\"Frequency Input\",\"FCC Callsign\",\"Agency/Category\","
           "\"Description\",\"Alpha Tag\",\"PL Tone\",\"Mode\",\"Class Station Use\",\"Tag\""
        << rr << QStringList{"1=Frequency (MHz)", "6=Tag/Name", "7=Subtone", "8=Mode"};
    QTest::newRow("names without case and blanks, other order")
        << "alpha tag, MODE , \"pl tone\",frequency output" << rr
        << QStringList{"1=Tag/Name", "2=Mode", "3=Subtone", "4=Frequency (MHz)"};
    // When both columns are present, PL Output Tone gets Subtone even though PL Tone comes first.
    QTest::newRow("PL Output Tone before PL Tone")
        << "Frequency Output,Alpha Tag,PL Tone,PL Output Tone" << rr
        << QStringList{"1=Frequency (MHz)", "2=Tag/Name", "4=Subtone"};
    // Among the CHIRP tone columns, Tone becomes Subtone, cToneFreq becomes CTCSS and DtcsCode
    // becomes DCS, while rToneFreq stays unlabelled.
    QTest::newRow("CHIRP")
        << "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
           "Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE"
        << chirp << QStringList{"2=Tag/Name", "3=Frequency (MHz)", "6=Subtone", "8=CTCSS", "9=DCS",
                                "11=Mode"};
    QTest::newRow("talkgroup export is not a frequency list")
        << "Decimal,Hex,Alpha Tag,Mode,Description,Tag,Category"
        << "" << QStringList{};
    QTest::newRow("no Alpha Tag") << "Frequency Output,Description,PL Tone,Mode"
                                  << "" << QStringList{};
    // Name, Frequency, Tone and Mode are CHIRP column names, but these four alone do not select
    // that layout.
    QTest::newRow("Name, Frequency and Mode alone are not CHIRP") << "Name,Frequency,Tone,Mode"
                                                                  << "" << QStringList{};
    QTest::newRow("a data line") << "146.520,Calling,FM"
                                 << "" << QStringList{};
}

void TestCsvMapper::layouts()
{
    QFETCH(QString, header);
    QFETCH(QString, layout);
    QFETCH(QStringList, roles);
    const CsvLayout got = csv_match_layout(csv_split_line(header));
    QCOMPARE(got.name, layout);
    QStringList labelled;
    // Lists only labelled fields, numbered from 1, so a header that matches no layout gives an
    // empty list.
    for (int i = 0; i < got.roles.size(); ++i)
        if (!got.roles[i].isEmpty())
            labelled << QStringLiteral("%1=%2").arg(i + 1).arg(got.roles[i]);
    QCOMPARE(labelled, roles);
}

// Columns are labelled by keywords in their cells. The first matching cell from the top decides;
// within one cell the frequency keys come before the mode words. Matching is case-sensitive: FREQ
// matches, but frequency and freq do not, while tgid is itself a lower-case key.
void TestCsvMapper::labelling_data()
{
    QTest::addColumn<QStringList>("column");
    QTest::addColumn<QString>("header");
    QTest::newRow("FREQ") << QStringList{"RX FREQ"} << "Frequency (MHz)";
    QTest::newRow("(MHz)") << QStringList{"Output (MHz)"} << "Frequency (MHz)";
    QTest::newRow("case-sensitive") << QStringList{"frequency", "freq"} << "";
    QTest::newRow("tgid") << QStringList{"tgid"} << "Trunk ID";
    QTest::newRow("ID") << QStringList{"Talkgroup ID"} << "Trunk ID";
    QTest::newRow("PL") << QStringList{"", "100.0 PL"} << "Subtone";
    QTest::newRow("CSQ") << QStringList{"CSQ"} << "Subtone";
    QTest::newRow("mode word") << QStringList{"146.52", "NFM"} << "Mode";
    QTest::newRow("ATT") << QStringList{"ATT"} << "Attenuator On/Off";
    QTest::newRow("TS") << QStringList{"TS"} << "Step";
    QTest::newRow("SKIP") << QStringList{"SKIP"} << "LockOut";
    QTest::newRow("first matching cell decides") << QStringList{"x", "AM", "Frequency"} << "Mode";
    QTest::newRow("key order within a cell") << QStringList{"FM Frequency"} << "Frequency (MHz)";
    QTest::newRow("nothing") << QStringList{"Fire", "154.28"} << "";
}

void TestCsvMapper::labelling()
{
    QFETCH(QStringList, column);
    QFETCH(QString, header);
    // Column 1 holds the given cells and column 2 stays empty. Column 2's header is preset to show
    // that labelling leaves an empty column's header alone.
    CsvTable t = table(column, 3);
    // Column 1's header is cleared, so an empty result means no label was found.
    t.setCell(0, 1, QString());
    t.setCell(0, 2, QStringLiteral("2"));
    csv_label_columns(t);
    QCOMPARE(t.cell(0, 1), header);
    QCOMPARE(t.cell(0, 2), QStringLiteral("2")); // an empty column keeps its header
}

void TestCsvMapper::labellingLimits()
{
    // The table is large enough that both the row limit of 20 and the column limit of 21 fall
    // inside it.
    CsvTable t(30, 24);
    t.setCell(21, 1, QStringLiteral("FREQ")); // row 21 is not looked at
    t.setCell(20, 2, QStringLiteral("FREQ"));
    t.setCell(1, 21, QStringLiteral("FREQ"));
    t.setCell(1, 22, QStringLiteral("FREQ")); // columns beyond 21 have no role choice
    csv_label_columns(t);
    QCOMPARE(t.cell(0, 1), QString());
    QCOMPARE(t.cell(0, 2), QStringLiteral("Frequency (MHz)"));
    QCOMPARE(t.cell(0, 21), QStringLiteral("Frequency (MHz)"));
    QCOMPARE(t.cell(0, 22), QString());
}

void TestCsvMapper::openShapesTheTable()
{
    // With the comma filter the first line, which has no comma, is dropped. The two remaining
    // lines become rows 1 and 2.
    const QStringList lines = {"146.520", "146.520,Airband", "a,b,c,d,e,f,g,h,i,j,k,l"};
    const CsvTable t = csv_open_lines(lines, filters(true));
    QCOMPARE(t.cols(), 13);        // the longest line's 12 fields plus the number column
    QCOMPARE(t.rows(), 1 + 2 + 9); // nine empty rows below the last line
    QCOMPARE(t.cell(1, 1), QStringLiteral("146.520"));
    QCOMPARE(t.cell(1, 2), QStringLiteral("Airband"));
    QCOMPARE(t.cell(1, 3), QString());
    QCOMPARE(t.cell(2, 12), QStringLiteral("l"));
    // Column 0 numbers every row, the nine padding rows included, from 1 to 11.
    QCOMPARE(column0(t).first(), QStringLiteral("1"));
    QCOMPARE(column0(t).last(), QStringLiteral("11"));
    QCOMPARE(t.cell(0, 3), QString()); // headers blank unless labelled

    // Short lines still give ten columns; an overlong line keeps its tail in the last column.
    QCOMPARE(csv_open_lines({"a,b"}, filters(true)).cols(), 10);
    // CsvMaxDataColumns + 5 fields. Cell 100 holds "100" up to "105" joined by commas, so the last
    // data column is 100 and takes the rest of the line.
    QStringList many;
    for (int i = 1; i <= CsvMaxDataColumns + 5; ++i)
        many << QString::number(i);
    const CsvTable wide = csv_open_lines({many.join(u',')}, filters(true));
    QCOMPARE(wide.cols(), CsvMaxDataColumns + 1);
    QCOMPARE(wide.cell(1, CsvMaxDataColumns), QStringLiteral("100,101,102,103,104,105"));

    // The conventional fixture: category lines without a comma are dropped; its first line is
    // the header of a frequency database export, so the columns are labelled by name (not
    // "Frequency Input" as a second frequency column, as its contents would give).
    CsvLayout layout;
    const CsvTable conv = csv_open_lines(
        csv_read_lines(
            QByteArray(R"("Frequency Output","Frequency Input","Alpha Tag","PL Tone","Mode")"
                       "\r\nCategory\r\n154.28,,\"Fire, Disp\",CSQ,FM"))
            .lines,
        filters(true), &layout);
    QCOMPARE(layout.name, csv_layout_rr_name());
    // The header line is row 1 and the data line row 2, because the Category line has no comma.
    // With nine padding rows that makes 1 + 2 + 9 rows.
    QCOMPARE(conv.rows(), 1 + 2 + 9);
    QCOMPARE(conv.cell(2, 3), QStringLiteral("Fire, Disp"));
    QStringList headers;
    for (int c = 1; c <= conv.lastCol(); ++c)
        headers << conv.cell(0, c);
    // Nine data columns, the ten-column minimum less column 0. Frequency Input and the padding
    // columns stay unlabelled.
    QCOMPARE(headers,
             (QStringList{"Frequency (MHz)", "", "Tag/Name", "Subtone", "Mode", "", "", "", ""}));
    // A known header is found even when a filter drops it.
    const CsvOpenResult filtered = csv_open_file(fixture("conventional.csv"), filters(true, true));
    QCOMPARE(filtered.layout.name, csv_layout_rr_name());
    // The header line fails the frequency filter, so row 1 is the first frequency line, yet column
    // 6 is still labelled from the header.
    QCOMPARE(filtered.table.cell(1, 1), QStringLiteral("154.28000"));
    QCOMPARE(filtered.table.cell(0, 6), QStringLiteral("Tag/Name"));
}

void TestCsvMapper::fromClipboard()
{
    // Each line is split at its first blank into a frequency and a tag, and runs of blanks
    // collapse to one. The tab, ~ and é are dropped without splitting, so "118.3\tTower~é" becomes
    // "118.3Tower" with an empty tag. Lines of only blanks vanish, and a lone CR ends a line.
    const CsvTable t = csv_from_clipboard(
        QStringLiteral("146.520   Calling  channel \r\n\r\n \n118.3\tTower~\xe9\r453.0125 Roads"));
    // The minimum size is ten rows by ten columns. Unlike csv_open_lines, the header row holds the
    // column numbers.
    QCOMPARE(t.cols(), 10);
    QCOMPARE(t.rows(), 10);
    const QStringList want = {"146.520",  "Calling channel", "118.3Tower", "",
                              "453.0125", "Roads",           "",           ""};
    for (int i = 0; i < want.size(); ++i)
        QCOMPARE(t.cell(i / 2 + 1, i % 2 + 1), want[i]);
    QCOMPARE(t.cell(0, 1), QStringLiteral("1"));
    QCOMPARE(t.cell(0, 9), QStringLiteral("9"));
    QCOMPARE(t.cell(9, 0), QStringLiteral("9"));

    QString longList;
    for (int i = 0; i < 15; ++i)
        longList += QStringLiteral("%1.5 x\r\n").arg(100 + i);
    // rows() counts header row 0, so fifteen lines give exactly sixteen rows, above the minimum of
    // ten and with no padding.
    QCOMPARE(csv_from_clipboard(longList).rows(), 16);
}

void TestCsvMapper::saveFormat()
{
    CsvTable t(3, 3);
    t.setCell(0, 1, QStringLiteral("Frequency (MHz)")); // the header row is not written
    t.setCell(1, 1, QStringLiteral("a"));
    t.setCell(1, 2, QStringLiteral("b"));
    t.setCell(2, 1, QStringLiteral("c"));
    t.setCell(2, 2, QStringLiteral("d"));
    csv_number_rows(t);
    // A fixed first line takes the place of header row 0. Each data row follows as its cells from
    // column 0 on, then one trailing comma and CR LF: "1,a,b,".
    QCOMPARE(csv_save_bytes(t),
             QByteArray("ZuduvUduVurorur,data,Vemar,Netherlands\r\n1,a,b,\r\n2,c,d,\r\n"));

    // Empty rows are written too; a text with a comma or a quote goes in quotes, so the file reads
    // back into the same cells.
    CsvTable u(3, 4);
    u.setCell(1, 1, QStringLiteral("Fire, \"EMS\""));
    u.setCell(1, 2, QStringLiteral("12\" cone"));
    u.setCell(1, 3, QStringLiteral("plain"));
    // mid(1) skips the fixed first line, and the last, empty element is what follows the final CR
    // LF. Row 2 is written although it is empty. Quotes inside a quoted field are doubled, and a
    // field with only a quote is quoted too.
    QCOMPARE(csv_save_bytes(u).split('\n').mid(1),
             (QList<QByteArray>{",\"Fire, \"\"EMS\"\"\",\"12\"\" cone\",plain,\r", ",,,,\r", ""}));
    const QStringList back = csv_split_line(csv_read_lines(csv_save_bytes(u)).lines.value(1));
    QCOMPARE(back.mid(1, 3), (QStringList{"Fire, \"EMS\"", "12\" cone", "plain"}));
}

void TestCsvMapper::saveFileAndPath()
{
    // .csv is added only when the file name has no extension. A dot in a folder name does not
    // count as one.
    QCOMPARE(csv_save_path(QStringLiteral("/tmp/list")), QStringLiteral("/tmp/list.csv"));
    QCOMPARE(csv_save_path(QStringLiteral("/tmp/list.txt")), QStringLiteral("/tmp/list.txt"));
    QCOMPARE(csv_save_path(QStringLiteral("/tmp/my.lists/list")),
             QStringLiteral("/tmp/my.lists/list.csv"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content that is longer than the new one\r\n");
    }
    // The old file is longer than the new output, so the comparison shows the file is truncated,
    // not just overwritten from the start.
    const CsvTable t = table({"x"}, 2);
    QVERIFY(csv_save_file(t, path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("ZuduvUduVurorur,data,Vemar,Netherlands\r\n1,x,\r\n"));

    QString error;
    // A path in a missing folder makes the save fail and fill the error text.
    QVERIFY(!csv_save_file(t, dir.filePath(QStringLiteral("missing/out.csv")), &error));
    QVERIFY(!error.isEmpty());
}

// Selections are written as {row, column, end row, end column}. Clipboard rows split at CR, LF or
// CR LF and cells at tabs. A paste spreads right and down from the start cell, stops at the
// table's last row and column, and returns the filled area as the new selection.
void TestCsvMapper::copyAndPaste_data()
{
    QTest::addColumn<CsvSelection>("at");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<CsvSelection>("selection");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("copy"); // the filled selection copied back
    QTest::newRow("one cell") << CsvSelection{2, 2, 2, 2} << "x" << CsvSelection{2, 2, 2, 2}
                              << QStringList{"||", "|x|", "||"} << "x";
    // A 4×4 table has data rows and columns 1 to 3, so pasting at row 3 keeps only the first
    // clipboard row.
    QTest::newRow("two lines of three at the last row stop there")
        << CsvSelection{3, 1, 3, 1} << "a\tb\tc\rd\te\tf" << CsvSelection{3, 1, 3, 3}
        << QStringList{"||", "||", "a|b|c"} << "a\tb\tc";
    QTest::newRow("trailing CR LF adds no row")
        << CsvSelection{1, 1, 1, 1} << "a\tb\r\nc\td\r\n"
        << CsvSelection{1, 1, 2, 2} << QStringList{"a|b|", "c|d|", "||"} << "a\tb\r\nc\td";
    QTest::newRow("LF rows, as Linux programs copy")
        << CsvSelection{1, 1, 1, 1} << "a\tb\nc\td\n"
        << CsvSelection{1, 1, 2, 2} << QStringList{"a|b|", "c|d|", "||"} << "a\tb\r\nc\td";
    QTest::newRow("lone CR at the end adds no row")
        << CsvSelection{1, 1, 1, 1} << "a\rb\r" << CsvSelection{1, 1, 2, 1}
        << QStringList{"a||", "b||", "||"} << "a\r\nb";
    // Pasting at column 2 leaves room for a and b only, and c is dropped.
    QTest::newRow("columns stop at the last column")
        << CsvSelection{1, 2, 1, 2} << "a\tb\tc" << CsvSelection{1, 2, 1, 3}
        << QStringList{"|a|b", "||", "||"} << "a\tb";
    // 3 tabs over 2 rows is 1.5 columns: a half goes to the even neighbour, 2.
    QTest::newRow("half rounds up to even")
        << CsvSelection{1, 1, 1, 1} << "a\tb\tc\rd\te" << CsvSelection{1, 1, 2, 3}
        << QStringList{"a|b|c", "d|e|", "||"} << "a\tb\tc\r\nd\te\t";
    // 1 tab over 2 rows is 0.5 columns: rounds to 0, so the second cell is not written.
    QTest::newRow("half rounds down to even")
        << CsvSelection{1, 1, 1, 1} << "a\tb\rc" << CsvSelection{1, 1, 2, 1}
        << QStringList{"a||", "c||", "||"} << "a\r\nc";
    // With nothing to paste, the selection stays on the start cell.
    QTest::newRow("empty clipboard writes nothing")
        << CsvSelection{2, 2, 2, 2} << "" << CsvSelection{2, 2, 2, 2}
        << QStringList{"||", "||", "||"} << "";
}

void TestCsvMapper::copyAndPaste()
{
    QFETCH(CsvSelection, at);
    QFETCH(QString, clip);
    QFETCH(CsvSelection, selection);
    QFETCH(QStringList, rows);
    QFETCH(QString, copy);
    // Row 0 and column 0 plus three data rows and three data columns, which rowsOf shows as three
    // rows of three cells.
    CsvTable t(4, 4);
    QCOMPARE(csv_paste(t, at, clip), selection);
    QCOMPARE(rowsOf(t), rows);
    // Copying joins cells with tabs and rows with CR LF, with no line end after the last row,
    // whatever line ends the clipboard used. An empty last cell still leaves its tab, as in
    // "d\te\t".
    QCOMPARE(csv_copy_text(t, selection), copy);
}

void TestCsvMapper::fillDownAndClear()
{
    const CsvTable start = table({"a|b|c", "d|e|f", "g|h|i"}, 4);
    CsvTable t = start;
    // Fill down copies the first selected row into the rows below, in the selected columns only,
    // so column 1 keeps d and g.
    csv_fill_down(t, CsvSelection{1, 2, 3, 3});
    QCOMPARE(rowsOf(t), (QStringList{"a|b|c", "d|b|c", "g|b|c"}));

    // A selection whose end row or end column comes before its start fills nothing.
    for (const CsvSelection &backwards : {CsvSelection{3, 2, 1, 3}, CsvSelection{1, 3, 3, 2}}) {
        CsvTable u = start;
        csv_fill_down(u, backwards);
        QCOMPARE(u, start);
    }

    t = start;
    csv_clear_cells(t, CsvSelection{3, 3, 2, 2}); // either corner order
    QCOMPARE(rowsOf(t), (QStringList{"a|b|c", "d||", "g||"}));
    // Copying also accepts reversed corners: this one covers rows 1 to 2 and columns 2 to 3.
    QCOMPARE(csv_copy_text(start, CsvSelection{2, 3, 1, 2}), QStringLiteral("b\tc\r\ne\tf"));
}

void TestCsvMapper::removeLines()
{
    const CsvTable start = table({"a", "b", "c", "d", "e"}, 2);
    CsvTable t = start;
    // Later rows move up and empty rows fill the bottom. The row count and the numbers in column 0
    // stay as they were.
    csv_remove_lines(t, 2, 3);
    QCOMPARE(rowsOf(t), (QStringList{"a", "d", "e", "", ""}));
    QCOMPARE(t.rows(), start.rows());
    QCOMPARE(column0(t), column0(start));

    t = start;
    csv_remove_lines(t, 5, 4); // a selection made upwards removes the same rows
    QCOMPARE(rowsOf(t), (QStringList{"a", "b", "c", "", ""}));
}

void TestCsvMapper::removeEmptyLines()
{
    // Rows whose cells are all empty are dropped, rows 1, 3 and 5 here. The table shrinks to the
    // header and two rows, column 0 is renumbered 1 and 2, and the header text is kept.
    CsvTable t = table({"", "a|", "|", "|b", ""}, 3);
    t.setCell(0, 1, QStringLiteral("Tag/Name"));
    csv_remove_empty_lines(t);
    QCOMPARE(rowsOf(t), (QStringList{"a|", "|b"}));
    QCOMPARE(t.rows(), 3);
    QCOMPARE(column0(t), (QStringList{"1", "2"}));
    QCOMPARE(t.cell(0, 1), QStringLiteral("Tag/Name"));

    // A table with no content at all keeps its six rows.
    CsvTable empty(6, 3);
    csv_remove_empty_lines(empty);
    QCOMPARE(empty.rows(), 6);
}

void TestCsvMapper::sortRows()
{
    CsvTable t = table({"b|10", "A|9", "c|100", "x|x"}, 3);
    csv_sort_rows(t, 1, 3, 2, true); // numbers as numbers; row 4 is outside the selection
    // Numeric order gives 9, 10, 100, where text order would put 10 and 100 before 9. Row 4 stays
    // last.
    QCOMPARE(rowsOf(t), (QStringList{"A|9", "b|10", "c|100", "x|x"}));
    csv_sort_rows(t, 1, 3, 1, false); // text without regard to case
    QCOMPARE(rowsOf(t), (QStringList{"c|100", "b|10", "A|9", "x|x"}));
    // Sorting moves whole rows, but column 0 still reads 1 to 4, so the row numbers stay in place.
    QCOMPARE(column0(t), (QStringList{"1", "2", "3", "4"}));
}

// Replace changes every match inside each selected cell: "Fire Fire" becomes "FD FD" and
// "Fire-Tac" becomes "FD-Tac". Upper and Lower change case. Cells outside the selection stay
// unchanged.
void TestCsvMapper::cellFilters_data()
{
    QTest::addColumn<CsvSelection>("sel");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("replace in the selection")
        << CsvSelection{1, 1, 2, 1} << int(CsvCellFilter::Replace) << "Fire"
        << "FD" << QStringList{"FD FD|Fire", "FD-Tac|x", "Fire|y"};
    QTest::newRow("replace is case-sensitive")
        << CsvSelection{1, 1, 3, 2} << int(CsvCellFilter::Replace) << "fire"
        << "FD" << QStringList{"Fire Fire|Fire", "Fire-Tac|x", "Fire|y"};
    QTest::newRow("empty text replaces nothing")
        << CsvSelection{1, 1, 3, 2} << int(CsvCellFilter::Replace) << ""
        << "x" << QStringList{"Fire Fire|Fire", "Fire-Tac|x", "Fire|y"};
    // A selection given from bottom to top changes nothing here, while clearing cells accepts
    // either corner order.
    QTest::newRow("upwards changes nothing")
        << CsvSelection{3, 1, 1, 2} << int(CsvCellFilter::Upper) << ""
        << "" << QStringList{"Fire Fire|Fire", "Fire-Tac|x", "Fire|y"};
    QTest::newRow("upper") << CsvSelection{2, 1, 3, 2} << int(CsvCellFilter::Upper) << ""
                           << "" << QStringList{"Fire Fire|Fire", "FIRE-TAC|X", "FIRE|Y"};
    QTest::newRow("lower") << CsvSelection{1, 2, 1, 2} << int(CsvCellFilter::Lower) << ""
                           << "" << QStringList{"Fire Fire|fire", "Fire-Tac|x", "Fire|y"};
}

void TestCsvMapper::cellFilters()
{
    QFETCH(CsvSelection, sel);
    QFETCH(int, filter);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, rows);
    CsvTable t = table({"Fire Fire|Fire", "Fire-Tac|x", "Fire|y"}, 3);
    csv_apply_filter(t, sel, CsvCellFilter(filter), from, to);
    QCOMPARE(rowsOf(t), rows);
}

void TestCsvMapper::selectionStatus()
{
    // Each count is end minus start plus one: rows 2 to 5 give 4 and columns 3 to 4 give 2.
    QCOMPARE(csv_selection_status(CsvSelection{2, 3, 5, 4}),
             (QStringList{"Selection: 4 Rows x 2 Cols", "Row:2", "RowSel:5", "Col:3", "ColSel:4"}));
    // Reversed corners count as zero rows by zero columns.
    QCOMPARE(csv_selection_status(CsvSelection{5, 3, 4, 2}).first(),
             QStringLiteral("Selection: 0 Rows x 0 Cols"));
    // Select all covers rows and columns from 1 to the last index, 17 and 10 for an 18 × 11 table.
    QCOMPARE(csv_select_all(CsvTable(18, 11)), (CsvSelection{1, 1, 17, 10}));
}

void TestCsvMapper::toneAndSwitchCodes()
{
    // CTCSS frequencies run from 67.0 (code 1) to 254.1 (code 50), and DCS codes from 023 (code
    // 51) to 754 (code 154). Bare numbers can go either way: 023 and 114 read as DCS, 67 and 100
    // as CTCSS. CSQ, NAC 293, 71.0, 999 and empty give no code.
    const QList<QPair<QString, QString>> tones = {
        {"67.0", "1"},   {"67", "1"},   {"156.7 PL", "26"}, {"254.1", "50"},    {"023 DPL", "51"},
        {"D023N", "51"}, {"023", "51"}, {"114", "67"},      {"754 DPL", "154"}, {"CSQ", ""},
        {"NAC 293", ""}, {"71.0", ""},  {"", ""},           {"100", "13"},      {"999", ""},
    };
    for (const auto &[text, code] : tones)
        QVERIFY2(csv_tone_code(text) == code,
                 qPrintable(text + QStringLiteral(" -> ") + csv_tone_code(text)));

    // On, ON, yes, Y, 1, x, true with blanks around it and a check mark all give 1. Off, No, 0,
    // empty and maybe give 0.
    for (const char *on : {"On", "ON", "yes", "Y", "1", "x", " true ", "\u2713"})
        QCOMPARE(csv_switch_code(QString::fromUtf8(on)), QStringLiteral("1"));
    for (const char *off : {"Off", "No", "0", "", "maybe"})
        QCOMPARE(csv_switch_code(QString::fromUtf8(off)), QStringLiteral("0"));
}

// The receive tone of a row from the "Subtone", "CTCSS" and "DCS" columns.
void TestCsvMapper::rowTone_data()
{
    QTest::addColumn<QString>("subtone"); // "-" for no such column
    QTest::addColumn<QString>("ctcss");
    QTest::addColumn<QString>("dcs");
    QTest::addColumn<QString>("code");
    // A Subtone cell with a tone of its own decides. TSQL takes the CTCSS column and DTCS the DCS
    // column. Tone, Cross and an empty mode give no receive tone.
    QTest::newRow("PL tone") << "114.8 PL"
                             << "-"
                             << "-"
                             << "17";
    QTest::newRow("DPL code") << "023 DPL"
                              << "-"
                              << "-"
                              << "51";
    QTest::newRow("D023N") << "D023N"
                           << "-"
                           << "-"
                           << "51";
    QTest::newRow("CSQ") << "CSQ"
                         << "-"
                         << "-"
                         << "";
    QTest::newRow("TSQL takes the CTCSS column") << "TSQL"
                                                 << "123.0"
                                                 << "023"
                                                 << "19";
    QTest::newRow("DTCS takes the DCS column") << "DTCS"
                                               << "88.5"
                                               << "114"
                                               << "67";
    QTest::newRow("Tone is only transmitted") << "Tone"
                                              << "88.5"
                                              << "023"
                                              << "";
    QTest::newRow("empty tone mode") << ""
                                     << "88.5"
                                     << "023"
                                     << "";
    QTest::newRow("cross mode") << "Cross"
                                << "88.5"
                                << "023"
                                << "";
    // In DTCS mode the DCS cell's 100 gives no code, though read as a CTCSS tone it would be code
    // 13.
    QTest::newRow("DCS column never reads a CTCSS tone") << "DTCS"
                                                         << ""
                                                         << "100"
                                                         << "";
    // Without a Subtone column, CTCSS is used when set, else DCS. 23 without its leading zero
    // still reads as DCS 023, code 51.
    QTest::newRow("no Subtone: CTCSS column") << "-"
                                              << "156.7"
                                              << "023"
                                              << "26";
    QTest::newRow("no Subtone: DCS when no CTCSS") << "-"
                                                   << ""
                                                   << "23"
                                                   << "51";
}

void TestCsvMapper::rowTone()
{
    QFETCH(QString, subtone);
    QFETCH(QString, ctcss);
    QFETCH(QString, dcs);
    QFETCH(QString, code);
    // The cells go to columns 1 to 3. A "-" column is passed as index 0, meaning the row has no
    // such column.
    const CsvTable t = table({subtone + u'|' + ctcss + u'|' + dcs}, 4);
    QCOMPARE(
        csv_row_tone(t, 1, subtone == u"-" ? 0 : 1, ctcss == u"-" ? 0 : 2, dcs == u"-" ? 0 : 3),
        code);
}

// Model 0 includes 29 and 54 but not 28.9999, 60 or 176. It includes 179.75, 851.0125 and 1300 but
// not 1000 or 1300.0125. Model 1 excludes 190 and 300; model 2 includes 25 but excludes 300.
void TestCsvMapper::bands_data()
{
    QTest::addColumn<QString>("freq");
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("inBand");
    QTest::newRow("433 low edge") << "29" << 0 << true;
    QTest::newRow("433 below") << "28.9999" << 0 << false;
    QTest::newRow("433 54") << "54" << 0 << true;
    QTest::newRow("433 60") << "60" << 0 << false;
    QTest::newRow("433 176") << "176" << 0 << false;
    QTest::newRow("433 179.75") << "179.75" << 0 << true;
    QTest::newRow("528 190") << "190" << 1 << false;
    QTest::newRow("528 300") << "300" << 1 << false;
    QTest::newRow("2051 25") << "25" << 2 << true;
    QTest::newRow("2051 300") << "300" << 2 << false;
    QTest::newRow("433 851") << "851.0125" << 0 << true;
    QTest::newRow("433 1000") << "1000" << 0 << false;
    QTest::newRow("433 1300") << "1300" << 0 << true;
    QTest::newRow("433 1300.0125") << "1300.0125" << 0 << false;
}

void TestCsvMapper::bands()
{
    QFETCH(QString, freq);
    QFETCH(int, model);
    QFETCH(bool, inBand);
    QCOMPARE(freq_in_bands(freq, model), inBand);
}

void TestCsvMapper::importConventionalFixture()
{
    CsvTable t = openFixture("conventional.csv");
    // Labelled by its header; the tag is taken from the "Tag" column instead of "Alpha Tag".
    QCOMPARE(t.cell(0, 6), QStringLiteral("Tag/Name"));
    // Renaming column 6 leaves column 10 as the only Tag/Name column, so tags come from it.
    t.setCell(0, 6, QStringLiteral("Unknown"));
    t.setCell(0, 10, QStringLiteral("Tag/Name"));
    t.setCell(0, 9, QStringLiteral("Priority")); // "FB2" and "BM" read as off
    Document doc;
    doc.channel(3, 2).comment = QStringLiteral("kept");
    CsvImportReport report;
    QString error;
    // Bank index 2, start channel 3, overwrite off. report.text prints bank index 2 as Bank 3.
    QVERIFY2(csv_import_into_bank(t, doc.mem, CsvImportOptions{2, 3, false, 0}, &report, &error),
             qPrintable(error));
    // Eight rows had content: six imported, the file's header line counted as having no frequency,
    // and the 60 MHz row outside the bands.
    QCOMPARE(report.imported, 6);
    QCOMPARE(report.noFrequency, 1); // the file's own header line
    QCOMPARE(report.outOfBand, 1);   // 60 MHz
    QCOMPARE(report.channelsInUse, 0);
    QCOMPARE(report.text(2), QStringLiteral("Imported 6 rows into Bank 3, channels 3 to 8.\n"
                                            "Skipped: 1 row without a frequency, 1 row outside the "
                                            "scanner's bands."));
    // With a layout name the report gains a first line naming the layout. section keeps the first
    // two lines.
    QCOMPARE(report.text(2, csv_layout_rr_name()).section(u'\n', 0, 1),
             QStringLiteral("Recognised layout: RadioReference frequency list.\n"
                            "Imported 6 rows into Bank 3, channels 3 to 8."));
    struct Want
    {
        int ch;
        const char *freq, *tag, *mode, *tone;
    };
    // Frequencies are stored with four decimals. Mode is 1 for every row except 118.3, which gets
    // 0. A row with no tone code stores 0, so CSQ and an empty tone read as 0.
    const Want want[] = {
        {3, "154.2800", "Fire Dispatch", "1", "0"}, {4, "154.1900", "Fire-Tac", "1", "26"},
        {5, "460.1250", "Law Dispatch", "1", "19"}, {6, "453.0062", "Public Works", "1", "51"},
        {7, "118.3000", "Aircraft", "0", "0"},      {8, "851.0125", "Interop", "1", "26"},
    };
    for (const Want &w : want) {
        const Channel &c = doc.channel(w.ch, 2);
        QCOMPARE(c[FieldFreq], QString::fromLatin1(w.freq));
        QCOMPARE(c[FieldTag], QString::fromLatin1(w.tag));
        QCOMPARE(c[FieldMode], QString::fromLatin1(w.mode));
        QCOMPARE(c[FieldTone], QString::fromLatin1(w.tone));
        // Switch fields with no column in the table are stored as 0, and the step as 7.
        for (int f : {FieldAttenuator, FieldDelay, FieldLockout, FieldTrunk, FieldPriority})
            QCOMPARE(c[f], QStringLiteral("0"));
        QCOMPARE(c[FieldStep], QStringLiteral("7"));
    }
    // The import fills the channel's fields but leaves the comment of channel 3 as it was.
    QCOMPARE(doc.channel(3, 2).comment, QStringLiteral("kept"));
    // Channels 2 and 9, just outside the six imported ones, stay empty.
    QVERIFY(doc.is_empty(9, 2));
    QVERIFY(doc.is_empty(2, 2));
}

void TestCsvMapper::importKeepsChannelsInUseAndStopsAtTheBankEnd()
{
    // The empty second row is passed over without being counted. "Nothing|here" counts as a row
    // without a frequency. Row one's on, yes, 1 and X set every switch, and row three's Off, no, 0
    // and empty clear them.
    CsvTable t = table({"146.52|Calling|on|yes|1|X", "", "147.0|Rptr|Off|no|0|", "Nothing|here",
                        "145.5|Simplex||||"},
                       7);
    t.setCell(0, 1, QStringLiteral("Frequency (MHz)"));
    t.setCell(0, 2, QStringLiteral("Tag/Name"));
    t.setCell(0, 3, QStringLiteral("Delay On/Off"));
    t.setCell(0, 4, QStringLiteral("LockOut"));
    t.setCell(0, 5, QStringLiteral("Trunk On/Off"));
    t.setCell(0, 6, QStringLiteral("Priority"));

    Document doc;
    doc.channel(98, 0)[FieldFreq] = QStringLiteral("162.5500");
    doc.channel(98, 0)[FieldTag] = QStringLiteral("Weather");
    // A copy of memory, so each case below restarts from the same state.
    const Memory before = doc.mem;

    // Overwrite off: channel 98 is passed over, 97 and 99 are used, 100 takes the third row.
    CsvImportReport r;
    QVERIFY(csv_import_into_bank(t, doc.mem, CsvImportOptions{0, 97, false, 0}, &r));
    // Three rows land in 97, 99 and 100, and channel 98, already in use, is counted once.
    QCOMPARE(r.imported, 3);
    QCOMPARE(r.channelsInUse, 1);
    QCOMPARE(r.noFrequency, 1);
    QCOMPARE(r.bankFull, 0);
    QCOMPARE(doc.channel(98, 0)[FieldTag], QStringLiteral("Weather"));
    const Channel &c97 = doc.channel(97, 0);
    QCOMPARE(c97[FieldTag], QStringLiteral("Calling"));
    // Lower-case on, yes, 1 and X all read as 1.
    QCOMPARE((QStringList{c97[FieldDelay], c97[FieldLockout], c97[FieldTrunk], c97[FieldPriority]}),
             (QStringList{"1", "1", "1", "1"}));
    QCOMPARE(doc.channel(99, 0)[FieldDelay], QStringLiteral("0"));
    QCOMPARE(doc.channel(100, 0)[FieldTag], QStringLiteral("Simplex"));

    // Overwrite on from channel 99: two rows fit, the third finds the bank full.
    doc.mem = before;
    QVERIFY(csv_import_into_bank(t, doc.mem, CsvImportOptions{0, 99, true, 0}, &r));
    QCOMPARE(r.imported, 2);
    // Rows one and three fill channels 99 and 100, and Simplex finds no channel left.
    QCOMPARE(r.bankFull, 1);
    QCOMPARE(doc.channel(99, 0)[FieldFreq], QStringLiteral("146.5200"));
    QCOMPARE(doc.channel(100, 0)[FieldFreq], QStringLiteral("147.0000"));
    // Bank index 0 prints as Bank 1. Each skip count has its own clause, with "row" in the
    // singular for one.
    QCOMPARE(r.text(0), QStringLiteral("Imported 2 rows into Bank 1, channels 99 to 100.\n"
                                       "Skipped: 1 row without a frequency, 1 row because the bank "
                                       "was full."));

    // Overwrite on over channel 98: the channel in use it replaced is counted and reported.
    doc.mem = before;
    QVERIFY(csv_import_into_bank(t, doc.mem, CsvImportOptions{0, 98, true, 0}, &r));
    // With overwrite on, channel 98 takes the first row, and the channel in use it held is counted
    // as replaced.
    QCOMPARE(r.replaced, 1);
    QCOMPARE(doc.channel(98, 0)[FieldTag], QStringLiteral("Calling"));
    QCOMPARE(r.text(0), QStringLiteral("Imported 3 rows into Bank 1, channels 98 to 100.\n"
                                       "Skipped: 1 row without a frequency.\n"
                                       "Channels in use replaced: 1."));

    // Bad options and a table without a frequency column change nothing.
    doc.mem = before;
    QString error;
    // Bank index 10 and start channel 101 are out of range, so the import returns false.
    QVERIFY(!csv_import_into_bank(t, doc.mem, CsvImportOptions{10, 1, false, 0}, &r, &error));
    QVERIFY(!csv_import_into_bank(t, doc.mem, CsvImportOptions{0, 101, false, 0}, &r, &error));
    // Memory equals the saved copy, so the rejected imports wrote nothing.
    QVERIFY(doc.mem == before);
}

void TestCsvMapper::importTalkgroupFixtureHasNoFrequencies()
{
    // The talkgroup header matches no layout, yet column 3 still gets the Mode label.
    const CsvTable t = openFixture("talkgroups.csv");
    QCOMPARE(t.cell(3, 1), QStringLiteral("1003"));
    QCOMPARE(t.cell(3, 6), QStringLiteral("Fire-Tac"));
    QCOMPARE(t.cell(0, 3), QStringLiteral("Mode"));
    // Nothing in a talkgroup list passes the frequency filter.
    QCOMPARE(csv_open_file(fixture("talkgroups.csv"), filters(true, true)).table.cell(1, 1),
             QString());

    Document doc;
    const Memory before = doc.mem;
    CsvImportReport r;
    QString error;
    // Without a column labelled Frequency (MHz) the import is refused with the message below, and
    // memory stays unchanged.
    QVERIFY(!csv_import_into_bank(t, doc.mem, CsvImportOptions{0, 1, false, 0}, &r, &error));
    QCOMPARE(error, QStringLiteral("No column is labelled \"Frequency (MHz)\"."));
    QVERIFY(doc.mem == before);
}

QTEST_GUILESS_MAIN(TestCsvMapper)
#include "tst_csv_mapper.moc"
