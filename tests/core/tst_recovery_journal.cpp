// The recovery journal: what it keeps, what it refuses, its locks, setting it aside, and the
// file stamps that tell whether another program wrote a file.
#include "core/files/file_stamp.h"
#include "core/files/recovery_journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace jov;

namespace {

JournalContents sample()
{
    JournalContents c;
    for (int b = 0; b < RealBankCount; ++b) {
        Bank &bank = c.mem.banks[size_t(b)];
        bank.name = QStringLiteral("Bank, \"%1\"").arg(b);
        for (int ch = 0; ch <= ChannelsPerBank; ++ch)
            for (int f = 0; f < ChannelFieldCount; ++f)
                bank.channels[size_t(ch)][f] = QStringLiteral("%1.%2.%3").arg(b).arg(ch).arg(f);
        bank.channels[3].comment = QStringLiteral("line\r\nbreak, comma \"quote\" \u20ac \u00e9");
        bank.trunkType = QStringLiteral("4");
        bank.trunkSettings[TsControlChannel] = QStringLiteral("cc%1").arg(b);
        bank.trunkParams[7][2] = QStringLiteral("p%1").arg(b);
        bank.talkgroups[100] = {QStringLiteral("16"), QStringLiteral("Fire"), QStringLiteral("1"),
                                QStringLiteral("0"), QString()};
        bank.scanlistTags[9] = QStringLiteral("list %1").arg(b);
    }
    c.mem.searchRanges[9] = {QStringLiteral("144"), QStringLiteral("148"), {}, {}, {}};
    c.subModel = 2;
    c.fileName = QStringLiteral("/home/u/My Scanner Data Files/JOV433/county.rsm");
    c.written = QDateTime::fromMSecsSinceEpoch(1797000000123);
    c.original = {true, 4242, 1796999000456, QByteArray(32, 'h')};
    return c;
}

// A journal built by hand from the format's words, around any body.
QByteArray framed(const QByteArray &body)
{
    return "JOV433 recovery journal 1\nlength " + QByteArray::number(body.size()) + "\nblake2b " +
           QCryptographicHash::hash(body, QCryptographicHash::Blake2b_256).toHex() + "\n\n" + body;
}

} // namespace

