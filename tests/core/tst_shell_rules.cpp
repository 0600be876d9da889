// The start-up values, File New's table and the automatic backup's name.
#include "core/document.h"
#include "core/files/channel_file.h"
#include "core/settings/registry_store.h"
#include "core/settings/settings.h"
#include "core/settings/startup.h"

#include <QTemporaryDir>
#include <QTest>

using namespace jov;

class TestShellRules : public QObject
{
    Q_OBJECT
private slots:
    // Rows give the stored scanmodel and savedir texts, an empty one meaning nothing is written,
    // and the sub-model and save folder read_startup_values must report.
    void startupValues_data()
    {
        QTest::addColumn<QString>("scanmodel");
        QTest::addColumn<QString>("savedir");
        QTest::addColumn<int>("subModel");
        QTest::addColumn<QString>("saveDir");
        QTest::newRow("nothing stored") << QString() << QString() << 0 << "SETTINGS";
        // The trailing x is removed on reading, so "2x" gives sub-model 2 and "/data/x" gives
        // "/data/".
        QTest::newRow("PRO-2051") << "2x"
                                  << "/data/x" << 2 << "/data/";
        // A sub-model above the range is held at 2, and "unknownx", which reads as "unknown",
        // falls back to the folder passed in.
        QTest::newRow("sub-model too high") << "7x"
                                            << "unknownx" << 2 << "SETTINGS";
        // A negative sub-model becomes 0, and "/d x" keeps its blank as "/d ".
        QTest::newRow("sub-model negative") << "-3x"
                                            << "/d x" << 0 << "/d ";
    }
    void startupValues()
    {
        QFETCH(QString, scanmodel);
        QFETCH(QString, savedir);
        QTemporaryDir dir;
        RegistryStore reg = RegistryStore::onFile(dir.filePath(QStringLiteral("reg.ini")));
        if (!scanmodel.isEmpty())
            reg.write_registry_value(QStringLiteral("scanmodel"), scanmodel);
        if (!savedir.isEmpty())
            reg.write_registry_value(QStringLiteral("savedir"), savedir);
        const StartupValues v = read_startup_values(reg, QStringLiteral("SETTINGS"));
        QTEST(v.subModel, "subModel");
        QTEST(v.saveDir, "saveDir");
        // In every row backDir is the folder passed in.
        QCOMPARE(v.backDir, QStringLiteral("SETTINGS"));
    }

    // checked_alignment keeps 0 and 2, returns 0 for 7 and -1, and writes the value it returns
    // back into the settings.
    void alignmentIsClamped_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("used");
        QTest::newRow("left") << 0 << 0;
        QTest::newRow("right") << 2 << 2;
        QTest::newRow("too high") << 7 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void alignmentIsClamped()
    {
        QFETCH(int, stored);
        QFETCH(int, used);
        Settings s;
        s.set(QStringLiteral("align"), stored);
        QCOMPARE(checked_alignment(s), used);
        QCOMPARE(s.value(QStringLiteral("align")), used);
    }

    void fileNewTable()
    {
        Document doc;
        doc.fileName = QStringLiteral("/x/old.rsm");
        doc.bank(3).name = QStringLiteral("Fire");
        doc.channel(5, 3)[FieldFreq] = QStringLiteral("155.5050");
        doc.channel(5, 3).comment = QStringLiteral("note");
        doc.bank(3).trunkType = QStringLiteral("4");
        doc.mem.searchRanges[2][0] = QStringLiteral("118.0000");
        // The name, the bank names and the channel cells are reset; bank names count from 1, so
        // bank index 3 becomes "Bank 4", the dummy bank is named "Dummy", frequencies read
        // "Empty", comments and search ranges are cleared and the trunk type becomes "0".
        file_new_table(doc);
        QCOMPARE(doc.fileName, QStringLiteral("Untitled"));
        QCOMPARE(doc.bank(3).name, QStringLiteral("Bank 4"));
        QCOMPARE(doc.bank(DummyBank).name, QStringLiteral("Dummy"));
        QCOMPARE(doc.channel(5, 3)[FieldFreq], QStringLiteral("Empty"));
        QCOMPARE(doc.channel(5, 3).comment, QString());
        QCOMPARE(doc.bank(3).trunkType, QStringLiteral("0"));
        QCOMPARE(doc.mem.searchRanges[2][0], QString());
    }

    void backupName()
    {
        const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 30));
        // The name is day, month, four-digit year, hour, minute and second, each two-digit part
        // zero-padded, joined by underscores, then " membackup.rsm".
        QCOMPARE(backup_file_name(when), QStringLiteral("07_03_2026_09_05_30 membackup.rsm"));
    }
};

// No application object is created here, unlike the other test files.
QTEST_APPLESS_MAIN(TestShellRules)
#include "tst_shell_rules.moc"
