// CSV export: the exact bytes of each option, the file name rule and safe writing.
#include "core/document.h"
#include "core/files/csv_export.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "file_size_limit.h"

using namespace jov;

// Each private slot runs as one test case; a slot ending in _data fills the rows that the slot of
// the same name without the suffix reads with QFETCH.
class TestCsvExport : public QObject
{
    Q_OBJECT
private slots:
    void channelsOfOneBank();
    void allBanksAndDummy();
    void talkgroups();
    void fileName_data();
    void fileName();
    void writeReplacesAndFailsSafely();
};

// Builds n lines in the exact form the export writes for a channel with no frequency: the word
// Empty followed by five commas, each line ended by CR LF.
static QByteArray empties(int n)
{
    return QByteArray("Empty,,,,,\r\n").repeated(n);
}

// Bank index 1 is written as bank 2, and channel c as 100 + c: channel 3 becomes 103 and channel
// 100 becomes 200. Channels 1 and 2 give the two empty lines before 103, and channels 4 to 99 give
// the 96 after it. Channels 5 and 6 are among those 96 because their frequencies read as zero.
void TestCsvExport::channelsOfOneBank()
{
    Document doc;
    Channel &ch = doc.channel(3, 1);
    ch[FieldFreq] = QStringLiteral("146.5200");
    ch[FieldTag] = QStringLiteral("Fire, North");
    ch[FieldTrunk] = QStringLiteral("0");
    ch[FieldDelay] = QStringLiteral("1");
    ch[FieldLockout] = QStringLiteral("0");
    ch[FieldPriority] = QStringLiteral("1");
    // Frequencies that read as 0 are empty whatever their text.
    doc.channel(5, 1)[FieldFreq] = QStringLiteral("0000.0000");
    doc.channel(6, 1)[FieldFreq] = QStringLiteral("Empty");
    // The frequency in its one output form; ";" in a tag is blanked too; Latin-1 bytes stay one
    // byte.
    Channel &other = doc.channel(100, 1);
    other[FieldFreq] = QStringLiteral("0851.01250");
    other[FieldTag] = QString::fromLatin1("a;b\xe9");
    other[FieldTrunk] = other[FieldDelay] = other[FieldLockout] = QStringLiteral("1");
    other[FieldPriority] = QStringLiteral("0");

    // "0851.01250" loses its leading zero and is cut to four decimals, giving 851.0125. In "Fire,
    // North" the comma becomes a blank, giving two blanks, so the tag cannot split the row. The
    // fields "0" and "1" become Off and On.
    const QByteArray expected = "Bank,Channel,Frequency,Trunk,Delay Time,L/O,Tag,Priority\r\n" +
                                empties(2) + "2,103,146.5200,Off,On,Off,Fire  North,On\r\n" +
                                empties(96) + "2,200,851.0125,On,On,On,a b\xe9,Off\r\n";
    // CurrentBank with bank index 1 writes the header line and then that bank's 100 channels, with
    // no other bank.
    QCOMPARE(csv_export_bytes(doc.mem, CsvExportKind::CurrentBank, 1), expected);
}

void TestCsvExport::allBanksAndDummy()
{
    Document doc;
    doc.channel(1, 0)[FieldFreq] = QStringLiteral("30.0000");
    doc.channel(100, 9)[FieldFreq] = QStringLiteral("406.0000");
    doc.channel(1, DummyBank)[FieldFreq] = QStringLiteral("162.5500");

    // The Dummy bank is passed as the current bank, yet AllBanks still writes the ten banks 0 to
    // 9, giving 1000 channel lines after the header.
    const QByteArray all = csv_export_bytes(doc.mem, CsvExportKind::AllBanks, DummyBank);
    // Splitting on LF leaves the CR at the end of each piece, which is why the expected lines end
    // in \r.
    const QList<QByteArray> lines = all.split('\n');
    QCOMPARE(lines.size(), 1 + 1000 + 1); // the last element is after the final CR LF
    QCOMPARE(lines[1], QByteArray("1,1,30.0000,,,,,\r"));
    // Bank index 9, channel 100 is numbered 10 and 1000, because channel numbers run on across
    // banks as 100 × bank + channel.
    QCOMPARE(lines[1000], QByteArray("10,1000,406.0000,,,,,\r"));
    QVERIFY(!all.contains("162.5500")); // the Dummy bank is not one of the ten
    // Of the 1000 channels, two have a frequency, leaving 998 empty lines.
    QCOMPARE(all.count("Empty,,,,,\r\n"), 998);

    // The current bank may be the Dummy bank: bank number 11, channel numbers 1001..1100.
    const QByteArray dummy = csv_export_bytes(doc.mem, CsvExportKind::CurrentBank, DummyBank);
    QVERIFY(dummy.contains("\r\n11,1001,162.5500,,,,,\r\n"));
}