class TestRecoveryJournal : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Every field comes back as it was, text the channel data file could not carry included; the
    // Dummy bank is not kept.
    void keepsEveryTable()
    {
        JournalContents c = sample();
        c.mem.banks[DummyBank].channels[1][FieldFreq] = QStringLiteral("999.0000");
        const QString path = m_dir.filePath(QStringLiteral("keep.jov"));
        QString error;
        QVERIFY2(write_journal(path, c, &error), qPrintable(error));
        QVERIFY(readAll(path).startsWith("JOV433 recovery journal 1\nlength "));
        JournalContents back;
        QVERIFY2(read_journal(path, &back, &error), qPrintable(error));
        c.mem.banks[DummyBank] = Bank{};
        QVERIFY(back.mem == c.mem);
        QCOMPARE(back.subModel, 2);
        QCOMPARE(back.fileName, c.fileName);
        QVERIFY(back.unsaved);
        QCOMPARE(back.written, c.written);
        QVERIFY(back.original == c.original);
    }

    // Anything but a whole journal is refused, and the target is left alone.
    void refusesDamagedJournals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = journal_bytes(sample());
        const qsizetype bodyAt = good.indexOf("\n\n") + 2;
        QByteArray flipped = good;
        flipped[bodyAt + 100] = char(flipped.at(bodyAt + 100) ^ 1);
        QByteArray wrongLength = good;
        wrongLength.replace("length ", "length 1");
        QTest::newRow("empty") << QByteArray() << "not a recovery journal";
        QTest::newRow("other file") << QByteArray("[BANK],1,x\r\n") << "not a recovery journal";
        QTest::newRow("newer format")
            << QByteArray(good).replace("journal 1\n", "journal 2\n") << "not a recovery journal";
        QTest::newRow("cut in the header") << good.left(40) << "header is damaged";
        QTest::newRow("cut in the body") << good.left(bodyAt + 1000) << "cut short";
        QTest::newRow("header only") << good.left(bodyAt) << "cut short";
        QTest::newRow("a byte more") << good + 'x' << "longer than its header";
        QTest::newRow("a byte changed") << flipped << "contents are damaged";
        QTest::newRow("length changed") << wrongLength << "cut short";
        // Checksum and length agree, but the tables end early or run on.
        QTest::newRow("tables end early") << framed(good.mid(bodyAt, 5000)) << "incomplete";
        QTest::newRow("tables run on") << framed(good.mid(bodyAt) + "xx") << "incomplete";
    }
    void refusesDamagedJournals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        JournalContents out;
        out.fileName = QStringLiteral("untouched");
        QString error;
        QVERIFY(!parse_journal(bytes, &out, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(out.fileName, QStringLiteral("untouched"));
        QVERIFY(out.mem == Memory{});
    }

    // Each slot has its own journal; a held slot's journal is nobody's to take; a slot given up
    // without removing its journal (the program ended without cleaning up) leaves it to be found.
    void slotsAndLeftJournals()
    {
        const QString folder = m_dir.filePath(QStringLiteral("slots"));
        auto a = std::make_unique<JournalSlot>();
        JournalSlot b;
        QString error;
        QVERIFY2(a->claim(folder, &error), qPrintable(error));
        QVERIFY(b.claim(folder, &error));
        QVERIFY(a->journalPath() != b.journalPath());
        QVERIFY(
            QFileInfo(a->journalPath())
                .fileName()
                .startsWith(QStringLiteral("recovery-%1").arg(QCoreApplication::applicationPid())));
        QVERIFY(a->write(sample(), &error));
        QVERIFY(b.write(sample(), &error));
        QVERIFY(left_journals(folder).empty());

        const QString aPath = a->journalPath();
        a.reset();
        QVERIFY(QFileInfo::exists(aPath));
        {
            const std::vector<LeftJournal> left = left_journals(folder);
            QCOMPARE(left.size(), size_t(1));
            QCOMPARE(left.front().path, aPath);
            // Taken by the first caller until it lets go.
            QVERIFY(left_journals(folder).empty());
        }
        QCOMPARE(left_journals(folder).size(), size_t(1));

        // A new slot does not take the left journal's name.
        JournalSlot c;
        QVERIFY(c.claim(folder, &error));
        QVERIFY(c.journalPath() != aPath && c.journalPath() != b.journalPath());

        b.release();
        QVERIFY(!QFileInfo::exists(b.journalPath()));
        // a's journal (its stale lock went when it was taken) and c's lock
        QCOMPARE(QDir(folder).entryList({QStringLiteral("recovery-*")}, QDir::Files).size(), 2);
    }

    // A lock whose process is no longer running is stale: the journal beside it is left over.
    void lockOfAnEndedProcessIsStale()
    {
        const QString folder = m_dir.filePath(QStringLiteral("stale"));
        QVERIFY(QDir().mkpath(folder));
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForStarted(10000));
        const qint64 pid = ended.processId();
        QVERIFY(ended.waitForFinished(10000));
        const QString base = folder + QStringLiteral("/recovery-%1").arg(pid);
        QVERIFY(write_journal(base + QStringLiteral(".jov"), sample(), nullptr));
        QFile lock(base + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(pid) + "\nJOV433\n" + QSysInfo::machineHostName().toUtf8() +
                   "\n");
        lock.close();
        // A lock left without its journal is cleared on the way.
        QFile lone(folder + QStringLiteral("/recovery-999998.lock"));
        QVERIFY(lone.open(QIODevice::WriteOnly));
        lone.write("999998\nJOV433\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lone.close();

        const std::vector<LeftJournal> left = left_journals(folder);
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(left.front().path, base + QStringLiteral(".jov"));
        QVERIFY(!QFileInfo::exists(lone.fileName()));
    }

    void setAsideKeepsEveryJournal()
    {
        const QString backups = m_dir.filePath(QStringLiteral("aside/backup"));
        const QDateTime when(QDate(2026, 12, 13), QTime(4, 11, 26));
        QStringList aside;
        for (int i = 0; i < 2; ++i) {
            const QString path = m_dir.filePath(QStringLiteral("j%1.jov").arg(i));
            QVERIFY(write_journal(path, sample(), nullptr));
            QString to, error;
            QVERIFY2(set_journal_aside(path, backups, when, &to, &error), qPrintable(error));
            QVERIFY(!QFileInfo::exists(path));
            aside << QFileInfo(to).fileName();
        }
        QCOMPARE(aside, (QStringList{QStringLiteral("recovery 13_12_2026_04_11_26.jov"),
                                     QStringLiteral("recovery 13_12_2026_04_11_26 (2).jov")}));
    }

    // A file rewritten by someone else is seen as changed even with its size and time kept.
    void fileStamps()
    {
        const QString path = m_dir.filePath(QStringLiteral("stamped.rsm"));
        writeBytes(path, "[CHN],1,\"151.5000\"\r\n");
        const FileStamp seen = file_stamp(path);
        QVERIFY(seen.exists);
        QCOMPARE(seen.size, 20);
        QVERIFY(!file_changed_since(path, seen));

        QFile f(path);
        const QDateTime mtime = QFileInfo(path).lastModified();
        writeBytes(path, "[CHN],1,\"152.5000\"\r\n"); // same size
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(mtime, QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(file_stamp(path).size, seen.size);
        QCOMPARE(file_stamp(path).modifiedMs, seen.modifiedMs);
        QVERIFY(file_changed_since(path, seen));

        writeBytes(path, "[CHN],1,\"151.5000\"\r\nmore");
        QVERIFY(file_changed_since(path, seen));
        QVERIFY(QFile::remove(path));
        QVERIFY(!file_changed_since(path, seen)); // gone: writing loses nobody's work
        QVERIFY(!file_changed_since(path, FileStamp{}));
    }

private:
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

QTEST_GUILESS_MAIN(TestRecoveryJournal)
#include "tst_recovery_journal.moc"
