// The trunk configuration, talkgroup and search range windows, driven through the main window's
// menu commands: what they store, what "Ok" and "Cancel" do to the document and the undo stack.
#include "gui_fixture.h"

#include "core/files/channel_file.h"
#include "gui/search/sevent.h"
#include "gui/trunking/editrunk.h"
#include "gui/trunking/trtags.h"
#include "gui/trunking/trunkconfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QUndoStack>

#include <functional>

using namespace jov;

namespace {

// Clicks through QAbstractButton::click, so the button's clicked signal fires as it would for a
// user's click.
void click(QWidget *w, const char *name)
{
    child<QAbstractButton>(w, name)->click();
}

// Edits by key events rather than setText, so the box's validator sees each character; for
// example, typing "1x20" into a frequency box that refuses letters leaves "120".
void typeInto(QWidget *w, const char *name, const QString &text)
{
    QLineEdit *e = child<QLineEdit>(w, name);
    e->setFocus();
    // Select-all followed by Backspace empties the box by keys first, so the new text replaces the
    // old rather than being appended to it.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

// Typing into a box and leaving it, as the range editor sees it.
void typeAndLeave(QWidget *w, const char *name, const QString &text)
{
    typeInto(w, name, text);
    // editingFinished is emitted directly rather than by moving focus away, so the box's
    // reformatting runs at a known point before the test checks its text.
    emit child<QLineEdit>(w, name)->editingFinished();
}

// Splits on '\n' and trims each kept line, which also strips the '\r' of CRLF line endings; a head
// that is absent gives an empty list, and value(0) on that list gives an empty QByteArray instead
// of failing.
QList<QByteArray> linesStarting(const QByteArray &bytes, const QByteArray &head)
{
    QList<QByteArray> out;
    for (const QByteArray &l : bytes.split('\n'))
        if (l.startsWith(head))
            out << l.trimmed();
    return out;
}

} // namespace

// Each slot builds its own GuiFixture, so no slot depends on what an earlier slot did to a window
// or document.
class TestTrunkingWindows : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any slot, for the shared GUI setup the fixture header provides.
    void initTestCase() { initGuiTestCase(); }

    // Drives two banks through one Trunk Configuration window and checks the stored values, the
    // saved file lines, and that a single undo reverts both banks.
    void trunkSettingsStoredAndSaved()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        QVERIFY(w.action(QStringLiteral("trunkSettings"))->isEnabled());
        const Memory before = w.document().mem;
        // The step count is taken before the window opens, so the check after Ok can require
        // exactly one more step.
        const int steps = w.undoStack()->count();
        // The flag is read inside the dialog callback, so the test can show trunkWindowOpen is
        // true while the window is up and false after it closes.
        bool openFlag = false;
        QString shownBlocks;
        // The callback runs while the dialog is shown, and its assertions finish before the
        // trigger below returns.
        whenModal<TrunkConfigDialog>([&](TrunkConfigDialog *d) {
            openFlag = w.trunkWindowOpen();
            QCOMPARE(d->windowTitle(), QStringLiteral("Trunk Configuration"));
            auto *type = child<QComboBox>(d, "trunkType");
            QCOMPARE(type->currentIndex(), 0); // an empty type shows "Unknown"
            // Index 2 is stored as trunk type "2" and shows the Motorola panel; the VHF panel must
            // be hidden at the same time.
            type->setCurrentIndex(2);
            QVERIFY(child<QWidget>(d, "motorolaPanel")->isVisibleTo(d));
            QVERIFY(!child<QWidget>(d, "vhfPanel")->isVisibleTo(d));
            child<QCheckBox>(d, "statusBit")->setChecked(true);
            child<QComboBox>(d, "endCode")->setCurrentIndex(1);
            child<QComboBox>(d, "controlChannel")->setCurrentIndex(2);
            child<QComboBox>(d, "fleetmap")->setCurrentIndex(6);
            // The eight block boxes are read after fleetmap preset 6 is picked; the same eight
            // numbers appear after the 6 in the saved [FMAP] line.
            for (int i = 0; i < 8; ++i)
                shownBlocks +=
                    child<QLineEdit>(d, qPrintable(QStringLiteral("block%1").arg(i)))->text() +
                    u' ';

            // Bank 2: a VHF system; letters are refused in the frequency box.
            child<QTabBar>(d, "tabs")->setCurrentIndex(1);
            // Switching tabs and then the type combo changes only bank 2, so bank 1 keeps its
            // Motorola type.
            type->setCurrentIndex(5);
            QVERIFY(child<QWidget>(d, "vhfPanel")->isVisibleTo(d));
            typeInto(d, "base1_freq", QStringLiteral("1x20"));
            QCOMPARE(child<QLineEdit>(d, "base1_freq")->text(), QStringLiteral("120"));
            typeInto(d, "base1_offset", QStringLiteral("9a00"));
            // Ok writes back the edits from every tab at once, as a single undo step.
            click(d, "ok");
        });
        w.action(QStringLiteral("trunkSettings"))->trigger();
        QVERIFY(openFlag);
        QVERIFY(!w.trunkWindowOpen());
        // Each block is followed by a space inside the loop, so the expected string ends with one.
        QCOMPARE(shownBlocks, QStringLiteral("3 10 4 4 12 12 12 12 "));

