// The main window's steps around the scanner communication window (F5 read, F6 send).
#include "gui_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QUndoStack>

using namespace jov;

namespace {

// Closes the next modal window as soon as it is up; counts how many it closed.
struct ModalCloser
{
    int closed = 0;
    void arm()
    {
        QTimer::singleShot(20, qApp, [this] { poll(); });
    }
    void poll()
    {
        if (QWidget *w = QApplication::activeModalWidget()) {
            ++closed;
            w->close();
            return;
        }
        QTimer::singleShot(20, qApp, [this] { poll(); });
    }
};

} // namespace

class TestScannerHooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initGuiTestCase();
        if (!ScannerCommands::available())
            QSKIP("the communication window is not part of this build");
    }

    void readAsksAboutUnsavedDataFirst()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        QVERIFY(w.action(QStringLiteral("readScanner"))->isEnabled());
        f.enterFreq(1, QStringLiteral("146.52"));
        // Cancel: the window is not opened, nothing changes.
        f.prompter.answers << Prompter::Cancel;
        w.action(QStringLiteral("readScanner"))->trigger(); // F5
        QCOMPARE(f.prompter.questions,
                 QStringList{QStringLiteral("Data is not saved. Save it now?")});
        QVERIFY(w.document().modified());
        // No: the grid is stored and checked, the flag cleared, the window opened.
        ModalCloser closer;
        closer.arm();
        f.prompter.answers << Prompter::No;
        w.action(QStringLiteral("readScanner"))->trigger(); // F5
        QCOMPARE(closer.closed, 1);
        // Closed without reading anything: the unsaved edit is still flagged as unsaved.
        QVERIFY(w.document().modified());
        QCOMPARE(w.document().channel(1, 0)[FieldFreq], QStringLiteral("146.5200"));
        QCOMPARE(w.document().channel(1, 0)[FieldDelay], QStringLiteral("1"));
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("146.5200"));
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("JOV433 for Radioshack PRO433/528 - [ Untitled ]"));
    }

    void sendLeavesNoPhantomUndoStep()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("453.00625"));
        f.enterTag(1, QStringLiteral("Dispatch"));
        w.show_bank(1);
        w.show_bank(0);
        const int steps = w.undoStack()->count();
        ModalCloser closer;
        closer.arm();
        w.action(QStringLiteral("sendScanner"))->trigger(); // F6
        QCOMPARE(closer.closed, 1);
        QVERIFY(f.prompter.questions.isEmpty());
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("453.0062"));
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldTag)), QStringLiteral("Dispatch"));
        w.show_bank(2);
        QCOMPARE(w.undoStack()->count(), steps);
    }

    void modelChangeIsAStepThatUndoesBoth()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("380"));
        f.enterFreq(2, QStringLiteral("146.52"));
        const QString before = w.document().channel(1, 0)[FieldFreq];
        const int steps = w.undoStack()->count();
        // F6, pick "PRO-2051" in the model list, close the window without sending.
        bool picked = false;
        whenModal<QDialog>(
            [&](QDialog *d) {
                auto *models = d->findChild<QComboBox *>(QStringLiteral("Combo1"));
                picked = models && models->findText(QStringLiteral("PRO-2051")) == 2;
                if (models)
                    models->setCurrentIndex(2);
                d->close();
            },
            "kloon433");
        w.action(QStringLiteral("sendScanner"))->trigger();
        QVERIFY(picked);
        // 380 MHz is outside the PRO-2051's range: the change is a named step and the user is
        // told what it did.
        QCOMPARE(w.undoStack()->count(), steps + 1);
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Change Model to PRO-2051"));
        QVERIFY(w.document().channel(1, 0)[FieldFreq] != before);
        QCOMPARE(f.prompter.messages.size(), 1);
        QVERIFY2(f.prompter.messages.first().contains(QStringLiteral("1 channel and 0 talkgroups")),
                 qPrintable(f.prompter.messages.first()));
        QCOMPARE(w.windowTitle(), QStringLiteral("JOV433 for Radioshack PRO2051 - [ Untitled ]"));
        // Undo brings back the value and the model.
        w.undo();
        QCOMPARE(w.document().channel(1, 0)[FieldFreq], before);
        QCOMPARE(w.document().subModel, 0);
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("JOV433 for Radioshack PRO433/528 - [ Untitled ]"));
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("380.0000"));
    }
};

QTEST_MAIN(TestScannerHooks)
#include "tst_scanner_hooks.moc"
