// Unsaved work survives a killed program: the real jov433 is started, edited through the driver
// plugin (tests/gui/driver), killed with SIGKILL and started again.
#include "gui_fixture.h"

#include "core/files/channel_file.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace jov;

namespace {

// One run of the real program on the test's own home folder.
class Program
{
public:
    // m_home is used as HOME and as the XDG data and config roots, so the program's settings,
    // journals and backups all land inside the test's temporary folder.
    explicit Program(const QString &home) : m_home(home) {}
    // A program still running when the Program is destroyed, for example after a failed check, is
    // killed and given up to 5 seconds to end.
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // The offscreen platform runs without a display. QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS
    // load the jovdriver plugin, which reads the command lines that send writes. Separate channels
    // keep stdout for answer lines and leave stderr to be quoted when no answer comes.
    void start(const QStringList &args = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"),
                   QStringLiteral(JOV_BINARY_DIR "/tests/plugins"));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("jovdriver"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(JOV_BINARY_DIR "/src/app/jov433"), args);
        // On failure QVERIFY2 returns from start only; the test goes on, and its next send reports
        // no answer.
        QVERIFY2(m_process.waitForStarted(10000), qPrintable(m_process.errorString()));
    }

    // Waits until the title names `file` (the command-line file is read after the window shows).
    bool waitForTitle(const QString &file)
    {
        // 200 tries 50 ms apart give the title about 10 seconds, plus the time each send takes.
        for (int i = 0; i < 200; ++i) {
            if (send(QStringLiteral("title")).contains(file))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    // Sends one driver command and returns its answer line.
    QString send(const QString &command, int timeoutMs = 30000)
    {
        // Each command is one line, and each answer is one line read back.
        m_process.write(command.toUtf8() + '\n');
        QElapsedTimer t;
        t.start();
        // This waits in 100 ms steps until a whole line is there. When the deadline passes or the
        // program has ended, it returns a text naming the command with its stderr, so the failing
        // QCOMPARE shows why.
        while (!m_process.canReadLine()) {
            if (t.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return QStringLiteral("(no answer to %1; stderr: %2)")
                    .arg(command, QString::fromLocal8Bit(m_process.readAllStandardError()));
            m_process.waitForReadyRead(100);
        }
        // trimmed drops the line end, so answers compare as plain text.
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    void kill()
    {
        m_process.kill(); // SIGKILL: nothing of the program runs any more
        QVERIFY(m_process.waitForFinished(10000));
        // CrashExit shows the program ended by the signal, so none of its shutdown steps removed
        // the journal.
        QCOMPARE(m_process.exitStatus(), QProcess::CrashExit);
    }

    // This is used after a "close" command. The program must end by itself with exit code 0 within
    // 30 seconds.
    void waitForNormalEnd()
    {
        QVERIFY2(m_process.waitForFinished(30000), "the program did not end");
        QCOMPARE(m_process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_process.exitCode(), 0);
    }

private:
    QString m_home;
    QProcess m_process;
};

} // namespace

// One temporary folder serves the whole run; init gives each test, and each data row, a home
// folder of its own inside it.
class TestRecoveryProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_home;
    // The grid columns of the frequency and tag fields are learned once in initTestCase and used
    // to build the "type" commands.
    int m_freqCol = 0;
    int m_tagCol = 0;

    QString settings() const
    {
        // This is where the program keeps its settings under the XDG data root set in start; live
        // journals sit here and set-aside ones in its backup folder.
        return m_home + QStringLiteral("/.local/share/Vemar/JOV433/settings");
    }
    QString backups() const { return settings() + QStringLiteral("/backup"); }
    QStringList inSettings(const QString &pattern) const
    {
        return QDir(settings()).entryList({pattern}, QDir::Files);
    }
    QStringList journals() const { return inSettings(QStringLiteral("recovery-*.jov")); }
    // Set-aside journals are matched by "recovery *.jov" with a space, so they are told apart from
    // live "recovery-*.jov" journals.
    QStringList setAside() const
    {
        return QDir(backups()).entryList({QStringLiteral("recovery *.jov")}, QDir::Files);
    }

    // A channel data file with one channel, for the program to open.
    QString dataFile()
    {
        Document doc;
        file_new_table(doc);
        doc.channel(5, 0)[FieldFreq] = QStringLiteral("162.4000");
        const QString path = m_home + QStringLiteral("/table.rsm");
        // QVERIFY returns from the function it is in, and dataFile returns a QString, so the check
        // runs in a lambda; a failed write still marks the test failed.
        [&] { QVERIFY(write_channel_file(doc.mem, path)); }();
        return path;
    }

    // Types into bank 1 and waits for the journal written after the last edit.
    void editAndWaitForJournal(Program &p, const QStringList &edits)
    {
        for (const QString &e : edits)
            QCOMPARE(p.send(QStringLiteral("type ") + e), QStringLiteral("ok"));
        // The journal must be newer than the last edit, so one written after an earlier edit does
        // not end the wait.
        const QDateTime lastEdit = QDateTime::currentDateTime();
        QTRY_VERIFY_WITH_TIMEOUT(
            !journals().isEmpty() &&
                QFileInfo(settings() + u'/' + journals().first()).lastModified() > lastEdit,
            20000);
    }

    QStringList freqEdits() const
    {
        // This is two frequencies, on rows 1 and 2, and a tag on row 1; the tests look for these
        // values in the saved file.
        return {QStringLiteral("1 %1 151.5").arg(m_freqCol),
                QStringLiteral("1 %1 Fire North").arg(m_tagCol),
                QStringLiteral("2 %1 152.5").arg(m_freqCol)};
    }

private slots:
    void initTestCase()
    {
        initGuiTestCase();
#ifndef Q_OS_UNIX
        QSKIP("the driver plugin reads its commands with POSIX calls");
#endif
        // The plugins folder must exist in the build, or no program run could take commands.
        QVERIFY(QFileInfo::exists(QStringLiteral(JOV_BINARY_DIR "/tests/plugins/generic")));
        // An in-process window is started once, only to learn the column numbers.
        GuiFixture f;
        f.start();
        m_freqCol = f.column(FieldFreq);
        m_tagCol = f.column(FieldTag);
    }

    void init()
    {
        // The data tag is appended so rows of one test do not share a home. For example, row
        // "truncated" gets ".../damagedJournalIsRefusedAndKeptAsidetruncated".
        m_home = m_dir.path() + u'/' + QString::fromLatin1(QTest::currentTestFunction()) +
                 QString::fromLatin1(QTest::currentDataTag());
        // The settings folder is made ahead so the listing helpers always have a folder to read.
        QVERIFY(QDir().mkpath(settings()));
    }

    // Yes brings every edit back as an unsaved table under the original name; the file named on
    // the command line waits for the answer and then asks before it replaces them.
    void killedThenYesRecoversEveryEdit()
    {
        const QString file = dataFile();
        const QByteArray before = readAll(file);
        {
            Program p(m_home);
            p.start({file});
            QVERIFY(p.waitForTitle(file));
            editAndWaitForJournal(p, freqEdits());
            p.kill();
        }
        // One killed run leaves exactly one journal, and the file it had open is byte for byte as
        // before.
        QCOMPARE(journals().size(), 1);
        QCOMPARE(readAll(file), before); // the file itself was never written

        Program p(m_home);
        p.start({file});
        // The driver answers the next box and replies with "box: " followed by that box's text.
        const QString question = p.send(QStringLiteral("answer Yes"));
        QVERIFY2(question.startsWith(
                     QStringLiteral("box: JOV433 did not close normally. Recover the unsaved "
                                    "changes to \"%1\" from ")
                         .arg(QDir::toNativeSeparators(file))),
                 qPrintable(question));
        // The command-line file comes next: the recovered tables are not replaced unasked.
        QCOMPARE(p.send(QStringLiteral("answer Yes")),
                 QStringLiteral("box: This will clear your table.|If not saved, data is lost!|Save "
                                "data?"));
        // The title names the command-line file again, and close then needs no question, so the
        // Yes to "Save data?" has already written the recovered work.
        QCOMPARE(p.send(QStringLiteral("title")),
                 QStringLiteral("JOV433 for Radioshack PRO433/528 - [ %1 ]").arg(file));
        QCOMPARE(p.send(QStringLiteral("close")), QStringLiteral("ok"));
        p.waitForNormalEnd();

        // The file holds the recovered rows 1 and 2 and the row 5 it had from the start.
        const QByteArray saved = readAll(file);
        QVERIFY2(saved.contains("[CHN],1,\"151.5000\",\"Fire North\","), saved.constData());
        QVERIFY(saved.contains("[CHN],2,\"152.5000\","));
        QVERIFY(saved.contains("[CHN],5,\"162.4000\","));
        // After recovery, no journal is left live or set aside.
        QCOMPARE(inSettings(QStringLiteral("recovery-*")), QStringList());
        QCOMPARE(setAside(), QStringList());
    }

    // No keeps the journal aside in the backup folder and starts with an empty table.
    void killedThenNoSetsTheJournalAside()
    {
        {
            Program p(m_home);
            p.start();
            editAndWaitForJournal(p, freqEdits());
            p.kill();
        }
        // The journal bytes are kept to compare with the copy the No answer must set aside.
        const QByteArray journal = readAll(settings() + u'/' + journals().first());
        Program p(m_home);
        p.start();
        const QString question = p.send(QStringLiteral("answer No"));
        // No file was open in the killed run, so the question names "Untitled".
        QVERIFY2(question.contains(QStringLiteral("\"Untitled\" from ")), qPrintable(question));
        QCOMPARE(p.send(QStringLiteral("title")),
                 QStringLiteral("JOV433 for Radioshack PRO433/528 - [ Untitled ]"));
        QCOMPARE(p.send(QStringLiteral("close")), QStringLiteral("ok")); // nothing to save
        p.waitForNormalEnd();
        QCOMPARE(journals(), QStringList());
        QCOMPARE(setAside().size(), 1);
        // The set-aside copy must match the journal byte for byte.
        QCOMPARE(readAll(backups() + u'/' + setAside().first()), journal);
    }

    // A running copy's journal is not offered by a second copy, nor taken by it.
    void runningCopyKeepsItsJournal()
    {
        // first keeps running on the same home while second starts and closes.
        Program first(m_home);
        first.start();
        editAndWaitForJournal(first, freqEdits());
        const QStringList held = journals();
        {
            Program second(m_home);
            second.start();
            QCOMPARE(second.send(QStringLiteral("title")),
                     QStringLiteral("JOV433 for Radioshack PRO433/528 - [ Untitled ]"));
            // The half-second wait lets a late recovery question appear before "modal" is checked.
            QTest::qWait(500);
            QCOMPARE(second.send(QStringLiteral("modal")), QStringLiteral("none"));
            QCOMPARE(second.send(QStringLiteral("close")), QStringLiteral("ok"));
            second.waitForNormalEnd();
        }
        // second has left first's journal in place, unchanged.
        QCOMPARE(journals(), held);
        first.kill();
        // Once first is killed, its journal is offered to the next run.
        Program third(m_home);
        third.start();
        QVERIFY(third.send(QStringLiteral("answer No"))
                    .startsWith(QStringLiteral("box: JOV433 did not close normally.")));
        QCOMPARE(third.send(QStringLiteral("close")), QStringLiteral("ok"));
        third.waitForNormalEnd();
    }

    // Saving removes the journal at once; a normal end (changes given up) leaves none either.
    void saveAndNormalExitLeaveNoJournal()
    {
        const QString file = dataFile();
        Program p(m_home);
        p.start({file});
        QVERIFY(p.waitForTitle(file));
        editAndWaitForJournal(p, freqEdits());
        // Saving must remove the journal at once, without waiting for the program to end.
        QCOMPARE(p.send(QStringLiteral("trigger save")), QStringLiteral("ok"));
        QCOMPARE(p.send(QStringLiteral("title")),
                 QStringLiteral("JOV433 for Radioshack PRO433/528 - [ %1 ]").arg(file));
        QCOMPARE(journals(), QStringList());
        QVERIFY(readAll(file).contains("[CHN],1,\"151.5000\""));
        // A new edit after the save brings a new journal.
        editAndWaitForJournal(p, {QStringLiteral("3 %1 153.5").arg(m_freqCol)});
        QCOMPARE(p.send(QStringLiteral("close")), QStringLiteral("ok"));
        // Answering No to "Save data?" gives the changes up; the normal end must still remove the
        // journal.
        QCOMPARE(p.send(QStringLiteral("answer No")), QStringLiteral("box: Save data?"));
        p.waitForNormalEnd();
        QCOMPARE(inSettings(QStringLiteral("recovery-*")), QStringList());
        QVERIFY(!readAll(file).contains("153.5"));
    }

    // A journal cut short or damaged is refused with a message, kept aside, never opened half.
    void damagedJournalIsRefusedAndKeptAside_data()
    {
        QTest::addColumn<bool>("cut"); // cut short, or one byte changed
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated") << true << QStringLiteral("it was cut short");
        QTest::newRow("garbled") << false << QStringLiteral("its contents are damaged");
    }
    void damagedJournalIsRefusedAndKeptAside()
    {
        QFETCH(bool, cut);
        QFETCH(QString, reason);
        {
            Program p(m_home);
            p.start();
            editAndWaitForJournal(p, freqEdits());
            p.kill();
        }
        const QString path = settings() + u'/' + journals().first();
        QByteArray bytes = readAll(path);
        // Cutting the file to half its length must be reported as cut short.
        if (cut)
            bytes.truncate(bytes.size() / 2);
        else
            bytes[bytes.size() - 40] = char(bytes.at(bytes.size() - 40) ^ 0x55);
        writeFile(path, bytes);

        Program p(m_home);
        p.start();
        // The refusal is a message, dismissed with OK, and the driver returns its text.
        const QString message = p.send(QStringLiteral("answer OK"));
        QVERIFY2(message.startsWith(QStringLiteral("box: The recovery file %1 cannot be used: %2")
                                        .arg(QDir::toNativeSeparators(path), reason)),
                 qPrintable(message));
        QCOMPARE(p.send(QStringLiteral("title")),
                 QStringLiteral("JOV433 for Radioshack PRO433/528 - [ Untitled ]"));
        // No recovery question follows the refusal: the damaged journal is never opened.
        QCOMPARE(p.send(QStringLiteral("modal")), QStringLiteral("none"));
        QCOMPARE(p.send(QStringLiteral("close")), QStringLiteral("ok")); // no "Save data?"
        p.waitForNormalEnd();
        QCOMPARE(journals(), QStringList());
        QCOMPARE(setAside().size(), 1);
        // The set-aside copy is the damaged file exactly as written above.
        QCOMPARE(readAll(backups() + u'/' + setAside().first()), bytes);
    }
};

// QTEST_MAIN builds the application that initTestCase's in-process window needs.
QTEST_MAIN(TestRecoveryProcess)
#include "tst_recovery_process.moc"