        const Bank &b1 = w.document().bank(0);
        QCOMPARE(b1.trunkType, QStringLiteral("2"));
        QCOMPARE(b1.trunkSettings[TsFleetmapPreset], QStringLiteral("6"));
        const Bank &b2 = w.document().bank(1);
        QCOMPARE(b2.trunkType, QStringLiteral("5"));
        QCOMPARE(b2.trunkParams[0][0], QStringLiteral("0136.0000"));
        QCOMPARE(b2.trunkParams[1][0], QStringLiteral("012.5"));
        QCOMPARE(b2.trunkParams[2][0], QStringLiteral("758"));
        // Both banks were edited, but only one step is added.
        QCOMPARE(w.undoStack()->count(), steps + 1);

        const QString file = f.path(QStringLiteral("trunk.rsm"));
        // nextNames supplies the path that the save dialog would otherwise ask the user for.
        f.dialogs.nextNames << file;
        QVERIFY(w.files().saveAs());
        const QByteArray bytes = readAll(file);
        // One [TBANK] line is expected per bank in bank order: value(0) is bank 1 with type 2, and
        // value(1) is bank 2 with type 5.
        const QList<QByteArray> tbank = linesStarting(bytes, "[TBANK]");
        QCOMPARE(tbank.value(0), QByteArray("[TBANK],1,TBANKNAME,2,,1,,1,,2"));
        QCOMPARE(tbank.value(1), QByteArray("[TBANK],1,TBANKNAME,5,,0,,-1,,"));
        QCOMPARE(linesStarting(bytes, "[FMAP]"),
                 QList<QByteArray>{"[FMAP],1,6,3,10,4,4,12,12,12,12"});
        // The prefix keeps only [BASE] lines whose next field is 1, and the first of these must
        // carry the VHF values stored for bank 2.
        QCOMPARE(linesStarting(bytes, "[BASE],1").value(0),
                 QByteArray("[BASE],1,0136.0000,012.5,758"));

