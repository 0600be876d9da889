/*
 * Connects the memory grid's edit commands to handlers on one EditingCommands object.
 * installEditing creates it with the host's dialog parent as owner. Grid commands copy the shown
 * bank's cell words, edit the copy and, if anything changed, store the changed words as one undo
 * step through runGridCommand. Table commands pass an operation on the whole Memory and the bank
 * number to the host's runTableCommand. runGridCommand calls commitGrid, and so do many handlers,
 * so an edit still open in the grid reaches the document before it is read. Dialog commands run a
 * modal dialog on the stack with exec.
 */
#include "gui/memory/install_editing.h"

#include "core/memory/bank_ops.h"
#include "core/memory/bank_status.h"
#include "core/memory/edit_ops.h"
#include "core/memory/grid_words.h"
#include "core/memory/sort_dups.h"
#include "core/prompter.h"
#include "core/settings/folders.h"
#include "core/settings/settings.h"
#include "gui/memory/bank_manager.h"
#include "gui/memory/bank_names_dialog.h"
#include "gui/memory/default_data_dialog.h"
#include "gui/memory/easy_fill_dialog.h"
#include "gui/memory/find_dialog.h"
#include "gui/memory/memory_grid_editor.h"
#include "gui/memory/replace_dialog.h"
#include "gui/platform/grid.h"
#include "gui/shell/command_host.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QShortcut>

#include <functional>

namespace jov {

namespace {

// The commands, connected to the host's menu actions; lives as long as the main window.
class EditingCommands : public QObject
{
public:
    // The QObject parent makes Qt delete this object with the dialog parent; installEditing keeps
    // no pointer to it.
    explicit EditingCommands(CommandHost &host) : QObject(host.dialogParent()), m_host(host) {}

    void install();

private:
    // Uses the host's grid editor without a check, so the commands need one to exist.
    Grid *grid() const { return m_host.gridEditor()->memtabel(); }
    Document &doc() const { return m_host.document(); }
    Settings &settings() const { return m_host.context().settings; }
    Prompter &prompter() const { return m_host.context().prompter; }
    int bank() const { return doc().currentBank; }

    void on(const QString &id, void (EditingCommands::*slot)());

    // "Are you sure?", unless the user works in expert mode.
    bool sure() const;
    // The grid selection with its corners in order.
    GridRect selection() const;
    void select(const GridRect &r) const { grid()->selectCells(r.top, r.left, r.bottom, r.right); }
    void widenToLines() const;
    BankWords gridWords() const;
    // A grid command: `edit` changes the words of the shown bank; the changed cells reach the
    // table as one undo step named `name`. Returns the step's outcome.
    bool runGridCommand(const QString &name, const std::function<void(BankWords &)> &edit);
    bool runTable(const QString &name, const std::function<void(Memory &, int)> &op)
    {
        return m_host.runTableCommand(name, op);
    }

    void copy();
    void cut();
    void paste();
    void copyLines();
    void cutLines();
    void pasteLines();
    void pasteFreqs();
    void deleteCells();
    void clearLines();
    void insertLine();
    void removeLines();
    void removeEmpty();
    void shiftUp() { shift(false); }
    void shiftDown() { shift(true); }
    void shift(bool down);
    void clearLockout();
    void fillDown();
    void fillSeries();
    void easyFill();
    void centerTags();
    void justifyLeft();
    void clearBank();
    void sortAsc() { sort(true); }
    void sortDesc() { sort(false); }
    void sort(bool ascending);
    void dupCurrent() { duplicates(false); }
    void dupAll() { duplicates(true); }
    void duplicates(bool allBanks);
    void removeDup();
    void checkData();
    void showEmptyStatus();
    void copyChannels();
    void copyBanks();
    void find();
    void replace();
    void bankTags();
    void defaultData();

