#pragma once

#include "core/app_context.h"
#include "core/document.h"

#include <QAction>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QUndoStack;

namespace jov {

class DefaultData;
class FileDialogs;
class MemoryGridEditor;

// What a feature sees of the main window. A feature's installer (installEditing(host),
// installTrunking(host) ...) looks up its menu commands by id, enables and connects them, and
// changes the tables only through runTableCommand, so every change is one named undo step.
//
// Command ids (menu captions in brackets are the main window's):
//   File     new open save saveAs importCsv exportCsv print recent1..recent4 recentSeparator exit
//   Edit     undo redo cut copy paste pasteFreqs delete cutLines copyLines pasteLines copyChannels
//            copyBanks shiftUp shiftDown selectAll find replace clearBank
//   View     resetWidth
//   Options  clearLines insertLine removeEmpty removeLines clearLockout fillDown fillSeries
//            showEmptyStatus dupCurrent dupAll removeDup sortAsc sortDesc easyFill checkData
//            centerTags justifyLeft
//   Scanner  readScanner sendScanner      Internet webservice
//   Trunk    talkgroups trunkSettings      Search   rangeEditor
//   Setup    bankTags defaultData          Help     checkUpdates manual shortcuts about
// Toolbar buttons and popup-menu items mirror their menu command: enabling and triggering the
// menu action is enough.
class CommandHost
{
public:
    // A table operation: changes the memory, nothing else. `bank` is the bank shown in the grid.
    using TableOp = std::function<void(Memory &mem, int bank)>;

    virtual ~CommandHost() = default;

    // The parent of a feature's dialogs (the main window).
    virtual QWidget *dialogParent() = 0;
    virtual AppContext context() = 0;
    virtual Document &document() = 0;
    virtual DefaultData &defaultData() = 0;
    virtual FileDialogs &fileDialogs() = 0;
    virtual MemoryGridEditor *gridEditor() = 0;
    virtual QUndoStack *undoStack() = 0;
    // The grid popup menu and the status bar panels 1..6.
    virtual QMenu *popupMenu() = 0;
    virtual QLabel *statusPanel(int number) = 0;

    // A menu command by id (listed above); nullptr for an unknown id.
    virtual QAction *action(const QString &id) = 0;

    // The command sequence: commits the grid (store_bank, check_table), runs `op` on the memory
    // table, brings the table to its checked form again, records what changed as one undo step
    // named `name` ("Sort Ascending" shows as "Undo Sort Ascending"), then redraws the grid, the
    // tab captions and the status. Returns true when the tables changed (a step was recorded).
    virtual bool runTableCommand(const QString &name, const TableOp &op) = 0;

    // Grid <-> table, for commands that read the table (export, print, find) or work on the grid
    // selection before they run a table command.
    virtual void store_bank() = 0;
    virtual void commit_bank() = 0;
    virtual void vultabel2() = 0;
    virtual void show_bank(int bank) = 0;
    // Tab captions and View items after the bank names changed.
    virtual void updateBankCaptions() = 0;
    // File New shows the bank names as they are, without the number prefix of the tab captions.
    virtual void showPlainBankCaptions() = 0;
    // The title (file name, scanner model) and the Scanner menu caption.
    virtual void updateTitle() = 0;

    // The tables were replaced as a whole (File New, Open, a scanner read): the undo history
    // starts over from them in their checked form and the window is redrawn. `unsaved` keeps the
    // modified flag set until they are saved (a read from the scanner); else it is cleared.
    virtual void tablesReplaced(bool unsaved) = 0;
    // The tables were just written to document().fileName: this is the saved state now.
    virtual void tablesSaved() = 0;
    // The tables hold the same values in other forms (a send leaves the forms its records
    // carry): they are taken as they are, without an undo step, and the window is redrawn.
    virtual void acceptTableForms() = 0;
    // Save (Save As for an untitled table), as File › Save does; false when the file was not
    // written (failed, or the user cancelled).
    virtual bool saveTables() = 0;
    // The modeless windows ask for a redraw in 500 ms instead of redrawing at once.
    virtual void startRedrawTimer() = 0;
    // The trunk and talkgroup windows set this while they are open: the backup skips its turn.
    virtual void setTrunkWindowOpen(bool open) = 0;
    virtual bool trunkWindowOpen() const = 0;
    // "Courier New" installed and setting ffont = 1: the fixed-width tag font of the bank-name and
    // talkgroup windows.
    virtual bool useFixedTagFont() const = 0;
};

// Enables the menu command `id` and calls `run` when it is triggered, for as long as `receiver`
// lives. Returns the command, or nullptr for an unknown id (nothing is connected then).
template <typename Run>
QAction *enableCommand(CommandHost &host, const QString &id, const QObject *receiver, Run run)
{
    QAction *a = host.action(id);
    if (!a)
        return nullptr;
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, receiver, std::move(run));
    return a;
}

// Enables the menu command `id` to open one modeless window beside the host's window: `make`
// creates it (a window that deletes itself when closed); while it is open the command raises it
// instead. Each host has its own window.
template <typename Make>
QAction *enableWindowCommand(CommandHost &host, const QString &id, Make make)
{
    auto open = std::make_shared<QPointer<QWidget>>();
    return enableCommand(host, id, host.dialogParent(), [open, make = std::move(make)] {
        if (!*open) {
            *open = make();
            (*open)->show();
        }
        (*open)->raise();
        (*open)->activateWindow();
    });
}

} // namespace jov
