// The main window's steps around the scanner communication window (F5 read, F6 send).
#include "gui_fixture.h"

#include <QAction>
#include <QApplication>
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
        QVERIFY(w.document().modified);
        // No: the grid is stored and checked, the flag cleared, the window opened.
        ModalCloser closer;
        closer.arm();
        f.prompter.answers << Prompter::No;
        w.action(QStringLiteral("readScanner"))->trigger(); // F5
        QCOMPARE(closer.closed, 1);
        // Closed without reading anything: the unsaved edit is still flagged as unsaved.
        QVERIFY(w.document().modified);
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
};

QTEST_MAIN(TestScannerHooks)
#include "tst_scanner_hooks.moc"
