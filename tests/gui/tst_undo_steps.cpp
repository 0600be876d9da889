// Undo steps as the user sees them: one step per confirmed entry or command, named in the Edit
// menu, shown on the bank they change, and the modified flag that follows them.
#include "gui_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QUndoStack>

using namespace jov;

class TestUndoSteps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTestCase(); }

    void eachConfirmedEntryIsOneNamedStep()
    {
        GuiFixture f;
        f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        f.enterFreq(2, QStringLiteral("147"));
        f.enterFreq(3, QStringLiteral("148"));
        QCOMPARE(f.window->undoStack()->count(), 3);
        QCOMPARE(f.window->action(QStringLiteral("undo"))->text(), QStringLiteral("&Undo Typing"));
        // One Ctrl+Z takes back the last entry only.
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.grid()->TextMatrix(3, 1), QString());
        QCOMPARE(f.grid()->TextMatrix(2, 1), QStringLiteral("147.0000"));
        QCOMPARE(f.window->action(QStringLiteral("redo"))->text(), QStringLiteral("&Redo Typing"));
        // A toggle is a step of its own.
        f.click(1, f.column(FieldLockout));
        f.key(Qt::Key_Space);
        QCOMPARE(f.window->undoStack()->count(), 3);
        QCOMPARE(f.window->undoStack()->undoText(), QStringLiteral("Toggle"));
    }

    void flagFollowsTheSavedState()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        // Keys that change nothing leave an untouched table unmodified: leaving asks nothing.
        f.click(1, f.column(FieldFreq));
        f.key(Qt::Key_Alt);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Tab);
        f.key(Qt::Key_Shift);
        QVERIFY(!w.document().modified());
        QVERIFY(!w.undoStack()->canUndo());

        f.enterFreq(1, QStringLiteral("146.52"));
        QVERIFY(w.document().modified());
        f.dialogs.nextNames << f.path(QStringLiteral("a.rsm"));
        QVERIFY(w.files().save());
        QVERIFY(!w.document().modified());
        f.enterFreq(2, QStringLiteral("147"));
        QVERIFY(w.document().modified());
        w.undo(); // back to what was saved
        QVERIFY(!w.document().modified());
        w.undo(); // before the save
        QVERIFY(w.document().modified());
        w.redo();
        QVERIFY(!w.document().modified());
        QVERIFY(w.close());
        QVERIFY(f.prompter.questions.isEmpty());
    }

    void undoShowsTheBankItChanges()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        w.show_bank(1);
        f.enterFreq(1, QStringLiteral("155.505"));
        w.undo();
        QCOMPARE(w.document().currentBank, 1);
        QVERIFY(w.document().is_empty(1, 1));
        w.undo(); // a step of bank 1: bank 1 comes on screen, emptied
        QCOMPARE(w.document().currentBank, 0);
        QCOMPARE(w.statusPanel(3)->text(), QStringLiteral("Bank 1"));
        QCOMPARE(f.grid()->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(f.grid()->TextMatrix(1, 1), QString());
        w.redo();
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("146.5200"));
    }

    void editBoxFollowsTheCell()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        f.click(1, f.column(FieldFreq));
        QCOMPARE(f.editor()->editBox()->text(), QStringLiteral("146.5200"));
        f.key(Qt::Key_Delete);
        QCOMPARE(f.editor()->editBox()->text(), QString());
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Delete"));
        w.undo();
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("146.5200"));
        QCOMPARE(f.editor()->editBox()->text(), QStringLiteral("146.5200"));
    }

    void firstSpaceInASwitchColumnToggles()
    {
        GuiFixture f;
        f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        const int col = f.column(FieldTrunk);
        QCOMPARE(f.grid()->TextMatrix(1, col), QStringLiteral("Off"));
        f.click(1, f.column(FieldTag)); // another kind of column first
        f.click(1, col);
        f.key(Qt::Key_Space);
        QCOMPARE(f.grid()->TextMatrix(1, col), QStringLiteral("On"));
        f.key(Qt::Key_Space);
        QCOMPARE(f.grid()->TextMatrix(1, col), QStringLiteral("Off"));
    }

    void commandsAreNamedSteps()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        f.click(2, f.column(FieldFreq));
        f.type(QStringLiteral("151")); // typed, not yet confirmed
        QVERIFY(w.runTableCommand(QStringLiteral("Clear Search"), [](Memory &m, int) {
            m.searchRanges[0][0] = QStringLiteral("118.0000");
        }));
        // The pending entry became its own step before the command's.
        QCOMPARE(w.undoStack()->count(), 3);
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Clear Search"));
        QVERIFY(!w.runTableCommand(QStringLiteral("Nothing"), [](Memory &, int) {}));
        QCOMPARE(w.undoStack()->count(), 3);
        w.undo();
        QCOMPARE(w.document().mem.searchRanges[0][0], QString());
        QCOMPARE(w.document().channel(2, 0)[FieldFreq], QStringLiteral("151.0000"));
    }
};

QTEST_MAIN(TestUndoSteps)
#include "tst_undo_steps.moc"
