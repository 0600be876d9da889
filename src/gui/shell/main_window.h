#pragma once

#include "core/app_context.h"
#include "core/document.h"
#include "core/settings/folders.h"
#include "core/settings/settings.h"
#include "core/settings/state_files.h"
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
class QUndoStack;

namespace jov {

class BankTabStrip;
class FileCommands;
class FileDialogs;
class Grid;
class HelpCommands;
class MemoryGridEditor;
class Prompter;
class RegistryStore;
class TableStep;

// The main window `memtab`: menus, the two-row toolbar, the bank tabs, the memory grid editor and
// the status bar; the grid <-> table sequence, undo, start-up and shutdown.
//
// Commands plug in through the CommandHost (command_host.h lists the ids): every menu command
// exists from the start (disabled until a feature's installer wires it). Toolbar buttons and
// popup-menu items follow their menu command's enabled state and trigger it. The File and Help
// commands are features of their own too; the window keeps them for its start-up (timers, recent
// files) and shutdown (timers paused, saving), and tests reach them through files() and help().
class MainWindow : public QMainWindow, public CommandHost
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
    QWidget *dialogParent() override { return this; }
    AppContext context() override;
    Document &document() override { return m_doc; }
    DefaultData &defaultData() override { return m_defaultData; }
    FileDialogs &fileDialogs() override { return m_dialogs; }
    MemoryGridEditor *gridEditor() override { return m_editor; }
    QUndoStack *undoStack() override { return m_undo; }
    QMenu *popupMenu() override { return m_popup; }
    // Status bar panels 1..6; the progress bar lies over panel 4.
    QLabel *statusPanel(int number) override;
    // A command by its id (listed above); nullptr for an unknown id.
    QAction *action(const QString &id) override { return m_actions.value(id); }
    bool runTableCommand(const QString &name, const TableOp &op) override;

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
    void vultabel2() override;
    void store_bank() override;
    // store_bank, the pending typing as its own undo step, then check_table (the canonical forms
    // are no step of their own).
    void commit_bank() override;
    void show_bank(int bank) override;
    // Tab captions and View items from the bank names ("1: " + name; the Dummy tab its name).
    void updateBankCaptions() override;
    void showPlainBankCaptions() override;
    // The grid holds a confirmed entry: store it and record it as one step.
    void recordGridEdit(const QString &name);
    void updateTitle() override;
    QString scannerCaption() const;
    // "Courier New" installed and setting ffont = 1: the fixed-width tag font of the bank-name and
    // talkgroup windows.
    bool useFixedTagFont() const override
    {
        return m_courierNew && m_settings.on(QStringLiteral("ffont"));
    }

    void tablesReplaced(bool unsaved) override;
    void tablesSaved() override;
    void acceptTableForms() override;
    bool saveTables() override;
    // The trunk and talkgroup windows set this while they are open: the backup skips its turn.
    void setTrunkWindowOpen(bool open) override { m_trunkWindowOpen = open; }
    bool trunkWindowOpen() const override { return m_trunkWindowOpen; }

    void undo();
    void redo();
    void selectAll();
    void startRedrawTimer() override { m_redrawTimer.start(); }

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
    // A new table (start-up, open, new, read): the table in its checked form, no undo history,
    // and the modified flag `unsaved`.
    void resetUndoBaseline(bool unsaved = false);
    // Records what changed since the last step as one undo step; false when nothing changed.
    bool recordStep(const QString &name);
    void applyStep(const TableStep &step, bool undo);
    void updateModified();
    void updateUndoCaptions();

    Folders m_folders;
    RegistryStore &m_registry;
    Prompter &m_prompter;
    FileDialogs &m_dialogs;
    Document m_doc;
    Settings m_settings;
    DefaultData m_defaultData;
    Memory m_committed; // the tables as of the last undo step
    bool m_applyingStep = false;
    bool m_unsavedBaseline = false; // the table at the clean state was never saved (a read)
    QString m_saveDir; // the registry's savedir, kept as read and written back at shutdown
    bool m_trunkWindowOpen = false;
    bool m_courierNew = false;
    bool m_closing = false;

    MemoryGridEditor *m_editor = nullptr;
    BankTabStrip *m_tabs = nullptr;
    QUndoStack *m_undo = nullptr;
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
