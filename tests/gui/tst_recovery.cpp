// The recovery journal in the window: when it is written and removed, what a failure shows, the
// start-up question with the last file waiting; and Save on a file another window wrote since.
#include "gui_fixture.h"

#include "core/files/channel_file.h"
#include "core/files/recovery_journal.h"
#include "gui/files/recovery.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QUndoStack>

using namespace jov;

namespace {

QStringList journalsIn(const GuiFixture &f)
{
    return QDir(f.folders.settings).entryList({QStringLiteral("recovery-*.jov")}, QDir::Files);
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTestCase(); }

    // Written about two seconds after the last change, not at once; it holds the tables as they
    // are, and undoing back to the saved state removes it.
    void writtenAfterTheLastChange()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        Recovery &r = w.files().recovery();
        f.enterFreq(1, QStringLiteral("151.5"));
        QVERIFY(r.timer().isActive());
        QCOMPARE(r.timer().interval(), 2000);
        QVERIFY(journalsIn(f).isEmpty());
        f.enterTag(1, QStringLiteral("North"));
        QTRY_COMPARE_WITH_TIMEOUT(journalsIn(f).size(), 1, 5000);
        JournalContents c;
        QString error;
        QVERIFY2(read_journal(r.journalPath(), &c, &error), qPrintable(error));
        QCOMPARE(c.mem.banks[0].channels[1][FieldFreq], QStringLiteral("151.5000"));
        QCOMPARE(c.mem.banks[0].channels[1][FieldTag], QStringLiteral("North"));
        QCOMPARE(c.fileName, QStringLiteral("Untitled"));

