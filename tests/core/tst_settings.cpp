// setup.ini, the registry convention and the small state files.
#include "core/settings/registry_store.h"
#include "core/settings/setting_ranges.h"
#include "core/settings/settings.h"
#include "core/settings/state_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace jov;

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void defaultsWrittenInOrder();
    void readClampsAndForces_data();
    void readClampsAndForces();
    void registryTrailingX();
    void stateFiles();
    void damagedWindowDatHeldInRange_data();
    void damagedWindowDatHeldInRange();
    void serviceTimeout_data();
    void serviceTimeout();
    void defaultData();
    void recentFiles();

private:
    // One temporary directory serves every slot of this object, so a file name used by one test
    // may already hold another test's bytes and is written again before it is read.
    QTemporaryDir m_dir;
    // Joins a Latin-1 file name onto the temporary directory.
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    void writeFile(const char *name, const QByteArray &bytes)
    {
        QFile f(path(name));
        // On failure QVERIFY marks the test failed and returns from this helper only, and the file
        // closes when f leaves scope.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const char *name) const
    {
        QFile f(path(name));
        // A file that cannot be opened reads as empty bytes, so a missing file and an empty one
        // look alike to the checks.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

void TestSettings::defaultsWrittenInOrder()
{
    Settings s;
    // Loading a file that does not exist leaves every setting at its default.
    s.load(path("missing.ini"));
    QVERIFY(s.save(path("setup.ini")));
    // The saved bytes must match exactly: CR LF line ends, the setup keys in this fixed order,
    // then a cputune section with two empty values.
    const QByteArray expected = "[setup]\r\nffont=1\r\nmodel=0\r\nsmart=0\r\nround=1\r\nzero="
                                "0\r\nbandplan=1\r\nsavenames=1\r\n"
                                "cleartag=0\r\nsynctagsr=1\r\nsynctagst=1\r\nremtags=0\r\ncopytags="
                                "0\r\nshiftdir=1\r\nconfirm=0\r\n"
                                "delid=1\r\ntextra=0\r\nloadlast=0\r\ntabwidth=0\r\nlinkbank="
                                "0\r\noption1=0\r\noption2=0\r\n"
                                "option3=0\r\noption4=0\r\noption5=0\r\noption6=0\r\noption7="
                                "0\r\noption8=0\r\noption9=0\r\n"
                                "option10=0\r\noption11=1\r\noption12=0\r\nvcstat=0\r\nalign="
                                "0\r\nexpert=0\r\nbackupdelay=5\r\n"
                                "backena=1\r\nfindoptie0=0\r\nfindoptie1=0\r\nfindoptie2="
                                "0\r\nqview=1\r\nvstart=0\r\nvpos=0\r\n"
                                "infob=0\r\nvcm=0\r\n[cputune]\r\nval2=\r\nval3=\r\n";
    QCOMPARE(readFile("setup.ini"), expected);
}

void TestSettings::readClampsAndForces_data()
{
    // Each row puts one line into the setup section, reads the key back through value and then
    // looks for the line that setupIniBytes writes.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("saved"); // the line as saved; empty: no line
    // backupdelay is held between 1 and 99, so 0 reads as 1 and 250 as 99.
    QTest::newRow("backupdelay 0")
        << QByteArray("backupdelay=0") << "backupdelay" << 1 << QByteArray("backupdelay=1");
    QTest::newRow("backupdelay 250")
        << QByteArray("backupdelay=250") << "backupdelay" << 99 << QByteArray("backupdelay=99");
    // align 7 is out of range and reads as 0.
    QTest::newRow("align 7") << QByteArray("align=7") << "align" << 0 << QByteArray("align=0");
    // model keeps the 7 it was read with, but setupIniBytes writes no model line at all.
    QTest::newRow("model 7") << QByteArray("model=7") << "model" << 7 << QByteArray();
    // loadlast and bandplan keep the out-of-range number they were read with, yet are saved as 0,
    // so reading and saving apply different rules.
    QTest::newRow("loadlast 2") << QByteArray("loadlast=2") << "loadlast" << 2
                                << QByteArray("loadlast=0");
    QTest::newRow("bandplan -3") << QByteArray("bandplan=-3") << "bandplan" << -3
                                 << QByteArray("bandplan=0");
    // Text that is not a number reads as 0.
    QTest::newRow("not a number") << QByteArray("expert=yes") << "expert" << 0
                                  << QByteArray("expert=0");
    // A fraction is rounded half to even, so 2.5 gives 2.
    QTest::newRow("half to even") << QByteArray("bandplan=2.5") << "bandplan" << 2
                                  << QByteArray("bandplan=2");
    // smart and shiftdir are forced to 0 and 1 whatever the file says.
    QTest::newRow("forced smart") << QByteArray("smart=1") << "smart" << 0 << QByteArray("smart=0");
    QTest::newRow("forced shiftdir")
        << QByteArray("shiftdir=0") << "shiftdir" << 1 << QByteArray("shiftdir=1");
    // The key matches without regard to case and with blanks trimmed around key and value, and the
    // save writes the lower-case key.
    QTest::newRow("case and blanks")
        << QByteArray("  ZERO = 1 ") << "zero" << 1 << QByteArray("zero=1");
}

void TestSettings::readClampsAndForces()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, key);
    QFETCH(int, value);
    QFETCH(QByteArray, saved);
    // The same line with an x appended sits first under another section, so the value must come
    // from the setup section's own copy.
    writeFile("in.ini", "[other]\r\n" + line + "x\r\n[setup]\r\n" + line + "\r\n");
    Settings s;
    s.load(path("in.ini"));
    QCOMPARE(s.value(key), value);
    const QByteArray out = s.setupIniBytes();
    if (saved.isEmpty())
        QVERIFY(!out.contains("\r\n" + key.toLatin1() + "="));
    else
        QVERIFY2(out.contains("\r\n" + saved + "\r\n"), out.constData());
}