// Talkgroups are indexed 1 to 100 in each bank and printed as group_slot with ten slots to a
// group. Talkgroup 1 is 1_1, 10 is 1_10, 11 is 2_1 and 100 is 10_10.
void TestCsvExport::talkgroups()
{
    Document doc;
    doc.bank(0).talkgroups[1][TgId] = QStringLiteral("1001");
    doc.bank(0).talkgroups[1][TgTag] = QStringLiteral("Dispatch");
    doc.bank(0).talkgroups[10][TgId] = QStringLiteral("1010");
    doc.bank(0).talkgroups[11][TgTag] = QStringLiteral("tag, only");
    doc.bank(3).talkgroups[100][TgId] = QStringLiteral("04-123");

    const QByteArray one = csv_export_bytes(doc.mem, CsvExportKind::TalkgroupsCurrent, 0);
    // A talkgroup with neither ID nor tag is still written, as its index followed by two empty
    // fields.
    QVERIFY(one.startsWith("Index,ID,Tag\r\n1_1,1001,Dispatch\r\n1_2,,\r\n"));
    // The tag "tag, only" is written unchanged, comma included, while channel tags have their
    // commas blanked.
    QVERIFY(one.contains("\r\n1_10,1010,\r\n2_1,,tag, only\r\n"));
    QVERIFY(one.endsWith("\r\n10_9,,\r\n10_10,,\r\n"));
    // One header line plus 100 talkgroup lines gives 101 CR LF pairs.
    QCOMPARE(one.count("\r\n"), 101);

    // TalkgroupsAll writes all ten banks whatever bank index it is passed, under a single header:
    // 1 + 10 × 100 = 1001 lines.
    const QByteArray all = csv_export_bytes(doc.mem, CsvExportKind::TalkgroupsAll, 5);
    QCOMPARE(all.count("\r\n"), 1001);
    QCOMPARE(all.count("Index,ID,Tag"), 1);
    QCOMPARE(all.count("1_1,"), 10); // every bank repeats the same index sequence
    const QList<QByteArray> lines = all.split('\n');
    QCOMPARE(lines[1 + 3 * 100 + 99], QByteArray("10_10,04-123,\r"));
}

// The .CSV extension is added unless the name already ends in exactly .csv or .CSV, so .Csv gets
// .CSV added after it. A path with .csv in a folder name is left unchanged even though its file
// name has no extension.
void TestCsvExport::fileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "banks"
                                  << "banks.CSV";
    QTest::newRow("lower") << "banks.csv"
                           << "banks.csv";
    QTest::newRow("upper") << "banks.CSV"
                           << "banks.CSV";
    QTest::newRow("other case") << "banks.Csv"
                                << "banks.Csv.CSV";
    QTest::newRow("in folder name") << "/tmp/x.csv.d/banks"
                                    << "/tmp/x.csv.d/banks";
}

void TestCsvExport::fileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(csv_export_file_name(chosen), written);
}

// Returns a marker text when the file cannot be opened. A missing file therefore fails the byte
// comparisons instead of reading as an empty array.
static QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void TestCsvExport::writeReplacesAndFailsSafely()
{
    // The output file is first filled with other bytes, so the comparison below proves a
    // successful write replaces the whole old content.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("previous content\r\n");
    }
    Document doc;
    doc.channel(1, 0)[FieldFreq] = QStringLiteral("30.0000");
    QString error;
    QVERIFY(write_csv_export(doc.mem, CsvExportKind::CurrentBank, 0, path, &error));
    const QByteArray written = contents(path);
    QCOMPARE(written, csv_export_bytes(doc.mem, CsvExportKind::CurrentBank, 0));

    // Every failure must set the fixed error text with its Err and Error parts and leave the file
    // exactly as the successful write left it. Clearing the error lets the next case start from
    // empty.
    const auto checkFailure = [&](const char *what) {
        QVERIFY2(error.startsWith(QStringLiteral("Problem in export routine 1.\r\n Err = ")), what);
        QVERIFY2(error.contains(QStringLiteral("\r\n Error: ")), what);
        QVERIFY2(contents(path) == written, what);
        error.clear();
    };
    // The document is changed before the failing writes, so a write that did reach the file would
    // show up as different bytes.
    doc.channel(2, 0)[FieldFreq] = QStringLiteral("40.0000");

    QVERIFY(!write_csv_export(doc.mem, CsvExportKind::AllBanks, 0,
                              dir.filePath(QStringLiteral("missing/x.csv")), &error));
    checkFailure("missing folder");

    // A folder the user may not write to (an administrator may, so the case is skipped then).
    const QFile::Permissions perms = QFile::permissions(dir.path());
    // The owner keeps only read and search rights on the folder. The probe then shows whether this
    // process can still create files there.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QFile probe(dir.filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly)) {
        QVERIFY(!write_csv_export(doc.mem, CsvExportKind::AllBanks, 0, path, &error));
        QFile::setPermissions(dir.path(), perms);
        checkFailure("read-only folder");
    }
    // Removes the probe if it was created, which happens only when the folder stayed writable.
    probe.remove();
    QFile::setPermissions(dir.path(), perms);

    // A disk that fills up half-way.
    bool ok = true;
    {
        // When limit.active is false, the test ends here without failing, and the cut-short case
        // is not run.
        FileSizeLimit limit(4096);
        if (!limit.active)
            return;
        // The all-banks export has over 1000 lines of at least 12 bytes each, so it runs well past
        // the 4096-byte limit.
        ok = write_csv_export(doc.mem, CsvExportKind::AllBanks, 0, path, &error);
    }
    QVERIFY(!ok);
    checkFailure("write cut short");
    // Only out.csv is left in the folder, so the failed write left no second or partial file
    // beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.csv")});
}

// Builds main() around a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csv_export.moc"
