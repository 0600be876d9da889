// The files that peers and users keep, held byte for byte to checked-in copies in
// tests/fixtures/golden/: any change to one of them shows as a diff in review. After a deliberate
// change of a format, run this test with JOV_UPDATE_GOLDEN=1 to rewrite the copies, and review
// the diff before committing it.
#include "comms/records.h"
#include "core/files/channel_file.h"
#include "core/files/csv_export.h"
#include "sample_memory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace jov;

namespace {

// The sample memory (every trunk type, talkgroups in each type's form, search ranges) with the
// kinds of data it leaves out: comments, renamed banks, Latin-1 text.
Memory fixtureMemory()
{
    Memory mem = jovtest::sample_document().mem;
    mem.banks[0].name = QStringLiteral("Bank: Home");
    mem.banks[3].name = QString::fromLatin1("Bank: Caf\xe9");
    mem.banks[0].channels[1].comment = QStringLiteral("Calling channel");
    mem.banks[2].channels[5].comment = QString::fromLatin1("Na\xefve, with a comma");
    return mem;
}

QString goldenPath(const QString &name)
{
    return QStringLiteral(JOV_TEST_SOURCE_DIR "/tests/fixtures/golden/") + name;
}

} // namespace

class TestGoldenFiles : public QObject
{
    Q_OBJECT
private slots:
    void sameBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const Memory mem = fixtureMemory();
        QTest::newRow("channel data file")
            << QStringLiteral("memory.rsm") << channel_file_bytes(mem);
        QTest::newRow("CSV export of a bank")
            << QStringLiteral("bank3.csv") << csv_export_bytes(mem, CsvExportKind::CurrentBank, 2);
        QTest::newRow("CSV export of all talkgroups")
            << QStringLiteral("talkgroups.csv")
            << csv_export_bytes(mem, CsvExportKind::TalkgroupsAll, 0);
        // The trace a send leaves in the settings folder.
        Memory sent = mem;
        SendRecords records;
        QTemporaryDir settings;
        QString error;
        QVERIFY2(prepare_send(sent, records, settings.path(), &error), qPrintable(error));
        QFile trace(settings.filePath(QStringLiteral("sendtest433.txt")));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        QTest::newRow("send trace") << QStringLiteral("sendtest433.txt") << trace.readAll();
    }
    void sameBytes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFile f(goldenPath(name));
        if (qEnvironmentVariableIsSet("JOV_UPDATE_GOLDEN")) {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
        }
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QByteArray want = f.readAll();
        if (bytes == want)
            return;
        // The first line that differs, so the failure says what changed.
        const QList<QByteArray> got = bytes.split('\n'), kept = want.split('\n');
        qsizetype line = 0;
        while (line < got.size() && line < kept.size() && got[line] == kept[line])
            ++line;
        QFAIL(qPrintable(QStringLiteral("%1 differs at line %2:\n  now:    %3\n  golden: %4")
                             .arg(name)
                             .arg(line + 1)
                             .arg(QString::fromLatin1(got.value(line)))
                             .arg(QString::fromLatin1(kept.value(line)))));
    }
};

QTEST_GUILESS_MAIN(TestGoldenFiles)
#include "tst_golden_files.moc"