void TestSettings::registryTrailingX()
{
    RegistryStore reg = RegistryStore::onFile(path("reg.ini"));
    // With nothing stored the default is returned with its trailing x removed.
    QCOMPARE(reg.read_registry_value(QStringLiteral("savedir"), QStringLiteral("unknownx")),
             QStringLiteral("unknown"));
    // Stored text is trimmed and its trailing x removed on reading, so " 2x " reads as "2".
    reg.write_registry_value(QStringLiteral("scanmodel"), QStringLiteral(" 2x "));
    QCOMPARE(reg.read_registry_value(QStringLiteral("scanmodel"), QStringLiteral("0x")),
             QStringLiteral("2"));
    QCOMPARE(reg.read_int(QStringLiteral("scanmodel"), 0), 2);
    reg.write_registry_value(QStringLiteral("typed"),
                             QStringLiteral("5")); // typed by hand without the x
    // A stored value without the trailing x reads as an empty string, neither "5" nor the default.
    QCOMPARE(reg.read_registry_value(QStringLiteral("typed"), QStringLiteral("0x")), QString());
    reg.write_text(QStringLiteral("opendir"), QStringLiteral("/home/me/scans"));
    // sync is called before the file is read so that the written text is on disk.
    reg.sync();
    QVERIFY(readFile("reg.ini").contains("opendir=/home/me/scans"));
}

void TestSettings::stateFiles()
{
    // After the presence flag come left, top, width, height and state; each is written with a
    // trailing blank and CR LF, and a number that is not negative also gets a leading blank.
    QVERIFY(write_window_dat(path("window.dat"), {true, -5, 20, -1, 300, 2}));
    QCOMPARE(readFile("window.dat"), QByteArray("-5 \r\n 20 \r\n-1 \r\n 300 \r\n 2 \r\n"));
    // Reading corrects values below zero: left -5 becomes 100 and width -1 becomes 1000, while
    // top, height and state keep their values.
    const WindowPlacement p = read_window_dat(path("window.dat"));
    QVERIFY(p.present);
    QCOMPARE(p.left, 100);
    QCOMPARE(p.top, 20);
    QCOMPARE(p.width, 1000);
    QCOMPARE(p.height, 300);
    QCOMPARE(p.state, 2);
    QVERIFY(!read_window_dat(path("none.dat")).present);

    // Widths below 100 read as 100 and those above 7000 as 7000, and the file lists five widths
    // while six come back, the sixth as 100.
    writeFile("tabw785.ini", " 50 \r\n 1200 \r\n 9000 \r\n 700 \r\n 2000 \r\n");
    QCOMPARE(read_column_widths(path("tabw785.ini")),
             (QList<int>{100, 1200, 7000, 700, 2000, 100}));
    // A missing file gives an empty list rather than default widths.
    QVERIFY(read_column_widths(path("none.ini")).isEmpty());

    QVERIFY(
        write_names_dat(path("names.dat"), {QStringLiteral("Bank: 1"), QStringLiteral("Dummy")}));
    // Each name is written on its own line ending in CR LF.
    QCOMPARE(readFile("names.dat"), QByteArray("Bank: 1\r\nDummy\r\n"));

    // A comma and a blank in the path survive writing and reading, and a missing file reads as an
    // empty string.
    QVERIFY(write_lastfile(path("lastfile.ini"), QStringLiteral("/data/my, file.rsm")));
    QCOMPARE(read_lastfile(path("lastfile.ini")), QStringLiteral("/data/my, file.rsm"));
    QCOMPARE(read_lastfile(path("none.ini")), QString());
}

