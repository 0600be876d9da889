#pragma once

#include "core/app_context.h"
#include "core/document.h"
#include "gui/session/table_session.h"
#include "gui/shell/command_ids.h"

#include <QAction>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace jov {

struct DefaultData;
class FileDialogs;
class MemoryGridEditor;

// What a feature sees of the main window. A feature's installer (installEditing(host),
// installTrunking(host) ...) looks up its menu commands by id (command_ids.h), enables and
// connects them, and changes the tables only through the table session, so every change is one
// named undo step. The rest is a few window services: the dialog parent, the shared context, the
// file dialogs, the grid, the status bar.
// Toolbar buttons and popup-menu items mirror their menu command: enabling and triggering the
// menu action is enough.
class CommandHost
{
public:
    using TableOp = TableSession::TableOp;

    virtual ~CommandHost() = default;

    // The one door for table changes.
    virtual TableSession &session() = 0;
    // The parent of a feature's dialogs (the main window).
    virtual QWidget *dialogParent() = 0;
    virtual AppContext context() = 0;
    virtual DefaultData &defaultData() = 0;
    virtual FileDialogs &fileDialogs() = 0;
    virtual MemoryGridEditor *gridEditor() = 0;
    // The status bar panels 1..6.
    virtual QLabel *statusPanel(int number) = 0;
    // Brings bank 0..10 on screen in the grid (Find goes to the bank of its hit).
    virtual void show_bank(int bank) = 0;
    // A menu command by id (command_ids.h); an unknown id is a programming error.
    virtual QAction *action(const QString &id) = 0;
    // Save (Save As for an untitled table), as File › Save does; false when the file was not
    // written (failed, or the user cancelled).
    virtual bool saveTables() = 0;
    // File New shows the bank names as they are, without the number prefix of the tab captions.
    virtual void showPlainBankCaptions() = 0;
    // The trunk and talkgroup windows set this while they are open: the backup skips its turn.
    virtual void setTrunkWindowOpen(bool open) = 0;
    virtual bool trunkWindowOpen() const = 0;
    // "Courier New" installed and setting ffont = 1: the fixed-width tag font of the bank-name and
    // talkgroup windows.
    virtual bool useFixedTagFont() const = 0;

    Document &document() { return session().document(); }
    // session().run: commits the grid, runs `op`, records one step `name`, redraws.
    bool runTableCommand(const QString &name, const TableOp &op) { return session().run(name, op); }
};

// Enables the menu command `id` and calls `run` when it is triggered, for as long as `receiver`
// lives. Returns the command.
template <typename Run>
QAction *enableCommand(CommandHost &host, const QString &id, const QObject *receiver, Run run)
{
    QAction *a = host.action(id);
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