    CommandHost &m_host;
};

// Registers a handler for a command id: enableCommand gets a lambda that calls the member function
// on this object.
void EditingCommands::on(const QString &id, void (EditingCommands::*slot)())
{
    enableCommand(m_host, id, this, [this, slot] { (this->*slot)(); });
}

// Each command id gets its handler here. The shortcut needs grid(), so install must run after the
// grid editor exists.
void EditingCommands::install()
{
    on(cmd::Cut, &EditingCommands::cut);
    on(cmd::Copy, &EditingCommands::copy);
    on(cmd::Paste, &EditingCommands::paste);
    on(cmd::PasteFreqs, &EditingCommands::pasteFreqs);
    on(cmd::Delete, &EditingCommands::deleteCells);
    on(cmd::CutLines, &EditingCommands::cutLines);
    on(cmd::CopyLines, &EditingCommands::copyLines);
    on(cmd::PasteLines, &EditingCommands::pasteLines);
    on(cmd::CopyChannels, &EditingCommands::copyChannels);
    on(cmd::CopyBanks, &EditingCommands::copyBanks);
    on(cmd::ShiftUp, &EditingCommands::shiftUp);
    on(cmd::ShiftDown, &EditingCommands::shiftDown);
    on(cmd::Find, &EditingCommands::find);
    on(cmd::Replace, &EditingCommands::replace);
    on(cmd::ClearBank, &EditingCommands::clearBank);
    on(cmd::ClearLines, &EditingCommands::clearLines);
    on(cmd::InsertLine, &EditingCommands::insertLine);
    on(cmd::RemoveEmpty, &EditingCommands::removeEmpty);
    on(cmd::RemoveLines, &EditingCommands::removeLines);
    on(cmd::ClearLockout, &EditingCommands::clearLockout);
    on(cmd::FillDown, &EditingCommands::fillDown);
    on(cmd::FillSeries, &EditingCommands::fillSeries);
    on(cmd::ShowEmptyStatus, &EditingCommands::showEmptyStatus);
    on(cmd::DupCurrent, &EditingCommands::dupCurrent);
    on(cmd::DupAll, &EditingCommands::dupAll);
    on(cmd::RemoveDup, &EditingCommands::removeDup);
    on(cmd::SortAsc, &EditingCommands::sortAsc);
    on(cmd::SortDesc, &EditingCommands::sortDesc);
    on(cmd::EasyFill, &EditingCommands::easyFill);
    on(cmd::CheckData, &EditingCommands::checkData);
    on(cmd::CenterTags, &EditingCommands::centerTags);
    on(cmd::JustifyLeft, &EditingCommands::justifyLeft);
    on(cmd::BankTags, &EditingCommands::bankTags);
    on(cmd::DefaultData, &EditingCommands::defaultData);

    // The menu names Shift+Del for Clear Selected Lines; it works while the grid has the focus.
    auto *shiftDel = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete), grid());
    // The shortcut belongs to the grid with WidgetWithChildrenShortcut, so Shift+Del acts only
    // while the focus is in the grid.
    shiftDel->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shiftDel, &QShortcut::activated, this, [this] {
        // The action is triggered only while enabled, so the key follows the same enabled state as
        // the menu entry.
        if (QAction *a = m_host.action(cmd::ClearLines); a && a->isEnabled())
            a->trigger();
    });
}

// ---------------------------------------------------------------- helpers

bool EditingCommands::sure() const
{
    // The setting value 1 skips the question; any other value asks.
    if (settings().value(QStringLiteral("expert")) == 1)
        return true;
    return prompter().ask(QStringLiteral("Are you sure?"), QStringLiteral(" "), Prompter::YesNo,
                          Prompter::QuestionIcon) == Prompter::Yes;
}

// Each corner is clamped into 1..Rows or 1..Cols. For example, a selRight past the last column
// becomes BankWords::Cols.
GridRect EditingCommands::selection() const
{
    const Grid *g = grid();
    GridRect r{qBound(1, g->selTop(), BankWords::Rows), qBound(1, g->selLeft(), BankWords::Cols),
               qBound(1, g->selBottom(), BankWords::Rows),
               qBound(1, g->selRight(), BankWords::Cols)};
    return r;
}

// Keeps the selected rows and spans every column, so the line commands act on whole lines through
// the cell commands.
void EditingCommands::widenToLines() const
{
    const GridRect s = selection();
    select(GridRect{s.top, 1, s.bottom, BankWords::Cols});
}

// A snapshot of every cell's text as the grid shows it, with 1-based rows and columns.
BankWords EditingCommands::gridWords() const
{
    BankWords w;
    const Grid *g = grid();
    for (int row = 1; row <= BankWords::Rows; ++row)
        for (int col = 1; col <= BankWords::Cols; ++col)
            w.at(row, col) = g->TextMatrix(row, col);
    return w;
}

