// File commands of the main window: Save, Save As, Open, New, recent files, the automatic backup,
// and what happens when a file cannot be written or read.
#include "gui_fixture.h"

#include "core/files/channel_file.h"
#include "core/memory/numbers.h"
#include "gui/shell/bank_tab_strip.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QUndoStack>

using namespace jov;

// Each slot builds its own GuiFixture, so no table, file or setting carries over between slots.
// Dialog names and prompter answers are queued before the command that uses them, in the order the
// window will ask for them.
class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first slot runs.
    void initTestCase() { initGuiTestCase(); }

    // One scenario in steps, each relying on the state the step before it left: save an untitled
    // table, save again, New, then Open the same file.
    void saveAsNewAndOpenRoundTrip()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        f.enterTag(1, QStringLiteral("Fire 1"));
        // Switching to the second bank makes its row 100 channel 200 in the file, because the
        // second bank holds channels 101 to 200.
        w.show_bank(1);
        f.enterFreq(100, QStringLiteral("453.00625"));
        QVERIFY(w.document().modified());

        // Save on an untitled table asks for a name; ".rsm" is added to a bare name.
        f.dialogs.nextNames << f.path(QStringLiteral("scanner"));
        // The queued name is used by the save dialog. save() returns true only when the file was
        // written.
        QVERIFY(w.files().save());
        const QString file = f.path(QStringLiteral("scanner.rsm"));
        // Exactly one dialog was asked for, and it was the save kind with the data file filter.
        QCOMPARE(f.dialogs.asked,
                 QStringList{QStringLiteral("save:JOV radioshack data files (*.rsm)")});
        QCOMPARE(f.dialogs.folders.first(), f.folders.data);
        QVERIFY(!w.document().modified());
        QCOMPARE(w.document().fileName, file);
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("JOV433 for Radioshack PRO433/528 - [ %1 ]").arg(file));
        const QByteArray bytes = readAll(file);
        // The frequency is written with four decimals, 146.52 becoming "146.5200", and every field
        // is quoted. Each record ends in CR LF.
        QVERIFY(bytes.contains(
            "[CHN],1,\"146.5200\",\"Fire "
            "1\",\"1\",\"0\",\"0\",\"1\",\"0\",\"0\",\"0\",\"0\",\"\",\"\",\"\"\r\n"));
        // Row 100 of the second bank is record 200, and 453.00625 keeps four decimals as 453.0062.
        QVERIFY(bytes.contains("[CHN],200,\"453.0062\""));
        QVERIFY(w.files().recentFileActions().at(0)->isVisible() ==
                false); // saving does not add a recent file

        // A second Save writes to the same name without asking.
        f.enterFreq(2, QStringLiteral("147"));
        QVERIFY(w.files().save());
        // The count is still one: with a name already set, Save asks nothing.
        QCOMPARE(f.dialogs.asked.size(), 1);

        // New empties everything.
        f.enterFreq(3, QStringLiteral("148"));
        // No answers the "Save data?" question and discards the changes without saving.
        f.prompter.answers << Prompter::No;
        w.action(QStringLiteral("new"))->trigger();
        QCOMPARE(
            f.prompter.questions.last(),
            QStringLiteral("This will clear your table.\nIf not saved, data is lost!\nSave data?"));
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("JOV433 for Radioshack PRO433/528 - [ Untitled ]"));
        QVERIFY(w.document().is_empty(1, 0));
        QVERIFY(w.document().is_empty(100, 1));
        QCOMPARE(f.grid()->TextMatrix(100, 1), QString());
        QCOMPARE(w.bankTabs()->tabText(0), QStringLiteral("Bank 1"));
        // Index 10 is the Dummy tab, which keeps its own name and is not numbered like the others.
        QCOMPARE(w.bankTabs()->tabText(10), QStringLiteral("Dummy"));
        QCOMPARE(w.statusPanel(2)->text(), QStringLiteral("-------------------- "));
        QCOMPARE(w.settings().value(QStringLiteral("cleartag")), 1);
        // New also clears the undo history, so nothing from before it can be undone.
        QVERIFY(!w.undoStack()->canUndo());
        QVERIFY(!w.document().modified());

        // Open brings the file back and lists it as a recent file.
        f.dialogs.nextNames << file;
        // No prompter answer is queued because New left the table unmodified, so Open goes
        // straight to the dialog.
        w.action(QStringLiteral("open"))->trigger();
        QCOMPARE(f.dialogs.asked.last(),
                 QStringLiteral("open:JOV Radioshack Data Files (*.rsm);;All Files (*.*)"));
        QCOMPARE(w.document().fileName, file);
        QCOMPARE(w.document().channel(1, 0)[FieldTag], QStringLiteral("Fire 1"));
        // Channel 2 was typed while the second bank was shown, so it comes back in bank 1 as
        // "147.0000".
        QCOMPARE(w.document().channel(2, 1)[FieldFreq], QStringLiteral("147.0000"));
        QCOMPARE(w.document().channel(100, 1)[FieldFreq], QStringLiteral("453.0062"));
        QCOMPARE(f.grid()->TextMatrix(100, 1), QStringLiteral("453.0062")); // bank 2 is shown
        QCOMPARE(w.bankTabs()->tabText(0),
                 QStringLiteral("1: Bank: 1")); // the name saved in the file
        QVERIFY(w.files().recentFileActions().at(0)->isVisible());
        QCOMPARE(w.files().recentFileActions().at(0)->text(), file);
        // A freshly opened file starts with an empty undo history.
        QVERIFY(!w.undoStack()->canUndo());
    }

    // With unsaved changes, Open first asks whether to save. Cancel ends the command before any
    // dialog, and No goes on to the dialog.
    void openAsksAndCancelStops()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        f.prompter.answers << Prompter::Cancel;
        // No dialog was asked for: Cancel stopped the command.
        w.files().fileOpen();
        QVERIFY(f.dialogs.asked.isEmpty());
        // A name that is not a channel data file is ignored.
        f.prompter.answers << Prompter::No;
        f.dialogs.nextNames << f.path(QStringLiteral("notes.txt"));
        // The chosen name does not end in ".rsm", so the file is not read. The grid keeps 146.5200
        // and the name stays "Untitled".
        w.files().fileOpen();
        QCOMPARE(f.dialogs.asked.size(), 1);
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("146.5200"));
        QCOMPARE(w.document().fileName, QStringLiteral("Untitled"));
    }

    void invalidFileKeepsTheOpenTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::newRow("channel before bank")
            << QByteArray("JOV-RS MEM V1.00 - x\r\n[MDL],100\r\n[CHN],1,\"150.0000\"\r\n")
            << "Line: 3";
        QTest::newRow("empty file") << QByteArray() << "Line: ";
        QTest::newRow("bank out of range")
            << QByteArray(
                   "JOV-RS MEM V1.00 - "
                   "x\r\n[MDL],100\r\n[BANK],0,A\r\n[BANK],1,B\r\n[BANK],2,C\r\n[BANK],3,C\r\n"
                   "[BANK],4,C\r\n[BANK],5,C\r\n[BANK],6,C\r\n[BANK],7,C\r\n[BANK],8,C\r\n[BANK],9,"
                   "C\r\n"
                   "[BANK],10,C\r\n[BANK],11,C\r\n[CHN],1,\"150\"\r\n")
            << "Line: ";
    }
    // A good file is saved first, so the test can show that a failed read leaves the name, memory,
    // grid and recent list as they were.
    void invalidFileKeepsTheOpenTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        f.dialogs.nextNames << f.path(QStringLiteral("good.rsm"));
        QVERIFY(w.files().save());
        // A copy of the memory, compared with Memory's == after the failed read.
        const Memory before = w.document().mem;
        const QString bad = f.path(QStringLiteral("bad.rsm"));
        writeFile(bad, bytes);
        // readFile() returns false on a file it rejects and shows exactly one message.
        QVERIFY(!w.files().readFile(bad));
        QCOMPARE(f.prompter.messages.size(), 1);
        QVERIFY2(
            f.prompter.messages.first().startsWith(QStringLiteral("Not a valid file! ") + line),
            qPrintable(f.prompter.messages.first()));
        QVERIFY(f.prompter.messages.first().contains(QStringLiteral(" Error: ")));
        QVERIFY(w.document().mem == before);
        QCOMPARE(w.document().fileName, f.path(QStringLiteral("good.rsm")));
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("146.5200"));
        // A failed read adds nothing to the recent file list.
        QVERIFY(!w.files().recentFileActions().at(0)->isVisible());
    }

    // The chosen path runs through a plain file, so no folder can be created for it and the save
    // fails.
    void failedWriteIsReportedAndKeepsTheFlag()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        // A folder that cannot exist: its parent is a plain file.
        writeFile(f.path(QStringLiteral("plain")), "x");
        f.dialogs.nextNames << f.path(QStringLiteral("plain/sub/table.rsm"));
        QVERIFY(!w.files().save());
        QCOMPARE(f.prompter.messages.size(), 1);
        QVERIFY(
            f.prompter.messages.first().startsWith(QStringLiteral("The file could not be saved:")));
        // Because the save failed, the modified flag and the "Untitled" name both stay.
        QVERIFY(w.document().modified());
        QCOMPARE(w.document().fileName, QStringLiteral("Untitled"));
        // Shutdown then keeps the window: the user answered Yes to saving and the save failed.
        f.prompter.answers << Prompter::Yes;
        f.dialogs.nextNames << f.path(QStringLiteral("plain/sub/table.rsm"));
        // On close, Yes to saving meets the same unwritable path. close() returns false and the
        // window stays open.
        QVERIFY(!w.close());
    }

    // The first save succeeds. Then the folder is renamed and a plain file takes its name, so the
    // second save to the same path fails.
    void unwritableFolderKeepsThePreviousFile()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        QDir().mkpath(f.path(QStringLiteral("ro")));
        const QString file = f.path(QStringLiteral("ro/table.rsm"));
        f.enterFreq(1, QStringLiteral("146.52"));
        f.dialogs.nextNames << file;
        QVERIFY(w.files().save());
        const QByteArray previous = readAll(file);
        // The folder is moved away and a regular file takes its name: the path now runs through
        // a file, a failure that no user, root included, can write past.
        QVERIFY(QDir().rename(f.path(QStringLiteral("ro")), f.path(QStringLiteral("kept"))));
        QFile blocker(f.path(QStringLiteral("ro")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
        blocker.close();
        f.enterFreq(2, QStringLiteral("147"));
        // No name is queued: the document already has a name, so save() reuses it without a
        // dialog.
        QVERIFY(!w.files().save());
        QCOMPARE(f.prompter.messages.size(), 1);
        QVERIFY(w.document().modified());
        QCOMPARE(w.document().fileName, file);
        // The failed save changed neither the earlier file, now under "kept", nor the file in its
        // way.
        QCOMPARE(readAll(f.path(QStringLiteral("kept/table.rsm"))), previous);
        QCOMPARE(readAll(f.path(QStringLiteral("ro"))), QByteArray("not a folder"));
    }

    // An empty name from the dialog counts as Cancel. saveAs() returns false, the old name, title
    // and modified flag stay, and no error message is shown.
    void cancelledSaveAsKeepsTheName()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        const QString file = f.path(QStringLiteral("named.rsm"));
        f.dialogs.nextNames << file;
        QVERIFY(w.files().saveAs());
        f.enterFreq(2, QStringLiteral("147"));
        f.dialogs.nextNames << QString();
        QVERIFY(!w.files().saveAs());
        QCOMPARE(w.document().fileName, file);
        QVERIFY(w.windowTitle().endsWith(file + QStringLiteral(" ]")));
        QVERIFY(w.document().modified());
        QVERIFY(f.prompter.messages.isEmpty());
    }

    // The extension is added after the dialog's own replace question: an existing file under the
    // completed name is asked about once more, and No keeps it as it was.
    void saveAsAddedExtensionAsksBeforeReplacing()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        const QString typed = f.path(QStringLiteral("mine"));
        const QString file = typed + QStringLiteral(".rsm");
        writeFile(file, "keep me");
        f.enterFreq(1, QStringLiteral("146.52"));
        f.dialogs.nextNames << typed;
        // The name typed without ".rsm" is completed to an existing file, so one more replace
        // question comes. No is queued as the answer.
        f.prompter.answers << Prompter::No;
        QVERIFY(!w.files().saveAs());
        QCOMPARE(f.prompter.questions.size(), 1);
        QVERIFY(f.prompter.questions.first().contains(QStringLiteral("already exists")));
        QCOMPARE(readAll(file), QByteArray("keep me"));
        QVERIFY(w.document().modified());

        f.dialogs.nextNames << typed;
        // Yes to the same question overwrites "keep me" with the table.
        f.prompter.answers << Prompter::Yes;
        QVERIFY(w.files().saveAs());
        QCOMPARE(w.document().fileName, file);
        QVERIFY(readAll(file).contains("146.5"));
    }

    // saveAs() adds nothing to the recent list; readFile() does. Reading a, then b, then a again
    // lists b first and a second: a new name goes on top, and a name already listed keeps its
    // place.
    void recentFiles()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        QStringList files;
        for (const char *name : {"a.rsm", "b.rsm"}) {
            f.enterFreq(1, QStringLiteral("146.52"));
            f.dialogs.nextNames << f.path(QLatin1String(name));
            QVERIFY(w.files().saveAs());
            files << f.path(QLatin1String(name));
        }
        QVERIFY(w.files().readFile(files[0]));
        QVERIFY(w.files().readFile(files[1]));
        QVERIFY(w.files().readFile(files[0])); // already listed: stays where it is
        QCOMPARE(w.files().recentFileActions().at(0)->text(), files[1]);
        QCOMPARE(w.files().recentFileActions().at(1)->text(), files[0]);
        // The third slot is hidden: two files make two entries, with no duplicate for the second
        // read of a.
        QVERIFY(!w.files().recentFileActions().at(2)->isVisible());
        // The list is stored in lastfiles.ini under a [Recent Files] section.
        const QByteArray ini = readAll(f.settingsFile(QStringLiteral("lastfiles.ini")));
        QVERIFY(ini.contains("[Recent Files]"));
        // Choosing an item asks first when there are unsaved changes; Cancel stops.
        f.enterFreq(5, QStringLiteral("150"));
        f.prompter.answers << Prompter::Cancel;
        // Entry 1 is a.rsm. Cancel to the save question leaves the typed 150.0000 in the grid.
        w.files().recentFileActions().at(1)->trigger();
        QCOMPARE(f.grid()->TextMatrix(5, 1), QStringLiteral("150.0000"));
        f.prompter.answers << Prompter::No;
        // Entry 0 is b.rsm. No discards the change and opens it, and b has nothing in row 5.
        w.files().recentFileActions().at(0)->trigger();
        QCOMPARE(w.document().fileName, files[1]);
        QCOMPARE(f.grid()->TextMatrix(5, 1), QString());
    }

    void automaticBackup()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        // The timer ticks every 60000 ms, that is once a minute.
        QCOMPARE(w.files().backupTimer().interval(), 60000);
        f.enterFreq(1, QStringLiteral("146.52"));
        QVERIFY(w.document().modified());
        // With a delay of 2, a backup is due on the second counted tick. In the steps below, the
        // tick made while a trunk window is open is not counted, so the backup appears only on the
        // third tick.
        w.settings().set(QStringLiteral("backupdelay"), 2);
        const QString folder = f.folders.settings + QStringLiteral("/backup");
        auto backups = [&] {
            return QDir(folder).entryList({QStringLiteral("*membackup.rsm")}, QDir::Files);
        };
        w.files().backupTick();
        QVERIFY(backups().isEmpty());
        w.setTrunkWindowOpen(true); // the trunk windows hold the count
        w.files().backupTick();
        QVERIFY(backups().isEmpty());
        w.setTrunkWindowOpen(false);
        w.files().backupTick();
        QCOMPARE(backups().size(), 1);
        const QString name = backups().first();
        // The name must be four underscore-joined digit groups (2, 2, 4, 2), two more groups of
        // two digits, then " membackup.rsm".
        QVERIFY(QRegularExpression(
                    QStringLiteral("^\\d\\d_\\d\\d_\\d{4}_\\d\\d_\\d\\d_\\d\\d membackup\\.rsm$"))
                    .match(name)
                    .hasMatch());
        // Not the user's file: the flag and the name stay.
        QVERIFY(w.document().modified());
        QCOMPARE(w.document().fileName, QStringLiteral("Untitled"));
        Memory back;
        // The backup reads back as a valid channel file, and channel 1 of the first bank holds
        // 146.52.
        QVERIFY(read_channel_file(folder + u'/' + name, back).ok);
        QCOMPARE(num_value(back.banks[0].channels[1][FieldFreq]), 146.52);
        // Switched off: no more backups.
        w.settings().set(QStringLiteral("backena"), 0);
        for (int i = 0; i < 3; ++i)
            w.files().backupTick();
        QCOMPARE(backups().size(), 1);
    }

    // A backup that cannot be written is told once per run of failures, not on every tick.
    void automaticBackupFailureToldOnce()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        w.settings().set(QStringLiteral("backupdelay"), 1);
        const QString folder = f.folders.settings + QStringLiteral("/backup");
        // A plain file where the backup folder belongs makes every backup attempt fail.
        writeFile(folder, "a file where the backup folder belongs");
        w.files().backupTick();
        w.files().backupTick();
        // Two failing ticks with a delay of 1 give a single message.
        QCOMPARE(f.prompter.messages.size(), 1);
        QVERIFY(f.prompter.messages.first().startsWith(
            QStringLiteral("The automatic backup could not be written to ")));
        // A backup that works again ends the run; the next failure is told again.
        QVERIFY(QFile::remove(folder));
        // automaticBackup() returns a non-empty string when a backup was written and an empty one
        // when it failed. This success shows no message.
        QVERIFY(!w.files().automaticBackup().isEmpty());
        QCOMPARE(f.prompter.messages.size(), 1);
        QVERIFY(QDir(folder).removeRecursively());
        writeFile(folder, "in the way again");
        QVERIFY(w.files().automaticBackup().isEmpty());
        w.files().backupTick();
        // The success ended the run of failures, so the next failing tick shows a second message.
        QCOMPARE(f.prompter.messages.size(), 2);
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
