// The editing commands in the main window: clipboard through the real clipboard, sort and undo,
// the bank manager, Easy Fill, the line questions, duplicates and the small dialogs.
#include "gui_fixture.h"

#include "core/memory/bank_ops.h"
#include "core/memory/freq_rules.h"
#include "core/settings/settings.h"
#include "gui/memory/bank_manager.h"
#include "gui/memory/bank_names_dialog.h"
#include "gui/memory/default_data_dialog.h"
#include "gui/memory/easy_fill_dialog.h"
#include "gui/memory/find_dialog.h"
#include "gui/memory/replace_dialog.h"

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
#include <QTimer>
#include <QUndoStack>

#include <functional>

using namespace jov;

namespace {

// Builds a row's text as frequency, tag and comment joined by '/', e.g. "146.5200/Fire 1/" when
// the comment is empty. bank and ch are raw indices into the banks and channels arrays.
QString row(const Memory &m, int bank, int ch)
{
    const Channel &c = m.banks[size_t(bank)].channels[size_t(ch)];
    return c[FieldFreq] + u'/' + c[FieldTag] + u'/' + c.comment;
}

} // namespace

class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initGuiTestCase(); }

    void copyPasteRoundTripThroughTheClipboard()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        f.enterTag(1, QStringLiteral("Fire 1"));
        f.enterFreq(2, QStringLiteral("147"));
        f.enterTag(2, QStringLiteral("Fire 2"));
        // Check Data rewrites the cells in their stored form, so the copy below sees "146.5200"
        // and "Off"/"On" and not the typed "146.52".
        w.action(QStringLiteral("checkData"))->trigger(); // the grid redrawn in the stored form

        f.grid()->selectCells(1, 1, 2, 6);
        w.action(QStringLiteral("copy"))->trigger();
        // Cells are joined by tabs and rows by a lone CR, with nothing after the last row.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("146.5200\tOff\tOn\tOff\tFire 1\tOff\r"
                                "147.0000\tOff\tOn\tOff\tFire 2\tOff"));

        // Pasting two rows at row 99 fills channels 99 and 100 of bank 0.
        f.click(99, 1);
        w.action(QStringLiteral("paste"))->trigger();
        QCOMPARE(row(w.document().mem, 0, 99), QStringLiteral("146.5200/Fire 1/"));
        QCOMPARE(row(w.document().mem, 0, 100), QStringLiteral("147.0000/Fire 2/"));
        QCOMPARE(f.grid()->TextMatrix(100, f.column(FieldTag)), QStringLiteral("Fire 2"));
        // After the paste the selection covers the pasted block, rows 99 to 100 out to column 6.
        QCOMPARE(QList<int>({f.grid()->selTop(), f.grid()->selBottom(), f.grid()->selRight()}),
                 QList<int>({99, 100, 6}));
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Paste"));

        // Text from a spreadsheet: CR LF rows.
        w.show_bank(DummyBank);
        // The trailing CR LF adds no empty third row, which is why channel 52 is still empty
        // below; "On" in the second column is stored as trunk "1".
        QGuiApplication::clipboard()->setText(QStringLiteral("150\tOn\r\n151\tOff\r\n"));
        f.click(50, 1);
        w.action(QStringLiteral("paste"))->trigger();
        QCOMPARE(w.document().cell(FieldFreq, 50, DummyBank), QStringLiteral("150.0000"));
        QCOMPARE(w.document().cell(FieldTrunk, 50, DummyBank), QStringLiteral("1"));
        QCOMPARE(w.document().cell(FieldFreq, 51, DummyBank), QStringLiteral("151.0000"));
        QVERIFY(w.document().is_empty(52, DummyBank));

        // A single undo removes both pasted rows, in the document and in the grid.
        w.action(QStringLiteral("undo"))->trigger();
        QVERIFY(w.document().is_empty(50, DummyBank));
        QCOMPARE(f.grid()->TextMatrix(50, 1), QString());

        // Paste Frequencies keeps only frequencies: words and CTCSS tones are dropped.
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Fire 154.430, 155.505 and 156.7 MHz"));
        // The click is on the tag column, but Paste Frequencies still writes into the frequency
        // field, starting at row 20.
        f.click(20, f.column(FieldTag));
        w.action(QStringLiteral("pasteFreqs"))->trigger();
        QCOMPARE(w.document().cell(FieldFreq, 20, DummyBank), QStringLiteral("154.4300"));
        QCOMPARE(w.document().cell(FieldFreq, 21, DummyBank), QStringLiteral("155.5050"));
        QVERIFY(w.document().is_empty(22, DummyBank));
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Paste Frequencies"));

        // Cut Line(s) takes whole rows and empties them.
        w.show_bank(0);
        // The click is in column 3, but Cut Line(s) takes the whole row.
        f.click(1, 3);
        w.action(QStringLiteral("cutLines"))->trigger();
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QLatin1String("146.5200\tOff")));
        QVERIFY(w.document().is_empty(1, 0));
    }

    // Text copied from Linux programs ends its rows with LF alone: each still is one row.
    void pasteTakesEveryLineEnd()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        // This text has LF line ends and none at the end, and each line still becomes its own
        // channel.
        QGuiApplication::clipboard()->setText(QStringLiteral("146.52\n147.33\n148.44"));
        f.click(1, 1);
        w.action(QStringLiteral("paste"))->trigger();
        QCOMPARE(row(w.document().mem, 0, 1), QStringLiteral("146.5200//"));
        QCOMPARE(row(w.document().mem, 0, 2), QStringLiteral("147.3300//"));
        QCOMPARE(row(w.document().mem, 0, 3), QStringLiteral("148.4400//"));

        QGuiApplication::clipboard()->setText(
            QStringLiteral("150.1\tOff\tOn\tOff\tAlpha\tOff\n151.2\tOff\tOn\tOff\tBravo\tOff\n"));
        f.click(10, 3);
        // The click is on column 3, yet the six-field lines fill channels 10 and 11 from the
        // frequency field onward.
        w.action(QStringLiteral("pasteLines"))->trigger();
        QCOMPARE(row(w.document().mem, 0, 10), QStringLiteral("150.1000/Alpha/"));
        QCOMPARE(row(w.document().mem, 0, 11), QStringLiteral("151.2000/Bravo/"));
        QVERIFY(w.document().is_empty(12, 0));

        // CR LF, a lone CR and a lone LF in one text each end one line.
        QGuiApplication::clipboard()->setText(QStringLiteral("152.3\r\n153.4\r154.5\n"));
        f.click(20, 1);
        w.action(QStringLiteral("pasteFreqs"))->trigger();
        QCOMPARE(w.document().cell(FieldFreq, 20, 0), QStringLiteral("152.3000"));
        QCOMPARE(w.document().cell(FieldFreq, 21, 0), QStringLiteral("153.4000"));
        QCOMPARE(w.document().cell(FieldFreq, 22, 0), QStringLiteral("154.5000"));
    }

    void pasteKeepsTagsOfRowsWithoutFrequency()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        const int tag = f.column(FieldTag);
        // Only tags are pasted here, into rows 5 and 6, which have no frequency yet.
        QGuiApplication::clipboard()->setText(QStringLiteral("Alpha\rBravo"));
        f.click(5, tag);
        w.action(QStringLiteral("paste"))->trigger();
        QCOMPARE(f.grid()->TextMatrix(6, tag), QStringLiteral("Bravo")); // still in view
        // The later frequency paste into column 1 keeps the tags already in those rows.
        QGuiApplication::clipboard()->setText(QStringLiteral("146.52\r147"));
        f.click(5, 1);
        w.action(QStringLiteral("paste"))->trigger();
        QCOMPARE(row(w.document().mem, 0, 5), QStringLiteral("146.5200/Alpha/"));
        QCOMPARE(row(w.document().mem, 0, 6), QStringLiteral("147.0000/Bravo/"));
    }

    void sortAndItsUndo()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        // The changes are made on a copy and installed below as one command, so the sort's undo
        // goes back to this state.
        Memory m = w.document().mem;
        auto set = [&](int ch, const char *freq, const char *tag, const char *comment) {
            Channel &c = m.banks[0].channels[size_t(ch)];
            c[FieldFreq] = QLatin1String(freq);
            c[FieldTag] = QLatin1String(tag);
            c.comment = QLatin1String(comment);
        };
        set(1, "146.52", "A", "note A");
        set(3, "145", "B", "note B");
        // The copy goes through the same table check as real data before it is installed.
        check_table(m, CheckOptions{});
        w.runTableCommand(QStringLiteral("Set up"), [m](Memory &mem, int) { mem = m; });

        f.click(1, 1);
        // Whole channels move in the sort, comments included: the 145 channel goes to row 1 and
        // carries "note B" with it.
        w.action(QStringLiteral("sortAsc"))->trigger();
        QCOMPARE(row(w.document().mem, 0, 1), QStringLiteral("145.0000/B/note B"));
        QCOMPARE(row(w.document().mem, 0, 2), QStringLiteral("146.5200/A/note A"));
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("145.0000"));
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Sort Ascending"));

        w.action(QStringLiteral("undo"))->trigger();
        QCOMPARE(row(w.document().mem, 0, 1), QStringLiteral("146.5200/A/note A"));
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("146.5200"));
        w.action(QStringLiteral("redo"))->trigger();
        QCOMPARE(row(w.document().mem, 0, 1), QStringLiteral("145.0000/B/note B"));

        // An EDACS bank asks first; No leaves it as it is.
        w.document().bank(0).trunkType = QStringLiteral("6");
        w.document().channel(1, 0)[FieldMode] = QStringLiteral("1");
        // The answer is queued before the trigger, because the question is asked from inside the
        // command.
        f.prompter.answers << Prompter::No;
        w.action(QStringLiteral("sortDesc"))->trigger();
        QVERIFY(f.prompter.questions.last().startsWith(
            QLatin1String("WARNING:\nThis bank contains an EDACS trunk system!")));
        QCOMPARE(row(w.document().mem, 0, 1), QStringLiteral("145.0000/B/note B"));
    }

    void bankManagerSwapsTwoBanksWithAllDataKinds()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        Memory m = w.document().mem;
        // Each fill sets every data kind in one bank: name, channel 7, talkgroup 3, scanlist tag
        // 1, trunk type, settings and parameters. This lets a swap of all kinds be checked by
        // comparing whole Bank values.
        auto fill = [&](int b, const QString &k) {
            Bank &bk = m.banks[size_t(b)];
            bk.name = QStringLiteral("Name ") + k;
            bk.channels[7][FieldFreq] =
                k == QLatin1String("2") ? QStringLiteral("146.52") : QStringLiteral("453.0125");
            bk.channels[7][FieldTag] = QStringLiteral("tag ") + k;
            bk.channels[7].comment = QStringLiteral("comment ") + k;
            bk.talkgroups[3] = {k + QStringLiteral("00"), QStringLiteral("tg ") + k,
                                QStringLiteral("0"), QStringLiteral("0"), QString()};
            bk.scanlistTags[1] = QStringLiteral("list ") + k;
            bk.trunkType = k == QLatin1String("2") ? QStringLiteral("1") : QStringLiteral("4");
            bk.trunkSettings[0] = QStringLiteral("cc ") + k;
            bk.trunkParams[2][1] = QStringLiteral("p ") + k;
        };
        fill(1, QStringLiteral("2"));
        fill(4, QStringLiteral("5"));
        check_table(m, CheckOptions{});
        w.runTableCommand(QStringLiteral("Set up"), [m](Memory &mem, int) { mem = m; });

        whenModal<BankManager>([](BankManager *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Edit Memory Banks"));
            // List rows are zero-based and the labels are one-based, so row 1 is "2:". A bank with
            // no data is shown as EMPTY.
            QCOMPARE(d->sourceList()->item(1)->text(), QStringLiteral("2: Name 2 "));
            QCOMPARE(d->sourceList()->item(2)->text(), QStringLiteral("3: Bank: 3  -  EMPTY"));
            // Rows 1 and 4 are banks 2 and 5, the two that were filled above.
            d->sourceList()->setCurrentRow(1);
            d->targetList()->setCurrentRow(4);
            child<QRadioButton>(d, "opSwap")->click();
            for (const char *box :
                 {"kindFrequencies", "kindTalkgroups", "kindTrunk", "includeBankTag"})
                child<QCheckBox>(d, box)->setChecked(true);
            child<QPushButton>(d, "okButton")->click();
        });
        w.action(QStringLiteral("copyBanks"))->trigger();

        const Memory &now = w.document().mem;
        QVERIFY(now.banks[1] == m.banks[4]);
        QVERIFY(now.banks[4] == m.banks[1]);
        QVERIFY(w.document().modified());
        // Ticking "includeBankTag" is also stored as the copytags setting.
        QCOMPARE(w.context().settings.value(QStringLiteral("copytags")), 1);
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Swap Memory Banks"));

        w.action(QStringLiteral("undo"))->trigger();
        QVERIFY(w.document().mem.banks[1] == m.banks[1]);
        QVERIFY(w.document().mem.banks[4] == m.banks[4]);

        // The entry point of the trunk windows opens with their data kind alone.
        whenModal<BankManager>([](BankManager *d) {
            // Opened with BankKindTalkgroups, only the talkgroups box starts ticked.
            QVERIFY(!child<QCheckBox>(d, "kindFrequencies")->isChecked());
            QVERIFY(child<QCheckBox>(d, "kindTalkgroups")->isChecked());
            QVERIFY(!child<QCheckBox>(d, "kindTrunk")->isChecked());
            d->sourceList()->setCurrentRow(1);
            d->targetList()->setCurrentRow(1); // the same bank: nothing happens
            QVERIFY(!d->apply());
            child<QPushButton>(d, "cancelButton")->click();
        });
        // The index and undo text are taken before the cancelled dialog. They stay the same, and
        // the swap stays on the redo side, which shows that no command was pushed.
        const int index = w.undoStack()->index();
        const QString undoText = w.undoStack()->undoText();
        openBankManager(w, BankKindTalkgroups);
        // No step: the undone swap can still be redone.
        QCOMPARE(w.undoStack()->index(), index);
        QCOMPARE(w.undoStack()->undoText(), undoText);
        QCOMPARE(w.undoStack()->redoText(), QStringLiteral("Swap Memory Banks"));
    }

    void easyFillThroughItsWindow()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        // Selecting rows 3 to 7 of the frequency column fills the dialog's from and to channels.
        f.grid()->selectCells(3, 1, 7, 1);
        whenModal<EasyFillDialog>([](EasyFillDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Easy Fill"));
            QCOMPARE(child<QLineEdit>(d, "fromChannel")->text(), QStringLiteral("3"));
            QCOMPARE(child<QLineEdit>(d, "toChannel")->text(), QStringLiteral("7"));
            child<QCheckBox>(d, "freqTick")->setChecked(true);
            // With a 12.5 step, each channel below is 0.0125 MHz above the one before, 406.0000 to
            // 406.0500 across five channels.
            child<QComboBox>(d, "stepList")->setCurrentText(QStringLiteral("12.5"));
            child<QCheckBox>(d, "tagTick")->setChecked(true);
            // The typed '<' is refused, so the series tag is "CH" and gives CH1 to CH5.
            QTest::keyClicks(child<QLineEdit>(d, "tagText"), QStringLiteral("CH<1")); // "<" refused
            child<QCheckBox>(d, "seriesTick")->setChecked(true);
            child<QCheckBox>(d, "delayTick")->setChecked(true);
            child<QRadioButton>(d, "delayOn")->setChecked(true);
            child<QPushButton>(d, "applyButton")->click();
            QVERIFY(!child<QPushButton>(d, "applyButton")->isEnabled());
            // After Apply nothing changed, so OK adds no second step, and the single undo at the
            // end empties channel 3 again.
            child<QPushButton>(d, "okButton")->click(); // nothing changed since: no second step
        });
        w.action(QStringLiteral("easyFill"))->trigger();
        QStringList freqs, tags;
        for (int ch = 3; ch <= 7; ++ch) {
            freqs << w.document().cell(FieldFreq, ch, 0);
            tags << w.document().cell(FieldTag, ch, 0);
            QCOMPARE(w.document().cell(FieldDelay, ch, 0), QStringLiteral("1"));
        }
        QCOMPARE(freqs, (QStringList{"406.0000", "406.0125", "406.0250", "406.0375", "406.0500"}));
        QCOMPARE(tags, (QStringList{"CH1", "CH2", "CH3", "CH4", "CH5"}));
        QCOMPARE(f.grid()->TextMatrix(7, 1), QStringLiteral("406.0500"));
        // The fill stops at the last selected channel, leaving channel 8 empty.
        QVERIFY(w.document().is_empty(8, 0));
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Easy Fill"));
        w.action(QStringLiteral("undo"))->trigger();
        QVERIFY(w.document().is_empty(3, 0));
    }

    void lineCommandsAskUnlessExpert()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        for (int r = 1; r <= 3; ++r)
            f.enterFreq(r, QString::number(145 + r));
        f.click(2, 1);
        // No keeps every line, so row 2 still holds 147.
        f.prompter.answers << Prompter::No;
        w.action(QStringLiteral("removeLines"))->trigger();
        QCOMPARE(f.prompter.questions, QStringList{QStringLiteral("Are you sure?")});
        QCOMPARE(f.grid()->TextMatrix(2, 1), QStringLiteral("147.0000"));

        // In expert mode there is no question: the count stays 1, and the 148 line moves up into
        // row 2.
        w.context().settings.set(QStringLiteral("expert"), 1);
        w.action(QStringLiteral("removeLines"))->trigger();
        QCOMPARE(f.prompter.questions.size(), 1);
        QCOMPARE(w.document().cell(FieldFreq, 2, 0), QStringLiteral("148.0000"));
        QCOMPARE(f.grid()->TextMatrix(2, 1), QStringLiteral("148.0000"));

        // Shift Channel Down (Ctrl+D in the grid) moves the channel and the selection with it.
        f.click(1, 1);
        // Ctrl+D moves 146 from row 1 to row 2, and the grid's current row follows it to 2.
        f.key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(w.document().cell(FieldFreq, 2, 0), QStringLiteral("146.0000"));
        QCOMPARE(f.grid()->Row(), 2);
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Shift Channel Down"));

        // Shift+Del in the grid clears the selected lines, as the menu caption says.
        f.key(Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY(w.document().is_empty(2, 0));
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Clear Selected Lines"));
    }

    void duplicateReport()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(3, QStringLiteral("146.52"));
        f.enterFreq(7, QStringLiteral("146.52"));
        f.enterFreq(9, QStringLiteral("146.52"));
        w.show_bank(1);
        f.enterFreq(3, QStringLiteral("146.52"));
        // One answer is queued for each duplicate question, Ok and then Cancel.
        f.prompter.answers << Prompter::Ok << Prompter::Cancel;
        w.action(QStringLiteral("dupAll"))->trigger();
        // Only the pairs in bank 0 are reported; channel 3 of bank 1 is not matched against them.
        // Each pair is given against the first channel, 3.
        QCOMPARE(f.prompter.questions,
                 (QStringList{"Duplicate Channel Found: 3 and 7 / Frequency: 146.5200",
                              "Duplicate Channel Found: 3 and 9 / Frequency: 146.5200"}));
        // dupl.txt in the settings folder gets the same two lines with CR LF ends, including the
        // pair answered with Cancel.
        QCOMPARE(readAll(f.settingsFile(QStringLiteral("dupl.txt"))),
                 QByteArray("Duplicate Channel Found: 3 and 7 / Frequency: 146.5200\r\n"
                            "Duplicate Channel Found: 3 and 9 / Frequency: 146.5200\r\n"));

        w.show_bank(0);
        // Remove Duplicates in bank 0 keeps channel 3, the first of the three, and leaves bank 1
        // alone.
        w.action(QStringLiteral("removeDup"))->trigger();
        QVERIFY(!w.document().is_empty(3, 0));
        QVERIFY(w.document().is_empty(7, 0) && w.document().is_empty(9, 0));
        QVERIFY(!w.document().is_empty(3, 1));
        w.action(QStringLiteral("showEmptyStatus"))->trigger();
        // The status panel marks banks 1 and 2 as holding data and dashes for the empty ones.
        QCOMPARE(w.statusPanel(2)->text(), QStringLiteral("1-2------------------ "));
        QVERIFY(f.prompter.messages.last().startsWith(
            QLatin1String("Bank Empty Status:\n\nBank 3: Empty\n")));
    }

    void replaceAppliesOnEnter()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        w.runTableCommand(QStringLiteral("Tag"), [](Memory &m, int) {
            m.banks[0].channels[2][FieldFreq] = QStringLiteral("146.5200");
            m.banks[0].channels[2][FieldTag] = QStringLiteral("Fire North");
        });
        whenModal<ReplaceDialog>([](ReplaceDialog *d) {
            child<QLineEdit>(d, "findWhat")->setText(QStringLiteral("Fire"));
            auto *with = child<QLineEdit>(d, "replaceWith");
            with->setText(QStringLiteral("FD"));
            // Return in the replace box applies the change and keeps the dialog open, as the
            // visibility check shows.
            QTest::keyClick(with, Qt::Key_Return); // Apply, not Close
            QVERIFY(d->isVisible());
            // Wide enough for its whole title.
            QVERIFY(d->width() > d->fontMetrics().horizontalAdvance(d->windowTitle()) + 100);
            d->accept();
        });
        w.action(QStringLiteral("replace"))->trigger();
        // Only the start is compared, because the stored tag may carry more after "FD North".
        QVERIFY(w.document().cell(FieldTag, 2, 0).startsWith(u"FD North"));
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Replace"));
    }

    void findBankTagsAndDefaultData()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        w.show_bank(4);
        f.enterFreq(3, QStringLiteral("146.52"));
        f.enterFreq(100, QStringLiteral("146.52"));
        w.show_bank(0);
        // findoptie1 set to 1 makes the dialog open with All Banks chosen.
        w.context().settings.set(QStringLiteral("findoptie1"), 1);
        whenModal<FindDialog>([&w, &f](FindDialog *d) {
            QVERIFY(child<QRadioButton>(d, "allBanks")->isChecked());
            auto *text = child<QLineEdit>(d, "findText");
            text->setText(QStringLiteral("146.52"));
            // Enter is Find Next, and the grid goes to each hit in turn and selects it.
            QTest::keyClick(text, Qt::Key_Return);
            // The hits in the bank at index 4 show as #403 and #500, that is 4 × 100 plus channel
            // 3 and channel 100.
            QCOMPARE(d->resultTexts(),
                     (QStringList{"Channel #403", "in bank 5", "contains this data."}));
            QCOMPARE(w.document().currentBank, 4);
            QCOMPARE(f.grid()->Row(), 3);
            QCOMPARE(f.grid()->Col(), f.column(FieldFreq));
            QTest::keyClick(text, Qt::Key_Return);
            QCOMPARE(d->resultTexts(),
                     (QStringList{"Channel #500", "in bank 5", "contains this data."}));
            QCOMPARE(f.grid()->Row(), 100);
            QVERIFY(d->isVisible());
            // Past the last hit, findNext returns false.
            QVERIFY(!d->findNext());
            child<QRadioButton>(d, "searchComments")->setChecked(true);
            d->reject();
        });
        w.action(QStringLiteral("find"))->trigger();
        // The comments choice is saved as findoptie0 even though the dialog was closed with
        // reject.
        QCOMPARE(w.context().settings.value(QStringLiteral("findoptie0")), 1);

        whenModal<BankNamesDialog>([](BankNamesDialog *d) {
            child<QPushButton>(d, "clearAllButton")->click();
            d->boxes()[2]->setText(QStringLiteral("Bank 3"));
            // The comma and the quote are refused while typing, so box 3 holds "abc".
            QTest::keyClicks(d->boxes()[3], QStringLiteral("a,b\"c"));
            child<QPushButton>(d, "centerButton")->click();
            child<QPushButton>(d, "okButton")->click();
        });
        w.action(QStringLiteral("bankTags"))->trigger();
        // Center pads with leading spaces, and the bank cleared by Clear All is stored as a single
        // space.
        QCOMPARE(w.document().bank(2).name, QStringLiteral("     Bank 3"));
        QCOMPARE(w.document().bank(3).name, QStringLiteral("      abc"));
        QCOMPARE(w.document().bank(0).name, QStringLiteral(" "));
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Bank Tags"));
        w.action(QStringLiteral("undo"))->trigger();
        // Undo brings back the bank's earlier name, "Bank: 3".
        QCOMPARE(w.document().bank(2).name, QStringLiteral("Bank: 3"));

        whenModal<DefaultDataDialog>([](DefaultDataDialog *d) {
            child<QCheckBox>(d, "trunkSwitch")->setChecked(true);
            child<QRadioButton>(d, "trunkOn")->setChecked(true);
            child<QCheckBox>(d, "delaySwitch")->setChecked(false);
            d->accept();
        });
        w.action(QStringLiteral("defaultData"))->trigger();
        // Index 0 of the default data holds the trunk switch and value, and index 1 the delay
        // switch, as set in the dialog above.
        QCOMPARE(w.defaultData().sw[0], 1);
        QCOMPARE(w.defaultData().val[0], 1);
        QCOMPARE(w.defaultData().sw[1], 0);
        f.enterFreq(1, QStringLiteral("147"));
        // A newly entered frequency takes the defaults: trunk is shown as On, and the delay cell
        // stays blank because its switch is off.
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldTrunk)), QStringLiteral("On"));
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldDelay)), QString());
    }
};

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