bool EditingCommands::runGridCommand(const QString &name,
                                     const std::function<void(BankWords &)> &edit)
{
    // The open edit is committed first so that `before` holds it; otherwise it would count as part
    // of the command's change.
    m_host.session().commitGrid();
    const BankWords before = gridWords();
    BankWords after = before;
    edit(after);
    // An edit that changes no word makes no undo step, and the result is false.
    if (after == before)
        return false;
    // The zero setting is read once, and it is captured with both snapshots by value for the table
    // operation.
    const int zero = settings().value(QStringLiteral("zero"));
    const bool changed = runTable(name, [before, after, zero](Memory &mem, int b) {
        store_changed_words(mem, b, before, after, zero);
    });
    // A row without a frequency draws blank, but what was just put into it stays in view until
    // the next redraw, as typing into such a row does. The table holds it already: it is shown as
    // drawn, not as an edit still to be stored.
    Grid *g = grid();
    MemoryGridEditor *editor = m_host.gridEditor();
    // Compares each changed cell against what the grid shows now: changed cells that the grid
    // shows empty get the new word through showAsDrawn.
    for (int row = 1; row <= BankWords::Rows; ++row)
        for (int col = 1; col <= BankWords::Cols; ++col)
            if (after.at(row, col) != before.at(row, col) && g->TextMatrix(row, col).isEmpty())
                editor->showAsDrawn(row, col, after.at(row, col));
    return changed;
}

// ---------------------------------------------------------------- clipboard

void EditingCommands::copy()
{
    m_host.session().commitGrid();
    // Grid::Clip gives the text of the current selection, which replaces the system clipboard
    // text.
    QGuiApplication::clipboard()->setText(grid()->Clip());
}

void EditingCommands::cut()
{
    // copy runs first so the clipboard holds the cells before they are cleared. copy also commits
    // the open edit.
    copy();
    const GridRect s = selection();
    runGridCommand(QStringLiteral("Cut"), [s](BankWords &w) { clear_cells(w, s); });
}

void EditingCommands::paste()
{
    // runGridCommand calls the edit directly, so `area`, captured by reference, is set before
    // select uses it. If nothing changed, `area` stays the old selection.
    const QString text = QGuiApplication::clipboard()->text();
    const GridRect s = selection();
    GridRect area = s;
    runGridCommand(QStringLiteral("Paste"),
                   [&](BankWords &w) { area = paste_clip(w, s.top, s.left, text); });
    select(area);
}

void EditingCommands::copyLines()
{
    // The widened selection stays selected after the command, as in cutLines and pasteLines.
    widenToLines();
    copy();
}

void EditingCommands::cutLines()
{
    widenToLines();
    cut();
}

void EditingCommands::pasteLines()
{
    widenToLines();
    paste();
}

void EditingCommands::pasteFreqs()
{
    m_host.session().commitGrid();
    // The clipboard text is turned into frequency values for the document's subModel before the
    // step. They go in from the selection's top row.
    const QStringList values =
        paste_frequency_values(QGuiApplication::clipboard()->text(), doc().subModel);
    const int row = selection().top;
    runGridCommand(QStringLiteral("Paste Frequencies"),
                   [&](BankWords &w) { paste_frequencies(w, row, values); });
}

void EditingCommands::deleteCells()
{
    // Asks before clearing the selected cells unless expert mode is on.
    if (!sure())
        return;
    m_host.session().commitGrid();
    const GridRect s = selection();
    runGridCommand(QStringLiteral("Delete"), [s](BankWords &w) { clear_cells(w, s); });
}

// ---------------------------------------------------------------- lines

void EditingCommands::clearLines()
{
    if (!sure())
        return;
    const GridRect s = selection();
    runTable(QStringLiteral("Clear Selected Lines"),
             [s](Memory &mem, int b) { clear_lines(mem, b, s.top, s.bottom); });
    // After the clear, the selection shrinks to the current cell.
    grid()->selectCells(grid()->Row(), grid()->Col(), grid()->Row(), grid()->Col());
}