        // One step undoes the whole window.
        w.undoStack()->undo();
        // After the undo, type, settings and parameters of both banks must equal the values from
        // before the window opened.
        for (int b = 0; b < 2; ++b) {
            QCOMPARE(w.document().bank(b).trunkType, before.banks[size_t(b)].trunkType);
            QVERIFY(w.document().bank(b).trunkSettings == before.banks[size_t(b)].trunkSettings);
            QVERIFY(w.document().bank(b).trunkParams == before.banks[size_t(b)].trunkParams);
        }
    }

    // Edits made inside the window, including its Clear Bank button, must all be dropped on
    // Cancel.
    void trunkSettingsCancelKeepsDocument()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        w.document().bank(3).trunkType = QStringLiteral("8");
        w.document().bank(3).trunkSettings[TsEdacsIdFormat] = QStringLiteral("1");
        // The direct edit is committed before the baseline is taken, so "before" already holds
        // type 8 and the EDACS id format.
        w.commit_bank();
        const Memory before = w.document().mem;
        const int steps = w.undoStack()->count();
        whenModal<TrunkConfigDialog>([&](TrunkConfigDialog *d) {
            // Tab index 3 shows the fourth bank, the one given type 8 in the setup.
            child<QTabBar>(d, "tabs")->setCurrentIndex(3);
            QVERIFY(!child<QWidget>(d, "edacsPanel")->isVisibleTo(d)); // type 8 shows no panel
            child<QComboBox>(d, "trunkType")->setCurrentIndex(6);
            child<QComboBox>(d, "edacsFormat")->setCurrentIndex(0);
            // Clear Bank acts only on the window's copy; the Cancel that follows must leave the
            // document as it was.
            click(d, "clearBank");
            click(d, "cancel");
        });
        w.action(QStringLiteral("trunkSettings"))->trigger();
        QVERIFY(w.document().mem == before);
        QCOMPARE(w.undoStack()->count(), steps);
        QVERIFY(!w.trunkWindowOpen());
    }

    // Each trunk type normalises talkgroup ids in its own way, both in the grid and in the ID box;
    // the checks compare the shown, stored and saved forms.
    void talkgroupIdsNormalisedByType()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        // Banks 1..4: Type 2, Type 1, EDACS, LTR.
        const QStringList types{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("6"),
                                QStringLiteral("7")};
        for (int b = 0; b < 4; ++b)
            w.document().bank(b).trunkType = types.at(b);
        // This entry has five fields and is never touched in the dialog; it is checked later to
        // show that opening its bank's tab normalises its id and carries its other fields over.
        w.document().bank(2).talkgroups[5] = {QStringLiteral(" 1-5"), QStringLiteral("x"),
                                              QStringLiteral("1"), QStringLiteral("0"),
                                              QStringLiteral("keep")};
        w.commit_bank();
        const int steps = w.undoStack()->count();
        // typed in the grid's ID column, then Enter; typed in the ID box of row 2, then Enter
        const QStringList gridTyped{QStringLiteral("a123"), QStringLiteral("i5"),
                                    QStringLiteral("123-456"), QStringLiteral("12345")};
        // These are the texts expected once Enter is pressed, one per bank in tab order; they
        // differ from what was typed because each type rewrites the id.
        const QStringList gridShown{QStringLiteral("123"), QStringLiteral("i00005"),
                                    QStringLiteral("15-156"), QStringLiteral("012254")};
        const QStringList boxTyped{QStringLiteral("712345"), QStringLiteral("I1234"),
                                   QStringLiteral("1-5"), QStringLiteral("999999")};
        const QStringList boxShown{QStringLiteral("12345"), QStringLiteral("i01234"),
                                   QStringLiteral("01-05"), QStringLiteral("120254")};
        // formats collects each tab's trunk-type label, which must read Type 2, Type 1, Edacs and
        // LT for types 1, 2, 6 and 7.
        QStringList grid, box, formats;
        whenModal<TalkgroupDialog>([&](TalkgroupDialog *d) {
            // The window opens on the bank that the main window shows, here bank 1.
            QCOMPARE(d->currentBank(), 0);
            Grid *g = d->grid();
            for (int b = 0; b < 4; ++b) {
                child<QTabBar>(d, "tabs")->setCurrentIndex(b);
                formats << child<QLabel>(d, "trunkText")->text();
                g->setFocus();
                g->selectCells(1, 1, 1, 1);
                QTest::keyClicks(g, gridTyped.at(b));
                // Enter commits the cell and moves to the next row, which is why the ID box text
                // lands in row 2.
                QTest::keyClick(g, Qt::Key_Return);
                grid << g->TextMatrix(1, 1);
                QCOMPARE(g->Row(), 2);
                // The ID box edits the grid's current row, so the text typed there must appear in
                // row 2 once Enter is pressed.
                typeInto(d, "idBox", boxTyped.at(b));
                QTest::keyClick(child<QLineEdit>(d, "idBox"), Qt::Key_Return);
                box << g->TextMatrix(2, 1);
            }
            // A long tag typed in the grid is cut to 16 on commit; a pasted quote becomes a blank.
            child<QTabBar>(d, "tabs")->setCurrentIndex(0);
            // Column 2 is the tag; "Fire Dispatch Main" has 18 characters and is stored as its
            // first 16, "Fire Dispatch Ma".
            g->selectCells(3, 2, 3, 2);
            QTest::keyClicks(g, QStringLiteral("Fire Dispatch Main"));
            g->selectCells(4, 1, 4, 1);
            // The clipboard holds one tab-separated row, id 42 and tag Say "hi"; the grid keeps
            // the quotes, and the stored tag has a blank in place of each quote, giving "Say  hi
            // ".
            QApplication::clipboard()->setText(QStringLiteral("42\tSay \"hi\"\r\n"));
            d->pasteClipboard();
            QCOMPARE(g->TextMatrix(4, 2), QStringLiteral("Say \"hi\""));
            click(d, "ok");
        });
        w.action(QStringLiteral("talkgroups"))->trigger();
        QCOMPARE(grid, gridShown);
        QCOMPARE(box, boxShown);
        QCOMPARE(formats,
                 (QStringList{QStringLiteral("Motorola Type 2"), QStringLiteral("Motorola Type 1"),
                              QStringLiteral("Edacs"), QStringLiteral("LT")}));
        QVERIFY(!w.trunkWindowOpen());
        // Rows 1 and 2 of each bank are stored exactly as they were shown in the grid.
        for (int b = 0; b < 4; ++b) {
            QCOMPARE(w.document().bank(b).talkgroups[1][TgId], gridShown.at(b));
            QCOMPARE(w.document().bank(b).talkgroups[2][TgId], boxShown.at(b));
        }
        QCOMPARE(w.document().bank(0).talkgroups[3][TgTag], QStringLiteral("Fire Dispatch Ma"));
        QCOMPARE(w.document().bank(0).talkgroups[4][TgId], QStringLiteral("42"));
        QCOMPARE(w.document().bank(0).talkgroups[4][TgTag], QStringLiteral("Say  hi "));
        // An untouched entry of a bank that was shown: normalised, its other fields carried.
        QCOMPARE(w.document().bank(2).talkgroups[5],
                 (TalkgroupEntry{QStringLiteral("01-05"), QStringLiteral("x"), QStringLiteral("1"),
                                 QStringLiteral("0"), QStringLiteral("keep")}));
        // Edits across four tabs plus the paste add only one step.
        QCOMPARE(w.undoStack()->count(), steps + 1);

        const QString file = f.path(QStringLiteral("tg.rsm"));
        f.dialogs.nextNames << file;
        QVERIFY(w.files().saveAs());
        // The EDACS id is written to the file in its normalised, quoted form.
        QVERIFY(readAll(file).contains("[TID],201,\"15-156\",\"\",\"0\",\"0\",\"\""));
    }

    // Checks key filtering and lockout toggling in the grid, then that Cancel discards all of it.
    void talkgroupKeysAndCancel()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        w.document().bank(0).trunkType = QStringLiteral("1");
        w.commit_bank();
        w.show_bank(10); // the Dummy bank shown: the window opens on bank 1
        const Memory before = w.document().mem;
        const int steps = w.undoStack()->count();
        QString typed, lockout;
        whenModal<TalkgroupDialog>([&](TalkgroupDialog *d) {
            QCOMPARE(d->currentBank(), 0);
            Grid *g = d->grid();
            g->setFocus();
            g->selectCells(1, 1, 1, 1);
            QTest::keyClicks(g, QStringLiteral("1-a2.x3456789"));
            // Tracing "1-a2.x3456789": dropping "-", "a" and "x" leaves "12.3456789", and cutting
            // that to 8 characters gives "12.34567".
            typed = g->TextMatrix(1, 1);
            g->selectCells(1, 3, 1, 3);
            // A double click on the lockout column switches it to "On", and the lockout check box
            // follows the current cell.
            emit g->DblClick();
            lockout = g->TextMatrix(1, 3);
            QVERIFY(child<QCheckBox>(d, "lockoutBox")->isChecked());
            click(d, "cancel");
        });
        w.action(QStringLiteral("talkgroups"))->trigger();
        // "-" is refused in a Type 2 bank, letters everywhere; at most 8 characters are typed.
        QCOMPARE(typed, QStringLiteral("12.34567"));
        QCOMPARE(lockout, QStringLiteral("On"));
        // Cancel leaves the document and the step count untouched, even though cells were edited.
        QVERIFY(w.document().mem == before);
        QCOMPARE(w.undoStack()->count(), steps);
        QVERIFY(!w.trunkWindowOpen());
    }

    // Copies scan list 2 of bank 1 into list 5 through the Edit Trunk ID's window and checks the
    // ids, the list tag, and that the destination's lockout stays.
    void editIdsCopiesListWithTag()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        Bank &b = w.document().bank(0);
        // Entries 11 to 20 make up list 2, the row picked as the source; entries 41 to 50 make up
        // list 5, the destination.
        for (int e = 11; e <= 20; ++e)
            b.talkgroups[size_t(e)] = {QString::number(e), QStringLiteral("T"), QStringLiteral("0"),
                                       QStringLiteral("0"), QString()};
        // Entry 41 is locked out before the copy; after it, the row must still show "On" while its
        // id becomes 11.
        b.talkgroups[41][TgLockout] = QStringLiteral("1");
        whenModal<TalkgroupDialog>([&](TalkgroupDialog *d) {
            whenModal<EditTrunkDialog>([&](EditTrunkDialog *e) {
                // Apply stays disabled until an operation is queued.
                QVERIFY(!child<QPushButton>(e, "apply")->isEnabled());
                child<QRadioButton>(e, "lists")->setChecked(true);
                child<QListWidget>(e, "fromList")->setCurrentRow(1);
                child<QListWidget>(e, "toList")->setCurrentRow(4);
                click(e, "copyOp");
                QVERIFY(child<QPushButton>(e, "apply")->isEnabled());
                click(e, "ok");
            });
            // The nested callback was registered first, so it handles the Edit Trunk ID's window
            // that this button opens.
            click(d, "editIds");
            QCOMPARE(d->grid()->TextMatrix(41, 1), QStringLiteral("11"));
            QCOMPARE(d->grid()->TextMatrix(41, 3), QStringLiteral("On"));
            QCOMPARE(d->grid()->TextMatrix(41, 5), QStringLiteral("Bank 1 List 2"));
            click(d, "cancel");
        });
        w.action(QStringLiteral("talkgroups"))->trigger();
        // The copied entries are still in the document after the talkgroup window's Cancel, so
        // they were stored by Edit Trunk ID's own Ok.
        QCOMPARE(w.document().bank(0).talkgroups[50][TgId], QStringLiteral("20"));
        QCOMPARE(w.document().bank(0).talkgroups[41][TgLockout], QStringLiteral("1"));
        QCOMPARE(w.document().bank(0).scanlistTags[4], QStringLiteral("Bank 1 List 2"));
    }

    // Closing Edit Trunk ID's with nothing applied, by either button, adds no step and leaves
    // the modified flag as it was.
    // Looking at the talkgroups of a new table and leaving with OK changes nothing.
    void talkgroupsLookedAtAddNoStep()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        const int steps = w.undoStack()->count();
        // Ok on an untouched window must add no step and must not set the modified flag.
        whenModal<TalkgroupDialog>([](TalkgroupDialog *d) { click(d, "ok"); });
        w.action(QStringLiteral("talkgroups"))->trigger();
        QCOMPARE(w.undoStack()->count(), steps);
        QVERIFY(!w.document().modified());
    }

    // The first key typed into a talkgroup cell replaces it; Escape asks before it throws edits
    // away, and closes at once when nothing changed.
    void talkgroupTypingReplacesAndEscapeAsks()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        // The starting id is set through a table command, so it is part of the document before the
        // window opens.
        w.runTableCommand(QStringLiteral("Talkgroup"), [](Memory &m, int) {
            m.banks[0].trunkType = QStringLiteral("1");
            m.banks[0].talkgroups[1][TgId] = QStringLiteral("12345");
        });
        const QString keep = QStringLiteral("Keep the changes to the talkgroups?");
        // Answers are used in order: Cancel for the first Escape and No for the second.
        f.prompter.answers << Prompter::Cancel << Prompter::No;
        bool stayedOpen = false;
        whenModal<TalkgroupDialog>([&](TalkgroupDialog *d) {
            Grid *g = d->grid();
            g->setFocus();
            g->selectCells(1, 1, 1, 1);
            QTest::keyClicks(g, QStringLiteral("4444"));
            // The first key replaced "12345" instead of being added to it.
            QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("4444"));
            // After that first key, the cell is in editing mode, so Backspace and "5" change the
            // text in place: "4444" becomes "4445".
            QTest::keyClick(g, Qt::Key_Backspace);
            QTest::keyClicks(g, QStringLiteral("5"));
            QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("4445"));
            QTest::keyClick(g, Qt::Key_Escape); // Cancel: the window stays
            stayedOpen = d->isVisible();
            QTest::keyClick(g, Qt::Key_Escape); // No: closed without storing
        });
        w.action(QStringLiteral("talkgroups"))->trigger();
        QVERIFY(stayedOpen);
        // Each Escape with unsaved edits asks the same question, so it is recorded twice.
        QCOMPARE(f.prompter.questions, (QStringList{keep, keep}));
        QCOMPARE(w.document().bank(0).talkgroups[1][TgId], QStringLiteral("12345"));

        // Yes keeps them, as Ok does.
        f.prompter.answers << Prompter::Yes;
        whenModal<TalkgroupDialog>([&](TalkgroupDialog *d) {
            d->grid()->selectCells(1, 1, 1, 1);
            QTest::keyClicks(d->grid(), QStringLiteral("777"));
            QTest::keyClick(d->grid(), Qt::Key_Escape);
        });
        // Answering Yes to Escape stores the grid as Ok does, as one step named "Talkgroups".
        w.action(QStringLiteral("talkgroups"))->trigger();
        QCOMPARE(w.document().bank(0).talkgroups[1][TgId], QStringLiteral("777"));
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Talkgroups"));

        // Nothing changed: Escape closes without a question.
        f.prompter.questions.clear();
        // The question list was cleared first, so any question asked on this Escape would show up
        // in the check below.
        whenModal<TalkgroupDialog>(
            [](TalkgroupDialog *d) { QTest::keyClick(d->grid(), Qt::Key_Escape); });
        w.action(QStringLiteral("talkgroups"))->trigger();
        QVERIFY(f.prompter.questions.isEmpty());
    }

    void editIdsUnchangedAddsNoStep()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        // The same check runs for both buttons of the Edit Trunk ID's window.
        for (const char *button : {"ok", "cancel"}) {
            // -1 is a sentinel: the check after the trigger proves that the inner callback
            // actually ran.
            int steps = -1;
            bool modified = false;
            whenModal<TalkgroupDialog>([&](TalkgroupDialog *d) {
                whenModal<EditTrunkDialog>([&](EditTrunkDialog *e) {
                    // Count and flag are taken after the talkgroup window has opened, so the
                    // comparison isolates what Edit Trunk ID's does.
                    steps = w.undoStack()->count();
                    modified = w.document().modified();
                    click(e, button);
                });
                click(d, "editIds");
                QCOMPARE(w.undoStack()->count(), steps);
                QCOMPARE(w.document().modified(), modified);
                click(d, "cancel");
            });
            w.action(QStringLiteral("talkgroups"))->trigger();
            QVERIFY(steps >= 0);
        }
    }

    // Both trunk windows hand the bank manager what was edited so far, written back as one step,
    // with their own data kind ticked.
    void bankManagerGetsWrittenBackData()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        w.document().bank(0).trunkType = QStringLiteral("1");
        w.commit_bank();
        const int steps = w.undoStack()->count();
        QString seenId, seenType;
        QStringList ticked;
        // Records which of the three data-kind boxes are ticked, then rejects the bank manager so
        // that it acts on nothing.
        const auto tickedKinds = [&ticked](QWidget *m) {
            for (const char *name : {"kindFrequencies", "kindTalkgroups", "kindTrunk"})
                if (child<QCheckBox>(m, name)->isChecked())
                    ticked << QLatin1String(name);
            qobject_cast<QDialog *>(m)->reject();
        };
        whenModal<TalkgroupDialog>([&](TalkgroupDialog *d) {
            d->grid()->selectCells(1, 1, 1, 1);
            QTest::keyClicks(d->grid(), QStringLiteral("4711"));
            // The object name "editmenu" restricts this callback to the bank manager, not any
            // other dialog opened meanwhile.
            whenModal<QDialog>(
                [&](QDialog *m) {
                    // Reading the document while the bank manager is open shows that the grid's
                    // uncommitted "4711" has already been written back.
                    seenId = w.document().bank(0).talkgroups[1][TgId];
                    tickedKinds(m);
                },
                "editmenu");
            click(d, "bankManager");
            // Cancel drops only edits made after the bank manager opened; the written-back id
            // stays.
            click(d, "cancel");
        });
        w.action(QStringLiteral("talkgroups"))->trigger();
        whenModal<TrunkConfigDialog>([&](TrunkConfigDialog *d) {
            // Index 7 is stored as type "7" when the bank manager writes the trunk settings back.
            child<QComboBox>(d, "trunkType")->setCurrentIndex(7);
            whenModal<QDialog>(
                [&](QDialog *m) {
                    seenType = w.document().bank(0).trunkType;
                    tickedKinds(m);
                },
                "editmenu");
            click(d, "bankManager");
            click(d, "cancel");
        });
        w.action(QStringLiteral("trunkSettings"))->trigger();
        QCOMPARE(seenId, QStringLiteral("4711"));
        QCOMPARE(seenType, QStringLiteral("7"));
        // Each window ticks only its own kind, talkgroups first and then trunk; frequencies are
        // never ticked.
        QCOMPARE(ticked,
                 (QStringList{QStringLiteral("kindTalkgroups"), QStringLiteral("kindTrunk")}));
        // "Cancel" afterwards drops only what came after the bank manager.
        QCOMPARE(w.document().bank(0).talkgroups[1][TgId], QStringLiteral("4711"));
        QCOMPARE(w.document().bank(0).trunkType, QStringLiteral("7"));
        // One step per bank-manager visit: two in all.
        QCOMPARE(w.undoStack()->count(), steps + 2);
    }

    void presetRangePickedAndStored()
    {
        GuiFixture f;
        // The preset list is read from SRC.TXT in the program folder, so the fixture points that
        // folder at a temporary path.
        f.folders.program = f.path(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(f.folders.program));
        // Three lines: a quoted name containing a comma, a row with start 0, and NOAA; only the
        // first and last appear as presets.
        writeFile(f.folders.program + QStringLiteral("/SRC.TXT"),
                  "118,136.975,\"Air, civil\"\r\n0,10,bad\r\n162.4,162.55,NOAA\r\n");
        MainWindow &w = f.start();
        QVERIFY(w.action(QStringLiteral("rangeEditor"))->isEnabled());
        const int steps = w.undoStack()->count();
        QStringList items;
        whenModal<SearchRangeDialog>([&](SearchRangeDialog *d) {
            auto *preset = child<QComboBox>(d, "preset1");
            for (int i = 0; i < preset->count(); ++i)
                items << preset->itemText(i);
            // setCurrentIndex does not emit activated, so the signal is emitted by hand; item 1 is
            // NOAA and fills start1 with "0162.4000".
            preset->setCurrentIndex(1);
            emit preset->activated(1);
            QCOMPARE(child<QLineEdit>(d, "start1")->text(), QStringLiteral("0162.4000"));
            // Characters other than digits and the decimal point are dropped, and the start is
            // shown with four decimals: "118/a" becomes "118.0000".
            typeAndLeave(d, "start2", QStringLiteral("118/a"));
            QCOMPARE(child<QLineEdit>(d, "start2")->text(), QStringLiteral("118.0000"));
            // A zero start stays zero when the box is left, so the range is cleared.
            typeAndLeave(d, "start3", QStringLiteral("0"));
            typeAndLeave(d, "end3", QStringLiteral("150"));
            QCOMPARE(child<QLineEdit>(d, "start3")->text(), QStringLiteral("0"));
            typeAndLeave(d, "start4", QStringLiteral("453.007"));
            QCOMPARE(child<QLineEdit>(d, "start4")->text(), QStringLiteral("453.0062"));
            // Ok names the incomplete ranges first; Cancel there keeps the window open.
            f.prompter.answers << Prompter::Cancel << Prompter::Ok;
            click(d, "ok");
            // After Cancel on the question, the window stays open with its edits.
            QVERIFY(d->isVisible());
            QCOMPARE(f.prompter.questions.value(0),
                     QStringLiteral("Search range 2 has no end frequency.\n"
                                    "Search range 3 has no start frequency.\n"
                                    "Search range 4 has no end frequency.\n"
                                    "Incomplete ranges are cleared."));
            // The second Ok clears the incomplete ranges 2 to 4 and stores everything as one step.
            click(d, "ok");
        });
        w.action(QStringLiteral("rangeEditor"))->trigger();
        QCOMPARE(items, (QStringList{QStringLiteral("0118.0000 - 0136.9750 - Air, civil"),
                                     QStringLiteral("0162.4000 - 0162.5500 - NOAA")}));
        const auto &r = w.document().mem.searchRanges;
        // The box showed "0162.4000", but the stored form is "162.4000".
        QCOMPARE(r[0][0], QStringLiteral("162.4000"));
        QCOMPARE(r[0][1], QStringLiteral("162.5500"));
        QCOMPARE(r[1][0], QStringLiteral("000.0000")); // no end: cleared
        QCOMPARE(r[1][1], QStringLiteral("000.0000"));
        QCOMPARE(r[2][0], QStringLiteral("000.0000")); // no start: cleared
        QCOMPARE(w.undoStack()->count(), steps + 1);

        // Clear, then Cancel: nothing changes. Without SRC.TXT the lists keep the earlier reading.
        QFile::remove(f.folders.program + QStringLiteral("/SRC.TXT"));
        const Memory before = w.document().mem;
        // -1 is a sentinel, so the later check of 2 shows the callback ran.
        int listed = -1;
        whenModal<SearchRangeDialog>([&](SearchRangeDialog *d) {
            listed = child<QComboBox>(d, "preset10")->count();
            // A cleared range shows empty, and a full box is selected on entry so typing
            // replaces it.
            QVERIFY(child<QLineEdit>(d, "start2")->text().isEmpty());
            auto *start1 = child<QLineEdit>(d, "start1");
            QCOMPARE(start1->text(), QStringLiteral("162.4000"));
            // Tab focus is used because the box selects its whole text when entered; qWaitFor runs
            // the event loop until that selection is in place.
            start1->setFocus(Qt::TabFocusReason);
            QVERIFY(QTest::qWaitFor([start1] { return start1->hasSelectedText(); }));
            // With the text selected, typing "145" replaces "162.4000" instead of being added to
            // it.
            QTest::keyClicks(start1, QStringLiteral("145"));
            QCOMPARE(start1->text(), QStringLiteral("145"));
            // Clear empties the boxes in the window only; the Cancel that follows must leave the
            // document unchanged.
            click(d, "clear");
            QVERIFY(child<QLineEdit>(d, "start1")->text().isEmpty());
            click(d, "cancel");
        });
        w.action(QStringLiteral("rangeEditor"))->trigger();
        // The list still has two presets though SRC.TXT was removed, so it comes from the earlier
        // reading.
        QCOMPARE(listed, 2);
        QVERIFY(w.document().mem == before);
        // Clear followed by Cancel adds no step to the one stored earlier.
        QCOMPARE(w.undoStack()->count(), steps + 1);
    }
};

QTEST_MAIN(TestTrunkingWindows)
#include "tst_trunking_windows.moc"
