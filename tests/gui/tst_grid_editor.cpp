// The memory grid editor driven by keyboard and mouse through the real main window.
#include "gui_fixture.h"

#include "core/memory/value_tables.h"
#include "gui/shell/bank_tab_strip.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QUndoStack>

using namespace jov;

// Each slot starts a fresh main window through GuiFixture. f.column() gives the grid column of a
// field, and clicks, keys and typing go through the real grid.
class TestGridEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initGuiTestCase(); }

    void typedFrequencyIsNormalisedWithDefaultData()
    {
        GuiFixture f;
        f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        // The frequency typed as 146.52 is stored with four decimals, and the empty channel gets
        // its default switches.
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldFreq)), QStringLiteral("146.5200"));
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldTrunk)), QStringLiteral("Off"));
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldDelay)), QStringLiteral("On"));
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldLockout)), QStringLiteral("Off"));
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldPriority)), QString());
        // Enter moves down one row.
        QCOMPARE(f.grid()->Row(), 2);
        QVERIFY(f.doc().modified());
        // The next key after Enter replaces, later keys append; "Empty" never survives typing.
        f.type(QStringLiteral("15"));
        QCOMPARE(f.grid()->TextMatrix(2, f.column(FieldFreq)), QStringLiteral("15"));
        f.click(1, f.column(FieldFreq));
        // The first key after clicking a cell replaces its text, so "146.5200" becomes "4".
        f.type(QStringLiteral("4"));
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldFreq)), QStringLiteral("4"));
    }

    // Each row gives the keys typed and the text the cell must show: at most 10 characters, digits
    // with minus and point, and letters dropped.
    void frequencyKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("cell");
        QTest::newRow("eleventh character ignored") << "12345678901"
                                                    << "1234567890";
        QTest::newRow("letters ignored") << "1a4b6"
                                         << "146";
        QTest::newRow("minus and point kept") << "-1.5"
                                              << "-1.5";
    }
    void frequencyKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, cell);
        GuiFixture f;
        f.start();
        f.click(5, f.column(FieldFreq));
        f.type(keys);
        QCOMPARE(f.grid()->TextMatrix(5, f.column(FieldFreq)), cell);
        f.key(Qt::Key_Backspace);
        // Backspace removes the last character, so "1234567890" becomes "123456789".
        QCOMPARE(f.grid()->TextMatrix(5, f.column(FieldFreq)), cell.chopped(1));
    }

    // A zero frequency, "0.0", is left as typed with no defaults filled in, and Enter only moves
    // the cursor down.
    void enterOnZeroOnlyMovesDown()
    {
        GuiFixture f;
        f.start();
        f.click(3, f.column(FieldFreq));
        f.type(QStringLiteral("0.0"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.grid()->Row(), 4);
        QCOMPARE(f.grid()->TextMatrix(3, f.column(FieldFreq)), QStringLiteral("0.0"));
        QCOMPARE(f.grid()->TextMatrix(3, f.column(FieldDelay)), QString());
    }

    // The same key sequence is run on each on/off column.
    void switchKeysOnMultiRowSelection_data()
    {
        QTest::addColumn<int>("field");
        QTest::newRow("Delay") << int(FieldDelay);
        QTest::newRow("Trunk") << int(FieldTrunk);
        QTest::newRow("Priority") << int(FieldPriority);
    }
    void switchKeysOnMultiRowSelection()
    {
        QFETCH(int, field);
        GuiFixture f;
        f.start();
        const int c = f.column(field);
        f.click(4, c);
        f.click(6, c, Qt::ShiftModifier);
        QCOMPARE(f.grid()->selTop(), 4);
        QCOMPARE(f.grid()->selBottom(), 6);
        // Rows 3 and 7 sit just outside the 4-to-6 selection; staying empty shows the keys wrote
        // only the selected rows.
        auto column = [&] {
            QStringList l;
            for (int r = 3; r <= 7; ++r)
                l << f.grid()->TextMatrix(r, c);
            return l.join(u'|');
        };
        // N, 1 and O write "On"; F and keypad 0 write "Off"; Space toggles.
        f.key(Qt::Key_N);
        QCOMPARE(column(), QStringLiteral("|On|On|On|"));
        f.key(Qt::Key_Space); // no option chosen yet: the first one, "Off"
        QCOMPARE(column(), QStringLiteral("|Off|Off|Off|"));
        f.key(Qt::Key_Space);
        QCOMPARE(column(), QStringLiteral("|On|On|On|"));
        f.key(Qt::Key_F);
        QCOMPARE(column(), QStringLiteral("|Off|Off|Off|"));
        f.key(Qt::Key_1);
        QCOMPARE(column(), QStringLiteral("|On|On|On|"));
        f.key(Qt::Key_0, Qt::KeypadModifier);
        QCOMPARE(column(), QStringLiteral("|Off|Off|Off|"));
        f.key(Qt::Key_O);
        QCOMPARE(column(), QStringLiteral("|On|On|On|"));
    }

    void spaceOnSingleCellToggles()
    {
        GuiFixture f;
        f.start();
        const int c = f.column(FieldLockout);
        f.click(2, c);
        // Space on an empty cell gives "Off", and the next Space gives "On".
        f.key(Qt::Key_Space); // neither word: becomes "Off"
        QCOMPARE(f.grid()->TextMatrix(2, c), QStringLiteral("Off"));
        f.key(Qt::Key_Space);
        QCOMPARE(f.grid()->TextMatrix(2, c), QStringLiteral("On"));
        // A double-click toggles the cell too, back to "Off".
        QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, f.cellCenter(2, c));
        QCOMPARE(f.grid()->TextMatrix(2, c), QStringLiteral("Off"));
        // The option panel shows the cell's value.
        QVERIFY(f.editor()->optionPanel()->isVisible());
        QCOMPARE(f.editor()->optionButtons().at(0)->text(), QStringLiteral("Off"));
        QVERIFY(f.editor()->optionButtons().at(0)->isChecked());
    }

    void spaceOnWholeColumn()
    {
        GuiFixture f;
        f.start();
        // Values are written straight into the grid so the whole-column Space has mixed cells to
        // work on.
        const int trunk = f.column(FieldTrunk), prio = f.column(FieldPriority);
        f.grid()->setTextMatrix(7, trunk, QStringLiteral("On"));
        f.grid()->setTextMatrix(2, prio, QStringLiteral("Off"));
        f.grid()->setTextMatrix(5, prio, QStringLiteral("On"));
        f.grid()->selectCells(1, trunk, 100, trunk);
        f.key(Qt::Key_Space);
        // Over all hundred trunk rows, Space leaves row 7's "On" and row 1's empty cell unchanged.
        QCOMPARE(f.grid()->TextMatrix(7, trunk), QStringLiteral("On"));
        QCOMPARE(f.grid()->TextMatrix(1, trunk), QString());
        // Priority over rows 1..100 follows row 2: "Off" there makes every cell "On".
        f.grid()->selectCells(1, prio, 100, prio);
        f.key(Qt::Key_Space);
        for (int r : {1, 2, 5, 100})
            QCOMPARE(f.grid()->TextMatrix(r, prio), QStringLiteral("On"));
        // A second Space turns the whole priority column "Off", row 50 included.
        f.key(Qt::Key_Space);
        QCOMPARE(f.grid()->TextMatrix(50, prio), QStringLiteral("Off"));
    }

    void optionButtonWritesSelection()
    {
        GuiFixture f;
        f.start();
        const int c = f.column(FieldDelay);
        f.click(10, c);
        f.click(12, c, Qt::ShiftModifier);
        // Selecting cells does not mark the document modified.
        QVERIFY(!f.doc().modified());
        QRadioButton *on = f.editor()->optionButtons().at(1);
        QCOMPARE(on->text(), QStringLiteral("On"));
        // Clicking the "On" button writes rows 10 to 12, leaves row 9, and marks the document
        // modified.
        QTest::mouseClick(on, Qt::LeftButton);
        for (int r = 10; r <= 12; ++r)
            QCOMPARE(f.grid()->TextMatrix(r, c), QStringLiteral("On"));
        QCOMPARE(f.grid()->TextMatrix(9, c), QString());
        QVERIFY(f.doc().modified());
    }

    void tagTyping()
    {
        GuiFixture f;
        f.start();
        const int c = f.column(FieldTag);
        f.click(1, c);
        // The cell takes a 17th character while typing; Enter cuts it back to 16.
        f.type(QStringLiteral("ABCDEFGHIJKLMNOP")); // 16
        f.type(QStringLiteral("QR"));               // the 17th is taken, the 18th not
        QCOMPARE(f.grid()->TextMatrix(1, c), QStringLiteral("ABCDEFGHIJKLMNOPQ"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.grid()->TextMatrix(1, c), QStringLiteral("ABCDEFGHIJKLMNOP"));
        QCOMPARE(f.grid()->Row(), 2);
        // Quote characters are dropped as they are typed.
        f.type(QStringLiteral("Fire \"1\""));
        QCOMPARE(f.grid()->TextMatrix(2, c), QStringLiteral("Fire 1"));
        QVERIFY(f.editor()->lengthLabel()->isVisible());
    }

    void easyTagLists()
    {
        GuiFixture f;
        // The settings folder is created before the window starts so setup.ini is there when it
        // reads its settings.
        f.folders.create();
        QFile ini(f.settingsFile(QStringLiteral("setup.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // option9=1 turns on the tag lists.
        ini.write("[setup]\r\noption9=1\r\n");
        ini.close();
        f.start();
        f.enterTag(1, QStringLiteral("  Fire"));
        f.enterTag(2, QStringLiteral("Ambulance"));
        f.window->show_bank(1);
        f.enterTag(1, QStringLiteral("Tower"));
        // The table list is sorted, leading spaces are trimmed, and tags from every bank are
        // included.
        QCOMPARE(f.editor()->tableTags(), (QStringList{"Ambulance", "Fire", "Tower"}));
        QCOMPARE(f.editor()->bankTags(0), (QStringList{"Ambulance", "Fire"}));
        QCOMPARE(f.editor()->bankTags(1), QStringList{"Tower"});
        f.click(5, f.column(FieldTag));
        QVERIFY(f.editor()->tableTagList()->isVisible());
        QVERIFY(f.editor()->bankTagList()->isVisible());
        // The second bank, the one shown, has one tag, "Tower".
        QCOMPARE(f.editor()->bankTagList()->count(), 1);
        // Choosing an entry puts it in the edit box, and Return writes it to the cell.
        emit f.editor()->tableTagList()->textActivated(QStringLiteral("Fire"));
        QCOMPARE(f.editor()->editBox()->text(), QStringLiteral("Fire"));
        QTest::keyClick(f.editor()->editBox(), Qt::Key_Return);
        QCOMPARE(f.grid()->TextMatrix(5, f.column(FieldTag)), QStringLiteral("Fire"));
        // Without option9 the lists stay hidden.
        GuiFixture plain;
        plain.start();
        plain.click(1, plain.column(FieldTag));
        QVERIFY(!plain.editor()->tableTagList()->isVisible());
    }

    void deleteTabAndSelectAll()
    {
        GuiFixture f;
        f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        f.enterFreq(2, QStringLiteral("147"));
        f.click(1, 1);
        f.click(2, 6, Qt::ShiftModifier);
        // Delete clears every selected cell, rows 1 and 2 across all six columns.
        f.key(Qt::Key_Delete);
        for (int c = 1; c <= 6; ++c) {
            QCOMPARE(f.grid()->TextMatrix(1, c), QString());
            QCOMPARE(f.grid()->TextMatrix(2, c), QString());
        }
        f.click(5, 6);
        // Tab on the last column, 6, wraps to column 1 on the same row; Backtab goes back.
        f.key(Qt::Key_Tab);
        QCOMPARE(f.grid()->Col(), 1);
        QCOMPARE(f.grid()->Row(), 5);
        f.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(f.grid()->Col(), 6);
        f.window->action(QStringLiteral("selectAll"))->trigger();
        QCOMPARE(f.grid()->selTop(), 1);
        // Select All spans rows 1 to 100 and columns 1 to 6.
        QCOMPARE(f.grid()->selBottom(), 100);
        QCOMPARE(f.grid()->selLeft(), 1);
        QCOMPARE(f.grid()->selRight(), 6);
    }

    void editBoxEnterWritesSelectedCells()
    {
        GuiFixture f;
        f.start();
        const int c = f.column(FieldFreq);
        f.click(3, c);
        f.click(4, c, Qt::ShiftModifier);
        QLineEdit *box = f.editor()->editBox();
        QVERIFY(box->isVisible());
        box->setFocus();
        box->clear();
        // The box drops the "x" as it is typed.
        QTest::keyClicks(box, QStringLiteral("453.007x"));
        QCOMPARE(box->text(), QStringLiteral("453.007"));
        QTest::keyClick(box, Qt::Key_Return);
        // Return writes the box text to both selected cells, stored as 453.0062 rather than as
        // typed, and fills the default Delay "On".
        QCOMPARE(f.grid()->TextMatrix(3, c), QStringLiteral("453.0062"));
        QCOMPARE(f.grid()->TextMatrix(4, c), QStringLiteral("453.0062"));
        QCOMPARE(f.grid()->TextMatrix(3, f.column(FieldDelay)), QStringLiteral("On"));
        QCOMPARE(f.grid()->Row(), 3); // Enter in the box does not move
        // The tag box takes 17 characters and stores 16.
        f.click(8, f.column(FieldTag));
        // Like typing in the cell, the box takes 17 characters and the stored tag keeps 16.
        QCOMPARE(box->maxLength(), 17);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("0123456789abcdefgh"));
        QCOMPARE(box->text(), QStringLiteral("0123456789abcdefg"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(f.grid()->TextMatrix(8, f.column(FieldTag)), QStringLiteral("0123456789abcdef"));
    }

    void statusPanelsFollowTheCell()
    {
        GuiFixture f;
        f.start();
        f.click(7, f.column(FieldTag));
        QCOMPARE(f.window->statusPanel(1)->text(), f.editor()->helpTextOf(FieldTag));
        QVERIFY(f.window->statusPanel(1)->text().startsWith(
            QStringLiteral("Enter tag. Maximum 16 characters")));
        // Panel 5 shows the row clicked, 7. After a Shift-click to row 9, panel 6 shows 9.
        QCOMPARE(f.window->statusPanel(5)->text(), QStringLiteral("7"));
        f.click(9, f.column(FieldTag), Qt::ShiftModifier);
        QCOMPARE(f.window->statusPanel(6)->text(), QStringLiteral("9"));
    }

    void dummyBank()
    {
        GuiFixture f;
        f.start();
        QTest::mouseClick(f.window->bankTabs()->tab(DummyBank), Qt::LeftButton);
        QCOMPARE(f.doc().currentBank, int(DummyBank));
        QCOMPARE(f.window->statusPanel(1)->text(),
                 QStringLiteral(
                     "Data in dummy bank is for temporary storage only! Data is not saved nor send "
                     "to scanner."));
        QCOMPARE(f.window->statusPanel(3)->text(), QStringLiteral("Dummy Bank"));
        // Row labels are the bank index × 100 + row: the Dummy tab shows 1001 to 1100, and the
        // third bank (index 2) starts at 201.
        QCOMPARE(f.grid()->TextMatrix(1, 0), QStringLiteral("1001"));
        QCOMPARE(f.grid()->TextMatrix(100, 0), QStringLiteral("1100"));
        QVERIFY(f.window->viewBankActions().at(DummyBank)->isChecked());
        // The Dummy bank is never saved: neither typing nor a toggle there marks the data
        // modified, though both can be undone.
        f.enterFreq(1, QStringLiteral("150"));
        QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {},
                           f.cellCenter(1, f.column(FieldDelay)));
        QVERIFY(!f.doc().modified());
        QVERIFY(f.window->undoStack()->canUndo());
    }

    void bankSwitchStoresAndRedraws()
    {
        GuiFixture f;
        f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        // Comma and equals sign become underscores and the brackets are dropped, so "A,B=C[1]" is
        // stored as "A_B_C1".
        f.enterTag(1, QStringLiteral("A,B=C[1]"));
        f.window->viewBankActions().at(2)->trigger();
        QCOMPARE(f.doc().currentBank, 2);
        QCOMPARE(f.window->statusPanel(3)->text(), QStringLiteral("Bank 3"));
        QCOMPARE(f.grid()->TextMatrix(1, 0), QStringLiteral("201"));
        QCOMPARE(f.grid()->TextMatrix(1, 1), QString());
        QVERIFY(f.window->bankTabs()->tab(2)->isChecked());
        // Stored, canonical.
        const Channel &ch = f.doc().channel(1, 0);
        QCOMPARE(ch[FieldFreq], QStringLiteral("146.5200"));
        QCOMPARE(ch[FieldTag], QStringLiteral("A_B_C1"));
        // The stored switches are "1" and "0"; the grid shows them as "On" and "Off".
        QCOMPARE(ch[FieldDelay], QStringLiteral("1"));
        QCOMPARE(ch[FieldTrunk], QStringLiteral("0"));
        QCOMPARE(f.window->statusPanel(2)->text(), QStringLiteral("1-------------------- "));
        f.window->show_bank(0);
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldTag)), QStringLiteral("A_B_C1"));
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldDelay)), QStringLiteral("On"));
        // The edit box shows the first channel's frequency after a switch.
        QCOMPARE(f.editor()->editBox()->text(), QStringLiteral("146.5200"));
    }

    void undoAndRedoRestoreCommittedStates()
    {
        GuiFixture f;
        f.start();
        // Switching banks commits the shown bank; with no change, nothing goes on the undo stack.
        f.window->show_bank(3); // a commit without changes records nothing
        f.window->show_bank(0);
        QVERIFY(!f.window->undoStack()->canUndo());
        f.enterFreq(1, QStringLiteral("146.52"));
        // This switch commits 146.52 in bank 1 as one undo step.
        f.window->show_bank(1); // commit: one undo step
        f.enterFreq(1, QStringLiteral("155.505"));
        // 155.505 in bank 2 is still pending; undo() commits it as its own step and undoes that
        // step first.
        f.window->undo(); // commits the pending edit of bank 2, then undoes it
        QCOMPARE(f.grid()->TextMatrix(1, 1), QString());
        QVERIFY(f.doc().is_empty(1, 1));
        QCOMPARE(f.doc().channel(1, 0)[FieldFreq], QStringLiteral("146.5200"));
        f.window->undo();
        QVERIFY(f.doc().is_empty(1, 0));
        QVERIFY(!f.window->undoStack()->canUndo());
        QVERIFY(f.window->action(QStringLiteral("redo"))->isEnabled());
        // Two redos bring back both steps, and the redo action turns off at the end of the stack.
        f.window->redo();
        f.window->redo();
        QCOMPARE(f.doc().channel(1, 0)[FieldFreq], QStringLiteral("146.5200"));
        QCOMPARE(f.doc().channel(1, 1)[FieldFreq], QStringLiteral("155.5050"));
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("155.5050"));
        QVERIFY(!f.window->action(QStringLiteral("redo"))->isEnabled());
    }

    void tableCommandIsItsOwnUndoStep()
    {
        GuiFixture f;
        f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        // A command working on the table: one named step of its own.
        QVERIFY(f.window->runTableCommand(QStringLiteral("Rename"), [](Memory &m, int bank) {
            m.banks[size_t(bank)].channels[5][FieldFreq] = QStringLiteral("150.0000");
            m.banks[size_t(bank)].name = QStringLiteral("Fire");
        }));
        QCOMPARE(f.window->action(QStringLiteral("undo"))->text(), QStringLiteral("&Undo Rename"));
        QCOMPARE(f.grid()->TextMatrix(5, 1), QStringLiteral("150.0000"));
        QCOMPARE(f.window->bankTabs()->tabText(0), QStringLiteral("1: Fire"));
        // The first undo reverts only the command. The second reverts the earlier typed frequency,
        // which was committed as its own step before the command ran.
        f.window->undo();
        QCOMPARE(f.grid()->TextMatrix(5, 1), QString());
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("146.5200"));
        QCOMPARE(f.window->bankTabs()->tabText(0), QStringLiteral("1: Bank: 1"));
        f.window->undo();
        QCOMPARE(f.grid()->TextMatrix(1, 1), QString());
    }

    void keyboardShortcutsAndPopup()
    {
        GuiFixture f;
        f.start();
        f.window->action(QStringLiteral("shortcuts"))->trigger();
        QCOMPARE(f.prompter.messages.size(), 1);
        QCOMPARE(f.prompter.messages.first(),
                 QStringLiteral(
                     "You can use these keyboard shortcuts,\ndepending on which column is active:\n"
                     "CTRL + D = shift channel down \nCTRL + U = shift channel up \n\n0 = Off \n"
                     "F = Off \n1 = On \nN = On \n\nSpace = toggle data\n\nSpace = scroll list up\n"
                     "Shift-Space = scroll list down"));
        // Lists the popup's items with "-" for separators; "Cut " has a trailing space in its
        // text.
        QStringList items;
        for (QAction *a : f.window->popupMenu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(
            items.join(u'|'),
            QStringLiteral(
                "Cut |Copy|Paste|-|Paste Frequencies|-|Delete|-|Cut Line|Copy Line|Paste Line|-|"
                "Clear Selected Lines|Insert Line|Remove Selected Lines|-|Shift Channel Up|"
                "Shift Channel Down|-|Easy Fill|-|Fill Down"));
        // Popup items follow their menu command.
        QAction *menuCut = f.window->action(QStringLiteral("cut"));
        QAction *popupCut = f.window->popupMenu()->actions().first();
        // Enabling the menu action enables its popup item, and triggering the popup item fires the
        // menu action.
        menuCut->setEnabled(true);
        QVERIFY(popupCut->isEnabled());
        int fired = 0;
        connect(menuCut, &QAction::triggered, this, [&] { ++fired; });
        popupCut->trigger();
        QCOMPARE(fired, 1);
    }

    void ctrlDAndCtrlUStayWithTheGrid()
    {
        GuiFixture f;
        f.start();
        // Fill Down and Fill Series (Ctrl+T) enabled as their window would.
        QMap<QString, int> fired;
        // The four actions are enabled and counted, so each key combination shows which action it
        // reaches.
        for (const char *id : {"shiftDown", "shiftUp", "fillDown", "fillSeries"}) {
            QAction *a = f.window->action(QLatin1String(id));
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, [&fired, id] { ++fired[QLatin1String(id)]; });
        }
        f.click(3, 1);
        f.key(Qt::Key_D, Qt::ControlModifier);
        f.key(Qt::Key_U, Qt::ControlModifier);
        f.key(Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(fired.value(QStringLiteral("shiftDown")), 1);
        QCOMPARE(fired.value(QStringLiteral("shiftUp")), 1);
        QCOMPARE(fired.value(QStringLiteral("fillDown")), 0); // Ctrl+D is Shift Channel Down only
        QCOMPARE(fired.value(QStringLiteral("fillSeries")),
                 1); // other shortcuts still reach the menu
    }

    void menuKeyAndShiftF10OpenThePopup()
    {
        GuiFixture f;
        f.start();
        f.click(5, 2);
        // The Menu key and Shift+F10 must each open the popup.
        for (const auto &[key, mods] :
             {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            f.key(key, mods);
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(popup);
            QCOMPARE(popup->objectName(), QStringLiteral("popupMenu"));
            // It opens at the current cell, where a right-click there would open it.
            const QRect cell = f.grid()->visualRect(f.grid()->model()->index(4, 1));
            QVERIFY(QRect(f.grid()->viewport()->mapToGlobal(cell.topLeft()), cell.size())
                        .adjusted(-1, -1, 1, 1)
                        .contains(popup->pos()));
            popup->close();
            QCOMPARE(f.grid()->Row(), 5); // the key did not move the cell
        }
    }
};

QTEST_MAIN(TestGridEditor)
#include "tst_grid_editor.moc"