void EditingCommands::insertLine()
{
    const GridRect s = selection();
    // The number of selected lines to insert. For example, rows 5..7 give k = 3, so channels
    // ChannelsPerBank-2..ChannelsPerBank are checked for data.
    const int k = s.bottom - s.top + 1;
    m_host.session().commitGrid();
    // The channels pushed off the end of the bank are lost: ask about the first that holds data.
    for (int ch = ChannelsPerBank - k + 1; ch <= ChannelsPerBank; ++ch) {
        if (doc().is_empty(ch, bank()))
            continue;
        const QString text = QStringLiteral("Channel %1 contains data.\nThis data will be lost.\n"
                                            "Continue?")
                                 .arg(channel_number(bank(), ch));
        if (prompter().ask(text, QStringLiteral("Warning"), Prompter::YesNo, Prompter::ErrorIcon) !=
            Prompter::Yes)
            return;
        break;
    }
    runTable(QStringLiteral("Insert Empty Line"),
             [s, k](Memory &mem, int b) { insert_empty_lines(mem, b, s.top, k); });
    // The selection is put back on the same rows, which now hold the inserted empty lines.
    select(s);
}

void EditingCommands::removeLines()
{
    if (!sure())
        return;
    const GridRect s = selection();
    const int k = s.bottom - s.top + 1;
    runTable(QStringLiteral("Remove Selected Lines"),
             [s, k](Memory &mem, int b) { remove_lines(mem, b, s.top, k); });
    // The selection stays on the same row numbers, which now hold the lines that moved up.
    select(s);
}

void EditingCommands::removeEmpty()
{
    runTable(QStringLiteral("Remove All Empty Lines"),
             [](Memory &mem, int b) { remove_empty_lines(mem, b); });
}

void EditingCommands::shift(bool down)
{
    const GridRect s = selection();
    // Only a one-row selection shifts; a wider one does nothing, without a sound.
    if (s.top != s.bottom)
        return;
    const int row = s.top;
    // The first row cannot go up and the last cannot go down; both cases only beep.
    if ((down && row >= BankWords::Rows) || (!down && row <= 1)) {
        QApplication::beep();
        return;
    }
    m_host.session().commitGrid();
    // The shown words and the zero setting go to shift_channel with the row and direction.
    const BankWords words = gridWords();
    const int zero = settings().value(QStringLiteral("zero"));
    runTable(down ? QStringLiteral("Shift Channel Down") : QStringLiteral("Shift Channel Up"),
             [=](Memory &mem, int b) { shift_channel(mem, b, words, row, down, zero); });
    // The selection follows the channel to its new row.
    const int to = down ? row + 1 : row - 1;
    select(GridRect{to, 1, to, BankWords::Cols});
}

void EditingCommands::clearLockout()
{
    runTable(QStringLiteral("Clear All Lockout Channels"),
             [](Memory &mem, int b) { clear_lockout_channels(mem, b); });
}

// ---------------------------------------------------------------- fills and tags

void EditingCommands::fillDown()
{
    const GridRect s = selection();
    runGridCommand(QStringLiteral("Fill Down"), [s](BankWords &w) { fill_down(w, s); });
}

void EditingCommands::fillSeries()
{
    const GridRect s = selection();
    runGridCommand(QStringLiteral("Fill Series"), [s](BankWords &w) { fill_series(w, s); });
}

void EditingCommands::easyFill()
{
    m_host.session().commitGrid();
    const GridRect s = selection();
    const bool oneRow = s.top == s.bottom;
    // A one-row selection stands for the whole bank. Otherwise the selected rows become channel
    // numbers, e.g. rows 3..8 give channel_number(bank, 3)..channel_number(bank, 8).
    const int from = channel_number(bank(), oneRow ? 1 : s.top);
    const int to = channel_number(bank(), oneRow ? ChannelsPerBank : s.bottom);
    EasyFillDialog dialog(m_host, from, to, m_host.dialogParent());
    dialog.exec();
}

void EditingCommands::centerTags()
{
    runTable(QStringLiteral("Center Memory Tags"), [](Memory &mem, int b) { center_tags(mem, b); });
}

void EditingCommands::justifyLeft()
{
    runTable(QStringLiteral("Justify Left"), [](Memory &mem, int b) { justify_tags_left(mem, b); });
}

void EditingCommands::clearBank()
{
    // This question is asked even in expert mode, since sure() is not used.
    if (prompter().ask(QStringLiteral("This will clear the current bank.\nAre you sure?"),
                       QStringLiteral(" "), Prompter::YesNo,
                       Prompter::QuestionIcon) != Prompter::Yes)
        return;
    // The whole grid is selected while the bank is cleared; afterwards only the first cell is.
    m_host.gridEditor()->selectAllCells();
    runTable(QStringLiteral("Clear Current Bank"), [](Memory &mem, int b) { clear_bank(mem, b); });
    grid()->selectCells(1, 1, 1, 1);
}