void TestSettings::damagedWindowDatHeldInRange_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("placement"); // left, top, width, height, state
    // 32767 * 15 = 491505, the highest value a coordinate or size keeps after reading.
    const int top = 32767 * 15;
    QTest::newRow("in range") << QByteArray(" 1500 \r\n 1200 \r\n 12000 \r\n 6000 \r\n 0 \r\n")
                              << QList<int>{1500, 1200, 12000, 6000, 0};
    // Positions far past 491505 are pulled down to it, while sizes below it are kept.
    QTest::newRow("beyond every screen")
        << QByteArray(" 99999999 \r\n 99999999 \r\n 9000 \r\n 6000 \r\n 0 \r\n")
        << QList<int>{top, top, 9000, 6000, 0};
    // Values near or past the int maximum, including 99999999999, which does not fit in an int,
    // all end at 491505; top 1 and state 2 are unchanged.
    QTest::newRow("near the largest number")
        << QByteArray(" 2147483641 \r\n 1 \r\n 2147483647 \r\n 99999999999 \r\n 2 \r\n")
        << QList<int>{top, 1, top, top, 2};
    // Negative values are corrected before the upper limit applies: left and top become 100, width
    // and height 1000.
    QTest::newRow("negative still corrected first")
        << QByteArray("-2147483648 \r\n-1 \r\n-5 \r\n-99999999999 \r\n 0 \r\n")
        << QList<int>{100, 100, 1000, 1000, 0};
    // 0 and 491505 are kept and 491506 becomes 491505; a height of 0 is kept, so only negative
    // values are replaced.
    QTest::newRow("the range's ends") << QByteArray(" 0 \r\n 491505 \r\n 491506 \r\n 0 \r\n 1 \r\n")
                                      << QList<int>{0, top, top, 0, 1};
}

void TestSettings::damagedWindowDatHeldInRange()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, placement);
    writeFile("window.dat", bytes);
    const WindowPlacement p = read_window_dat(path("window.dat"));
    QVERIFY(p.present);
    QCOMPARE((QList<int>{p.left, p.top, p.width, p.height, p.state}), placement);
}

void TestSettings::serviceTimeout_data()
{
    // service_timeout_ms turns stored seconds into milliseconds, keeps the given default of 30000
    // for zero or less, and holds the result at one hour, 3600000.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("ms");
    QTest::newRow("zero keeps the default") << 0 << 30000;
    QTest::newRow("negative keeps the default") << -5 << 30000;
    QTest::newRow("one second") << 1 << 1000;
    QTest::newRow("an hour") << 3600 << 3600000;
    QTest::newRow("past an hour") << 3601 << 3600000;
    // 2147484 * 1000 is past the int maximum of 2147483647, and the result must still be the
    // one-hour limit rather than a wrapped number.
    QTest::newRow("would overflow times 1000") << 2147484 << 3600000;
    QTest::newRow("largest number") << 2147483647 << 3600000;
}

void TestSettings::serviceTimeout()
{
    QFETCH(int, stored);
    QFETCH(int, ms);
    QCOMPARE(service_timeout_ms(stored, 30000), ms);
}

void TestSettings::defaultData()
{
    // A missing file gives default switch and value tables, of which a few entries are checked
    // here.
    const DefaultData d = read_defdata(path("none.ini"));
    QCOMPARE(d.sw[0], 1);
    QCOMPARE(d.val[1], 1); // delay on
    QCOMPARE(d.val[0], 0);
    QCOMPARE(d.sw[3], 0);
    QCOMPARE(d.sw[4], 1);
    DefaultData changed = d;
    changed.sw[2] = 0;
    changed.val[0] = 1;
    changed.val[7] = 42; // unknown indices are carried unchanged
    QVERIFY(write_defdata(path("defdata.ini"), changed));
    // The file holds 22 CR LF lines, and reading it back returns the same tables, index 7
    // included.
    QCOMPARE(readFile("defdata.ini").count("\r\n"), 22);
    QCOMPARE(read_defdata(path("defdata.ini")), changed);
    // Every one of the 22 lines holds 7.
    writeFile("bad.ini", QByteArray(" 7 \r\n").repeated(22));
    QCOMPARE(read_defdata(path("bad.ini")).sw[0], 0); // a switch other than 0/1 becomes 0
}

void TestSettings::recentFiles()
{
    RecentFiles rf(path("lastfiles.ini"));
    // A new list shows four "Not Used" entries.
    QCOMPARE(rf.entries(), QStringList(4, QStringLiteral("Not Used")));
    for (const char *f : {"/a.rsm", "/b.rsm", "/c.rsm", "/d.rsm", "/e.rsm"})
        rf.add(QString::fromLatin1(f));
    // After five adds only the four most recent are shown, newest first.
    QCOMPARE(rf.shown(), (QStringList{u"/e.rsm"_qs, u"/d.rsm"_qs, u"/c.rsm"_qs, u"/b.rsm"_qs}));
    rf.add(QStringLiteral("/c.rsm")); // already listed: not moved to the top
    QCOMPARE(rf.shown().first(), QStringLiteral("/e.rsm"));
    // The file opens with a Recent Files section whose keys are numbered from 1, the newest first.
    QVERIFY(readFile("lastfiles.ini").startsWith("[Recent Files]\r\nRecentFile1=/e.rsm\r\n"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
