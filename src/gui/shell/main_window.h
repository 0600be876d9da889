#pragma once

#include "core/app_context.h"
#include "core/document.h"
#include "core/settings/folders.h"
#include "core/settings/settings.h"
#include "core/settings/state_files.h"
#include "gui/session/table_session.h"
#include "gui/shell/command_host.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>

#include <array>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;

namespace jov {

class BankTabStrip;
class FileCommands;
class FileDialogs;
class Grid;
class HelpCommands;
class MemoryGridEditor;
class Prompter;
class RegistryStore;

// The main window `memtab`: menus, the two-row toolbar, the bank tabs, the memory grid editor and
// the status bar; the grid <-> table sequence, undo, start-up and shutdown.
//
// Commands plug in through the CommandHost (command_host.h lists the ids): every menu command
// exists from the start (disabled until a feature's installer wires it). Toolbar buttons and
// popup-menu items follow their menu command's enabled state and trigger it. The File and Help
// commands are features of their own too; the window keeps them for its start-up (timers, recent
// files) and shutdown (timers paused, saving), and tests reach them through files() and help().
class MainWindow : public QMainWindow, public CommandHost, private TableView
{
    Q_OBJECT
public:
    static QString versionText(); // the project version, "1.22.01"

    // The folders, the registry, the prompter and the file dialogs come from the caller, so a test
    // runs the window on its own temporary folders and scripted answers.
    MainWindow(const Folders &folders, RegistryStore &registry, Prompter &prompter,
               FileDialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence: folders, settings, default data, grid, bank 0, title, recent files,
    // window placement and the start-up timers. Call once before show().
    void startUp();

    // CommandHost
    TableSession &session() override { return *m_session; }
    QWidget *dialogParent() override { return this; }
    AppContext context() override;
    DefaultData &defaultData() override { return m_defaultData; }
    FileDialogs &fileDialogs() override { return m_dialogs; }
    MemoryGridEditor *gridEditor() override { return m_editor; }
    QMenu *popupMenu() const { return m_popup; }
    QUndoStack *undoStack() const { return m_session->undoStack(); }
    // Status bar panels 1..6; the progress bar lies over panel 4.
    QLabel *statusPanel(int number) override;
    // A command by its id (command_ids.h); an unknown id stops the program.
    QAction *action(const QString &id) override;
    using CommandHost::document;

    Settings &settings() { return m_settings; }
    Prompter &prompter() { return m_prompter; }
    Grid *memtabel() const;
    BankTabStrip *bankTabs() const { return m_tabs; }
    QToolBar *toolbarRow(int row) const { return row == 1 ? m_toolbar1 : m_toolbar2; }
    QStringList actionIds() const { return m_actions.keys(); }
    QProgressBar *progressBar() const { return m_progress; }
    QList<QAction *> viewBankActions() const { return m_viewBankActions; }
    FileCommands &files() const { return *m_files; }
    HelpCommands &help() const { return *m_help; }

    // Grid <-> table.
    void vultabel2();
    // The grid's pending edits as one step (nothing when the user changed no cell since the draw).
    void commit_bank() { m_session->commitGrid(); }
    void show_bank(int bank) override;
    // Tab captions and View items from the bank names ("1: " + name; the Dummy tab its name).
    void updateBankCaptions();
    void showPlainBankCaptions() override;
    // The grid holds a confirmed entry: record it as one step.
    void recordGridEdit(const QString &name) { m_session->commitGrid(name); }
    void updateTitle();
    QString scannerCaption() const;
    // "Courier New" installed and setting ffont = 1: the fixed-width tag font of the bank-name and
    // talkgroup windows.
    bool useFixedTagFont() const override
    {
        return m_courierNew && m_settings.on(QStringLiteral("ffont"));
    }

    bool saveTables() override;
    // The trunk and talkgroup windows set this while they are open: the backup skips its turn.
    void setTrunkWindowOpen(bool open) override { m_trunkWindowOpen = open; }
    bool trunkWindowOpen() const override { return m_trunkWindowOpen; }

    void undo() { m_session->undo(); }
    void redo() { m_session->redo(); }
    void selectAll();
    // The modeless windows ask for a redraw in 500 ms instead of redrawing at once.
    void startRedrawTimer() { m_redrawTimer.start(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildPopup();
    QAction *addCommand(QMenu *menu, const QString &id, const QString &caption,
                        const QKeySequence &shortcut = QKeySequence(), bool enabled = false);
    QAction *mirror(QAction *source, const QIcon &icon, const QString &text, QObject *owner);
    void refreshBankEmptyStatus();
    bool shutdown();
    void saveSettingsAtShutdown();
    void applyWindowPlacement();
    // TableView
    bool storePendingEdits() override;
    void tablesChanged(const QList<int> &banks, bool reveal) override;
    void updateUndoCaptions();

    Folders m_folders;
    RegistryStore &m_registry;
    Prompter &m_prompter;
    FileDialogs &m_dialogs;
    Document m_doc;
    Settings m_settings;
    DefaultData m_defaultData;
    TableSession *m_session = nullptr;
    QString m_saveDir; // the registry's savedir, kept as read and written back at shutdown
    bool m_trunkWindowOpen = false;
    bool m_courierNew = false;
    bool m_closing = false;

    MemoryGridEditor *m_editor = nullptr;
    BankTabStrip *m_tabs = nullptr;
    QToolBar *m_toolbar1 = nullptr;
    QToolBar *m_toolbar2 = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_scannerMenu = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_exitAction = nullptr;
    FileCommands *m_files = nullptr;
    HelpCommands *m_help = nullptr;
    QHash<QString, QAction *> m_actions;
    QList<QAction *> m_viewBankActions;
    QActionGroup *m_viewGroup = nullptr;
    std::array<QLabel *, 6> m_panels{};
    QProgressBar *m_progress = nullptr;

    QTimer m_redrawTimer;
};

} // namespace jov