// ---------------------------------------------------------------- sort, duplicates, checks

void EditingCommands::sort(bool ascending)
{
    const GridRect s = selection();
    // A one-row selection sorts the whole bank; otherwise only the selected rows are sorted.
    const int first = s.top == s.bottom ? 1 : s.top;
    const int last = s.top == s.bottom ? ChannelsPerBank : s.bottom;
    m_host.session().commitGrid();
    // edacs_sort_warning decides from the bank's contents and the option6 setting whether to warn.
    // No stops the sort before any change.
    if (edacs_sort_warning(doc().mem, bank(), settings().on(QStringLiteral("option6")))) {
        QApplication::beep();
        const QString text = QStringLiteral("WARNING:\nThis bank contains an EDACS trunk system!\n"
                                            "Sorting this bank can cause problems.\n"
                                            "Do you want to sort this bank anyway?");
        if (prompter().ask(text, QString(), Prompter::YesNo, Prompter::ErrorIcon) != Prompter::Yes)
            return;
    }
    runTable(ascending ? QStringLiteral("Sort Ascending") : QStringLiteral("Sort Descending"),
             [=](Memory &mem, int b) { sort_channels(mem, b, first, last, ascending); });
}

void EditingCommands::duplicates(bool allBanks)
{
    m_host.session().commitGrid();
    // Each pair is shown in turn. Its line is added before the question, so after Cancel the
    // report still holds the pair that was cancelled on.
    const QList<DuplicatePair> pairs = allBanks ? find_duplicates_all_banks(doc().mem)
                                                : find_duplicates_in_bank(doc().mem, bank());
    QStringList lines;
    for (const DuplicatePair &p : pairs) {
        lines << p.line();
        if (prompter().ask(p.line(), QString(), Prompter::OkCancel, Prompter::InformationIcon) ==
            Prompter::Cancel)
            break;
    }
    // The report is rewritten by every search; a file that cannot be written is not reported.
    write_text_lines(m_host.context().folders.settingsFile(QStringLiteral("dupl.txt")), lines);
}

void EditingCommands::removeDup()
{
    runTable(QStringLiteral("Remove Duplicate Channels"),
             [](Memory &mem, int b) { remove_duplicates(mem, b); });
}

void EditingCommands::checkData()
{
    // The operation is empty: the memory passes through runTableCommand unchanged.
    runTable(QStringLiteral("Check Data In Table"), [](Memory &, int) {});
}

void EditingCommands::showEmptyStatus()
{
    m_host.session().commitGrid();
    // Status panel 2 gets the short status only if the host has that panel. The full report is
    // shown in any case.
    if (QLabel *panel = m_host.statusPanel(2))
        panel->setText(bank_empty_status(doc().mem));
    prompter().message(bank_empty_report(doc().mem));
}

// ---------------------------------------------------------------- dialogs

void EditingCommands::copyChannels()
{
    m_host.session().commitGrid();
    // Opens the bank manager in Channels mode with 0 as its third argument.
    BankManager dialog(m_host, BankManager::Mode::Channels, 0, m_host.dialogParent());
    dialog.exec();
}

void EditingCommands::copyBanks()
{
    // Opens the bank manager with the kinds chosen when it was last used.
    openBankManager(m_host, BankManager::lastKinds(), m_host.dialogParent());
}

void EditingCommands::find()
{
    m_host.session().commitGrid();
    FindDialog dialog(m_host, m_host.dialogParent());
    dialog.exec();
}

void EditingCommands::replace()
{
    ReplaceDialog dialog(m_host, m_host.dialogParent());
    dialog.exec();
}

void EditingCommands::bankTags()
{
    BankNamesDialog dialog(m_host, m_host.dialogParent());
    dialog.exec();
}

void EditingCommands::defaultData()
{
    // The dialog edits the host's DefaultData in place; Cancel leaves it unchanged.
    DefaultDataDialog dialog(m_host.defaultData(), m_host.dialogParent());
    dialog.exec();
}

} // namespace

// The object is owned by its Qt parent, so no pointer is kept here.
void installEditing(CommandHost &host)
{
    (new EditingCommands(host))->install();
}

} // namespace jov