        w.undo();
        w.undo();
        QVERIFY(!w.document().modified());
        QTRY_VERIFY_WITH_TIMEOUT(journalsIn(f).isEmpty(), 5000);
    }

    // Tables replaced as unsaved (a scanner read) are work to keep as well.
    void unsavedReplacementIsJournalled()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        w.document().channel(4, 0)[FieldFreq] = QStringLiteral("155.0000");
        w.session().replaceTables(true);
        QTRY_COMPARE_WITH_TIMEOUT(journalsIn(f).size(), 1, 6000);
        JournalContents c;
        QVERIFY(read_journal(w.files().recovery().journalPath(), &c, nullptr));
        QCOMPARE(c.mem.banks[0].channels[4][FieldFreq], QStringLiteral("155.0000"));
    }

    void dummyBankAloneWritesNone()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        w.show_bank(DummyBank);
        f.enterFreq(1, QStringLiteral("151.5"));
        QVERIFY(w.files().recovery().writeNow());
        QVERIFY(journalsIn(f).isEmpty());
    }

    // Save, New and Open leave nothing unsaved: the journal goes at once.
    void removedBySaveNewAndOpen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("save") << QStringLiteral("save");
        QTest::newRow("new") << QStringLiteral("new");
        QTest::newRow("open") << QStringLiteral("open");
    }
    void removedBySaveNewAndOpen()
    {
        QFETCH(QString, command);
        GuiFixture f;
        MainWindow &w = f.start();
        const QString file = f.path(QStringLiteral("t.rsm"));
        f.dialogs.nextNames << file;
        QVERIFY(w.files().saveAs());
        f.enterFreq(1, QStringLiteral("151.5"));
        QVERIFY(w.files().recovery().writeNow());
        QCOMPARE(journalsIn(f).size(), 1);
        f.prompter.answers << Prompter::No; // New and Open: do not save first
        f.dialogs.nextNames << file;
        w.action(command)->trigger();
        QVERIFY(!w.files().recovery().timer().isActive());
        QCOMPARE(journalsIn(f), QStringList());
    }

    // A journal that cannot be written is said once, in the status bar; typing goes on.
    void failureToldOnceInTheStatusBar()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        Recovery &r = w.files().recovery();
        QVERIFY(QDir().mkpath(r.journalPath())); // a folder where the file should go
        f.enterFreq(1, QStringLiteral("151.5"));
        QVERIFY(!r.writeNow());
        const QString told = w.statusBar()->currentMessage();
        QVERIFY2(told.startsWith(QStringLiteral("Unsaved changes cannot be kept for recovery in ")),
                 qPrintable(told));
        w.statusBar()->clearMessage();
        f.enterFreq(2, QStringLiteral("152.5"));
        QVERIFY(!r.writeNow());
        QCOMPARE(w.statusBar()->currentMessage(), QString());
        QVERIFY(f.prompter.messages.isEmpty());
        QCOMPARE(f.grid()->TextMatrix(2, f.column(FieldFreq)), QStringLiteral("152.5000"));
    }

    // With loadlast on, the last file waits for the question and does not replace recovered work.
    void recoveredWorkIsNotReplacedByTheLastFile()
    {
        GuiFixture f;
        f.folders.create();
        writeFile(f.settingsFile(QStringLiteral("setup.ini")), "[setup]\r\nloadlast=1\r\n");
        Document other;
        file_new_table(other);
        const QString last = f.path(QStringLiteral("last.rsm"));
        QVERIFY(write_channel_file(other.mem, last));
        writeFile(f.settingsFile(QStringLiteral("lastfile.ini")), last.toLocal8Bit() + "\r\n");
        {
            JournalContents c;
            c.mem = other.mem;
            c.mem.banks[2].channels[7][FieldFreq] = QStringLiteral("155.5000");
            c.fileName = f.path(QStringLiteral("work.rsm"));
            c.written = QDateTime::currentDateTime();
            JournalSlot crashed; // given up without removing its journal, as a crash leaves it
            QVERIFY(crashed.claim(f.folders.settings, nullptr));
            QVERIFY(crashed.write(c, nullptr));
        }
        f.prompter.answers << Prompter::Yes;
        MainWindow &w = f.start();
        QTRY_COMPARE(f.prompter.questions.size(), 1);
        QVERIFY(f.prompter.questions.first().startsWith(
            QStringLiteral("JOV433 did not close normally. Recover the unsaved changes to \"%1\"")
                .arg(QDir::toNativeSeparators(f.path(QStringLiteral("work.rsm"))))));
        QTest::qWait(w.files().loadLastTimer().interval() + 200);
        QCOMPARE(w.document().fileName, f.path(QStringLiteral("work.rsm")));
        QCOMPARE(w.document().channel(7, 2)[FieldFreq], QStringLiteral("155.5000"));
        QVERIFY(w.document().modified());
        QVERIFY(!w.undoStack()->canUndo());
        // This run's own journal holds the work now; the old one is gone.
        QCOMPARE(journalsIn(f),
                 QStringList{QFileInfo(w.files().recovery().journalPath()).fileName()});
    }

    // Two windows on one file: the second Save finds the first one's write and asks.
    void secondSaveOfOneFileAsks_data()
    {
        QTest::addColumn<int>("choice"); // 0 Overwrite, 1 Save As, 2 Cancel
        QTest::newRow("overwrite") << 0;
        QTest::newRow("save as") << 1;
        QTest::newRow("cancel") << 2;
    }
    void secondSaveOfOneFileAsks()
    {
        QFETCH(int, choice);
        GuiFixture fa, fb;
        const QString file = fa.path(QStringLiteral("shared.rsm"));
        {
            Document empty;
            file_new_table(empty);
            QVERIFY(write_channel_file(empty.mem, file));
        }
        MainWindow &a = fa.start();
        MainWindow &b = fb.start();
        QVERIFY(a.files().readFile(file));
        QVERIFY(b.files().readFile(file));

        fa.enterFreq(1, QStringLiteral("151.5"));
        QVERIFY(a.files().save());
        QVERIFY(fa.prompter.questions.isEmpty());
        const QByteArray afterA = readAll(file);

        fb.enterFreq(2, QStringLiteral("152.5"));
        fb.prompter.choices << choice;
        const QString other = fb.path(QStringLiteral("other.rsm"));
        fb.dialogs.nextNames << other;
        QCOMPARE(b.files().save(), choice != 2);
        QCOMPARE(fb.prompter.questions,
                 QStringList{QStringLiteral("%1 was changed by another program since you opened "
                                            "it. Overwrite it, Save As another file, or Cancel?")
                                 .arg(QDir::toNativeSeparators(file))});
        const QByteArray now = readAll(file);
        QCOMPARE(now.contains("\"152.5000\""), choice == 0);
        QCOMPARE(now.contains("\"151.5000\""), choice != 0);
        QCOMPARE(readAll(other).contains("\"152.5000\""), choice == 1);
        QCOMPARE(b.document().modified(), choice == 2);
        if (choice == 2)
            QCOMPARE(now, afterA);

        // Whoever saved last is the one not asked: after B's overwrite, A is asked; B, saving
        // again over its own write, is not.
        if (choice == 0) {
            fa.enterFreq(4, QStringLiteral("154.5"));
            fa.prompter.choices << 2;
            QVERIFY(!a.files().save());
            QCOMPARE(fa.prompter.questions.size(), 1);
        }
        if (choice != 2) {
            fb.prompter.questions.clear();
            fb.enterFreq(3, QStringLiteral("153.5"));
            QVERIFY(b.files().save());
            QCOMPARE(fb.prompter.questions, QStringList());
        }
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
