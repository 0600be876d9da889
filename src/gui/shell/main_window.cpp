/*
 * Builds and runs the main window: a bank tab strip above the memory grid, menus whose actions sit
 * in a map by command id, two toolbars and a popup menu that mirror those actions, and a six-panel
 * status bar. The window is the TableSession's view. The session asks it to store pending grid
 * edits and tells it when tables changed, and the window's changed handler refreshes the title,
 * the undo captions and the empty status. startUp runs after construction: it reads folders,
 * settings, default data and column widths, resets the document to an empty table and starts the
 * file and help services. Closing goes through shutdown, which can refuse the close and otherwise
 * writes the settings files.
 */
#include "gui/shell/main_window.h"

#include "core/memory/bank_status.h"
#include "core/memory/freq_rules.h"
#include "core/memory/value_tables.h"
#include "core/prompter.h"
#include "core/settings/registry_store.h"
#include "core/settings/startup.h"
#include "core/settings/state_files.h"
#include "core/version.h"
#include "gui/files/file_commands.h"
#include "gui/help/help_commands.h"
#include "gui/memory/memory_grid_editor.h"
#include "gui/platform/accessibility.h"
#include "gui/platform/file_dialogs.h"
#include "gui/platform/grid.h"
#include "gui/platform/icons.h"
#include "gui/platform/window_placement.h"
#include "gui/shell/bank_tab_strip.h"
#include "gui/shell/install_features.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>

#include <QVBoxLayout>
#include <cstdio>

namespace jov {

namespace {

// Panel 1 shows this text whenever the dummy bank is brought on screen.
const QString DummyNotice = QStringLiteral(
    "Data in dummy bank is for temporary storage only! Data is not saved nor send to scanner.");

} // namespace

QString MainWindow::versionText()
{
    // JOV_VERSION must expand to a string literal, because QStringLiteral only takes a literal.
    return QStringLiteral(JOV_VERSION);
}

MainWindow::MainWindow(const Folders &folders, RegistryStore &registry, Prompter &prompter,
                       FileDialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), m_folders(folders), m_registry(registry), m_prompter(prompter),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("memtab"));
    // Every window of the program gets names for screen readers and a visual tab order.
    installAccessibility();
    // The options lambda builds a fresh context on each call, so checks always use the settings as
    // they stand at that moment. The session is parented to the window.
    m_session = new TableSession(
        m_doc, [this] { return context().checkOptions(); }, this);
    // The view is set before any signal can reach the session, because the session redraws through
    // it.
    m_session->setView(this);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 2);
    layout->setSpacing(0);
    // BankCount tabs, six per row.
    m_tabs = new BankTabStrip(BankCount, 6, central);
    // The editor works on the window's own document, settings and default data, so all edits and
    // reads go to the same objects.
    m_editor = new MemoryGridEditor(m_doc, m_settings, m_defaultData, m_prompter, central);
    auto *page = new QWidget(central);
    page->setObjectName(QStringLiteral("gridpage"));
    page->setAutoFillBackground(true);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(6, 6, 6, 6);
    pageLayout->addWidget(m_editor);
    layout->addWidget(m_tabs);
    layout->addWidget(page, 1);
    setCentralWidget(central);

    // Menus are built first: the toolbars and the popup mirror actions fetched through action(),
    // which aborts on an id that is not in the map yet.
    buildMenus();
    buildToolbar();
    buildStatusBar();
    buildPopup();
    // The popup menu and the progress bar exist only after buildPopup and buildStatusBar have run.
    m_editor->setPopupMenu(m_popup);
    m_editor->setProgressBar(m_progress);

    // A tab click goes through show_bank, which confirms typing in the bank being left before
    // switching.
    connect(m_tabs, &BankTabStrip::tabClicked, this, &MainWindow::show_bank);
    connect(m_editor, &MemoryGridEditor::helpTextChanged, this,
            [this](const QString &t) { m_panels[0]->setText(t); });
    // Panels 5 and 6 show the two channel numbers the editor reports.
    connect(m_editor, &MemoryGridEditor::channelNumbersChanged, this, [this](int cur, int far) {
        m_panels[4]->setText(QString::number(cur));
        m_panels[5]->setText(QString::number(far));
    });
    connect(m_editor, &MemoryGridEditor::edited, this, &MainWindow::recordGridEdit);
    // The session emits changed after every step, undo, redo, new tables and save, so these three
    // refreshes follow each of them.
    connect(m_session, &TableSession::changed, this, [this] {
        updateTitle();
        updateUndoCaptions();
        refreshBankEmptyStatus();
    });
    connect(m_editor, &MemoryGridEditor::shiftChannelRequested, this, [this](bool down) {
        // Triggering the menu action runs whatever command a feature connected to it, so the
        // grid's key and the menu behave alike.
        if (QAction *a = action(down ? QStringLiteral("shiftDown") : QStringLiteral("shiftUp")))
            a->trigger();
    });

    // A single-shot 500 ms timer that redraws the grid and the empty status when it fires;
    // shutdown stops it.
    m_redrawTimer.setSingleShot(true);
    m_redrawTimer.setInterval(500);
    connect(&m_redrawTimer, &QTimer::timeout, this, &MainWindow::vultabel2);

    // The File and Help commands take part in start-up and shutdown; the window keeps them. Every
    // other feature installs itself through installFeatures.
    m_files = installFileCommands(*this);
    m_help = installHelp(*this);
    installFeatures(*this);
}

MainWindow::~MainWindow()
{
    // The session is a child and goes after this window's members: it shows nothing more.
    m_session->setView(nullptr);
    // Cuts every connection from the session to this window, so its changed handler, which touches
    // menus and panels, no longer runs.
    m_session->disconnect(this);
}

QAction *MainWindow::action(const QString &id)
{
    // A missing id yields nullptr from the map, which is then treated as fatal.
    QAction *a = m_actions.value(id);
    if (!a) {
        // A command id that the window does not have is a programming error, not a user's.
        std::fprintf(stderr, "Unknown command id \"%s\"\n", qPrintable(id));
        std::abort();
    }
    return a;
}

AppContext MainWindow::context()
{
    return AppContext{m_doc, m_settings, m_registry, m_folders, m_prompter};
}

Grid *MainWindow::memtabel() const
{
    return m_editor->memtabel();
}

QLabel *MainWindow::statusPanel(int number)
{
    // Panel numbers 1 to 6 map to array slots 0 to 5; any other number, such as 0 or 7, gives
    // nullptr.
    return number >= 1 && number <= 6 ? m_panels[size_t(number - 1)] : nullptr;
}

// ---------------------------------------------------------------- menus, toolbar, status bar

QAction *MainWindow::addCommand(QMenu *menu, const QString &id, const QString &caption,
                                const QKeySequence &shortcut, bool enabled)
{
    auto *a = new QAction(caption, this);
    // The id doubles as the object name, which mirror copies onto toolbar and popup copies.
    a->setObjectName(id);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    a->setEnabled(enabled);
    menu->addAction(a);
    // Reusing an id replaces the map entry, and the earlier action stays in its menu but can no
    // longer be reached by id.
    m_actions.insert(id, a);
    return a;
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Creates a top-level menu when parentMenu is null and a submenu otherwise.
    auto menu = [&](QMenu *parentMenu, const QString &title, const QString &name) {
        QMenu *m = parentMenu ? parentMenu->addMenu(title) : bar->addMenu(title);
        m->setObjectName(name);
        return m;
    };

    // File
    m_fileMenu = menu(nullptr, QStringLiteral("&File"), QStringLiteral("fileMenu"));
    addCommand(m_fileMenu, cmd::New, QStringLiteral("&New"));
    addCommand(m_fileMenu, cmd::Open, QStringLiteral("&Open"));
    addCommand(m_fileMenu, cmd::Save, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    addCommand(m_fileMenu, cmd::SaveAs, QStringLiteral("Save &As"));
    m_fileMenu->addSeparator();
    QMenu *import = menu(m_fileMenu, QStringLiteral("&Import"), QStringLiteral("importMenu"));
    addCommand(import, cmd::ImportCsv, QStringLiteral("Import &CSV File"));
    addCommand(m_fileMenu, cmd::ExportCsv, QStringLiteral("&Export CSV Data"));
    m_fileMenu->addSeparator();
    addCommand(m_fileMenu, cmd::Print, QStringLiteral("&Print..."));
    // The recent-file list: a separator and four items, shown when they hold a file.
    QAction *recentSeparator = m_fileMenu->addSeparator();
    recentSeparator->setObjectName(cmd::RecentSeparator);
    recentSeparator->setVisible(false);
    m_actions.insert(recentSeparator->objectName(), recentSeparator);
    // The recent-file items start enabled but hidden and without caption; the file commands give
    // them a file name and show them.
    for (int i = 0; i < 4; ++i) {
        QAction *a =
            addCommand(m_fileMenu, QStringLiteral("recent%1").arg(i + 1), QString(), {}, true);
        a->setVisible(false);
    }
    m_fileMenu->addSeparator();
    // Exit closes the window, so it goes through closeEvent and shutdown like any other close.
    m_exitAction = addCommand(m_fileMenu, cmd::Exit, QStringLiteral("E&xit"), {}, true);
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);

    // Edit
    QMenu *edit = menu(nullptr, QStringLiteral("&Edit"), QStringLiteral("editMenu"));
    // Undo is enabled from the start and is not tied to canUndo; it runs MainWindow::undo.
    connect(addCommand(edit, cmd::Undo, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                       true),
            &QAction::triggered, this, &MainWindow::undo);
    QAction *redoAction =
        addCommand(edit, cmd::Redo, QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(redoAction, &QAction::triggered, this, &MainWindow::redo);
    // Redo turns on and off with the undo stack's canRedo.
    connect(m_session->undoStack(), &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    edit->addSeparator();
    addCommand(edit, cmd::Cut, QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
    addCommand(edit, cmd::Copy, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    addCommand(edit, cmd::Paste, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    addCommand(edit, cmd::PasteFreqs, QStringLiteral("Paste Frequencies"));
    // "Del" is caption text only, padded with spaces; this command sets no shortcut.
    addCommand(edit, cmd::Delete, QStringLiteral("&Delete                              Del"));
    edit->addSeparator();
    addCommand(edit, cmd::CutLines, QStringLiteral("Cut Line(s)"));
    addCommand(edit, cmd::CopyLines, QStringLiteral("Copy Line(s)"));
    addCommand(edit, cmd::PasteLines, QStringLiteral("Paste Line(s)"));
    edit->addSeparator();
    addCommand(edit, cmd::CopyChannels, QStringLiteral("Copy/Move/Swap Memory C&hannels"));
    addCommand(edit, cmd::CopyBanks, QStringLiteral("Copy/Move/Swap Memory &Banks"));
    edit->addSeparator();
    // Ctrl+U / Ctrl+D shift the channel, as the grid and the keyboard help have it; Fill Down
    // keeps its menu item without a key, so each key means one thing.
    addCommand(edit, cmd::ShiftUp, QStringLiteral("Shift Channel Up"),
               QKeySequence(Qt::CTRL | Qt::Key_U));
    addCommand(edit, cmd::ShiftDown, QStringLiteral("Shift Channel Down"),
               QKeySequence(Qt::CTRL | Qt::Key_D));
    edit->addSeparator();
    connect(addCommand(edit, cmd::SelectAll, QStringLiteral("Select &All"),
                       QKeySequence(Qt::CTRL | Qt::Key_A), true),
            &QAction::triggered, this, &MainWindow::selectAll);
    edit->addSeparator();
    addCommand(edit, cmd::Find, QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    addCommand(edit, cmd::Replace, QStringLiteral("Replace"), QKeySequence(Qt::CTRL | Qt::Key_R));
    edit->addSeparator();
    addCommand(edit, cmd::ClearBank, QStringLiteral("C&lear Current Bank"));

    // View
    m_viewMenu = menu(nullptr, QStringLiteral("&View"), QStringLiteral("viewMenu"));
    m_viewGroup = new QActionGroup(this);
    m_viewGroup->setExclusive(true);
    // One checkable item per bank in an exclusive group; choosing one brings that bank on screen
    // through show_bank.
    for (int b = 0; b < BankCount; ++b) {
        auto *a = new QAction(this);
        a->setObjectName(QStringLiteral("viewBank%1").arg(b));
        a->setCheckable(true);
        m_viewGroup->addAction(a);
        m_viewMenu->addAction(a);
        m_viewBankActions << a;
        connect(a, &QAction::triggered, this, [this, b] { show_bank(b); });
    }
    // Bank 0 starts as the checked item, which matches the tab strip and the document's
    // currentBank.
    m_viewBankActions.first()->setChecked(true);
    m_viewMenu->addSeparator();
    // Reset Table Width sets the editor's default column widths.
    connect(addCommand(m_viewMenu, cmd::ResetWidth, QStringLiteral("Reset Table Width"), {}, true),
            &QAction::triggered, this,
            [this] { m_editor->setColumnWidths(m_editor->defaultColumnWidths()); });

    // Options
    QMenu *options = menu(nullptr, QStringLiteral("&Options"), QStringLiteral("optionsMenu"));
    // "Shift Del" is caption text only; no shortcut is set here.
    addCommand(options, cmd::ClearLines,
               QStringLiteral("&Clear Selected Lines          Shift Del"));
    addCommand(options, cmd::InsertLine, QStringLiteral("&Insert Empty Line"));
    addCommand(options, cmd::RemoveEmpty, QStringLiteral("Remove &All Empty Lines"));
    addCommand(options, cmd::RemoveLines, QStringLiteral("&Remove Selected Lines  "));
    options->addSeparator();
    addCommand(options, cmd::ClearLockout, QStringLiteral("Clear All &Lockout Channels"));
    options->addSeparator();
    addCommand(options, cmd::FillDown, QStringLiteral("&Fill Down"));
    addCommand(options, cmd::FillSeries, QStringLiteral("Fill Series"),
               QKeySequence(Qt::CTRL | Qt::Key_T));
    options->addSeparator();
    addCommand(options, cmd::ShowEmptyStatus, QStringLiteral("Show Bank Empty Status"));
    QMenu *dup =
        menu(options, QStringLiteral("Find &Duplicate Channels"), QStringLiteral("duplicateMenu"));
    addCommand(dup, cmd::DupCurrent, QStringLiteral("in Current Bank"));
    addCommand(dup, cmd::DupAll, QStringLiteral("in All Banks"));
    addCommand(options, cmd::RemoveDup, QStringLiteral("Remove D&uplicate Channels"));
    QMenu *sort = menu(options, QStringLiteral("&Sort by Frequency "), QStringLiteral("sortMenu"));
    addCommand(sort, cmd::SortAsc, QStringLiteral("&Ascending"));
    addCommand(sort, cmd::SortDesc, QStringLiteral("&Descending"));
    options->addSeparator();
    addCommand(options, cmd::EasyFill, QStringLiteral("&Easy Fill"));
    addCommand(options, cmd::CheckData, QStringLiteral("Chec&k Data In Table"));
    QMenu *tags = menu(options, QStringLiteral("Table Tags Options"), QStringLiteral("tagsMenu"));
    addCommand(tags, cmd::CenterTags, QStringLiteral("Center Memory Tags"));
    addCommand(tags, cmd::JustifyLeft, QStringLiteral("Justify Left"));

    // Scanner
    m_scannerMenu = menu(nullptr, scannerCaption(), QStringLiteral("scannerMenu"));
    addCommand(m_scannerMenu, cmd::ReadScanner, QStringLiteral("&Read Data From Scanner"),
               QKeySequence(Qt::Key_F5));
    addCommand(m_scannerMenu, cmd::SendScanner, QStringLiteral("&Send Data To Scanner"),
               QKeySequence(Qt::Key_F6));

    QMenu *internet = menu(nullptr, QStringLiteral("Internet"), QStringLiteral("internetMenu"));
    addCommand(internet, cmd::Webservice, QStringLiteral("RadioReference Webservice"));
    QMenu *trunk = menu(nullptr, QStringLiteral("&Trunk"), QStringLiteral("trunkMenu"));
    addCommand(trunk, cmd::Talkgroups, QStringLiteral("Talkgroups"));
    addCommand(trunk, cmd::TrunkSettings, QStringLiteral("&System Settings"));
    QMenu *search = menu(nullptr, QStringLiteral("Sea&rch"), QStringLiteral("searchMenu"));
    addCommand(search, cmd::RangeEditor, QStringLiteral("&Range Editor"));
    QMenu *setup = menu(nullptr, QStringLiteral("&Setup"), QStringLiteral("setupMenu"));
    addCommand(setup, cmd::BankTags, QStringLiteral("&Bank Tags"));
    addCommand(setup, cmd::DefaultData, QStringLiteral("Setup &Default Data"));

    QMenu *help = menu(nullptr, QStringLiteral("&Help"), QStringLiteral("helpMenu"));
    addCommand(help, cmd::CheckUpdates, QStringLiteral("Check for updates"));
    addCommand(help, cmd::Manual, QStringLiteral("Read User Manual"));
    addCommand(help, cmd::Shortcuts, QStringLiteral("&Keyboard Shortcuts"));
    addCommand(help, cmd::About, QStringLiteral("&About"));
}

QAction *MainWindow::mirror(QAction *source, const QIcon &icon, const QString &text, QObject *owner)
{
    // The copy belongs to `owner` and shares only the id, the enabled state and the trigger.
    // Visibility and checked state are not carried over.
    auto *a = new QAction(icon, text, owner);
    a->setObjectName(source->objectName());
    a->setToolTip(text);
    a->setEnabled(source->isEnabled());
    // When a feature enables or disables the menu command, the button or popup item follows it.
    connect(source, &QAction::enabledChanged, a, &QAction::setEnabled);
    // Triggering the copy triggers the menu action, so each command has one handler.
    connect(a, &QAction::triggered, source, &QAction::trigger);
    return a;
}

void MainWindow::buildToolbar()
{
    struct Button
    {
        // A null id marks a separator; icon and tip are then unused.
        const char *id; // command, or nullptr for a separator
        const char *icon;
        const char *tip;
    };
    // These ids are literal spellings of the command ids, and each must exist, because action()
    // aborts on one it does not know.
    static const Button row1[] = {
        {"open", "open", "Open System File"},
        {"save", "save", "Save"},
        {nullptr, nullptr, nullptr},
        {"cut", "cut", "Cut"},
        {"copy", "copy", "Copy"},
        {"paste", "paste", "Paste"},
        {nullptr, nullptr, nullptr},
        {"clearLines", "clearLines", "Clear Selected Lines"},
        {"insertLine", "insertLine", "Insert Empty Line"},
        {nullptr, nullptr, nullptr},
        {"removeEmpty", "removeEmpty", "Remove Empty Lines"},
        {"removeLines", "removeLines", "Remove Selected Lines"},
        {nullptr, nullptr, nullptr},
        {"fillDown", "fillDown", "Fill Down"},
        {"fillSeries", "fillSeries", "Fill Series"},
        {"checkData", "checkData", "Fill Line with default data"},
        {nullptr, nullptr, nullptr},
        {"readScanner", "read", "Read data from scanner"},
        {"sendScanner", "send", "Send data to scanner"},
        {nullptr, nullptr, nullptr},
        {"manual", "help", "Get Help"},
    };
    static const Button row2[] = {
        {"print", "print", "Print"},
        {nullptr, nullptr, nullptr},
        {"cutLines", "cutLine", "Cut Line"},
        {"copyLines", "copyLine", "Copy Line"},
        {"pasteLines", "pasteLines", "Paste Lines"},
        {nullptr, nullptr, nullptr},
        {"shiftDown", "moveDown", "Move Channel Down"},
        {"shiftUp", "moveUp", "Move Channel Up"},
        {nullptr, nullptr, nullptr},
        {"delete", "delete", "Delete"},
        {nullptr, nullptr, nullptr},
        {"centerTags", "center", "Name Justify Center"},
        {"sortAsc", "sortAsc", "Sort Freq Ascending"},
        {"sortDesc", "sortDesc", "Sort Freq Descending"},
        {nullptr, nullptr, nullptr},
        {"dupAll", "findDup", "Find Duplicate"},
        {"removeDup", "removeDup", "Remove Duplicates"},
    };
    auto fill = [this](QToolBar *bar, const Button *buttons, size_t n) {
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(24, 24));
        for (size_t i = 0; i < n; ++i) {
            if (!buttons[i].id) {
                bar->addSeparator();
                continue;
            }
            // action() never returns null here; an unknown id has already ended the program.
            QAction *src = action(QLatin1String(buttons[i].id));
            bar->addAction(mirror(src, toolbarIcon(QLatin1String(buttons[i].icon)),
                                  QLatin1String(buttons[i].tip), bar));
        }
    };
    m_toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    fill(m_toolbar1, row1, std::size(row1));
    // The break puts the second toolbar on a new line below the first.
    addToolBarBreak();
    m_toolbar2 = addToolBar(QStringLiteral("Toolbar2"));
    m_toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    fill(m_toolbar2, row2, std::size(row2));
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(true);
    // Only panel 1, the help text, takes extra width; the others keep their minimum widths.
    const int stretch[6] = {6, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel;
        l->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setContentsMargins(3, 0, 3, 0);
        m_panels[size_t(i)] = l;
        // The label and the progress bar share grid cell 0,0, so the bar covers panel 4 while it
        // is shown; it starts hidden.
        if (i == 3) {
            // Panel 4 carries the progress bar laid over it.
            auto *holder = new QWidget;
            auto *g = new QGridLayout(holder);
            g->setContentsMargins(0, 0, 0, 0);
            l->setMinimumWidth(130);
            g->addWidget(l, 0, 0);
            m_progress = new QProgressBar(holder);
            m_progress->setObjectName(QStringLiteral("ProgressBar1"));
            m_progress->setRange(0, 100);
            m_progress->setTextVisible(false);
            m_progress->setMaximumHeight(14);
            m_progress->hide();
            g->addWidget(m_progress, 0, 0);
            bar->addWidget(holder, stretch[i]);
        } else {
            // Panels 2, 3, 5 and 6 are wide enough for the longest text each shows, measured in
            // the label's font plus a margin.
            if (i == 1)
                l->setMinimumWidth(
                    l->fontMetrics().horizontalAdvance(QStringLiteral("1-2-3-4-5-6-7-8-9-10-D")) +
                    12);
            if (i == 2)
                l->setMinimumWidth(
                    l->fontMetrics().horizontalAdvance(QStringLiteral("Dummy Bank")) + 16);
            if (i >= 4)
                l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                                   12);
            bar->addWidget(l, stretch[i]);
        }
    }
    // Panel 2 keeps this caption until the first refreshBankEmptyStatus replaces it.
    m_panels[1]->setText(QStringLiteral("Bank Empty Status"));
}

void MainWindow::buildPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("popupMenu"));
    struct Item
    {
        const char *caption;
        const char *id;
        bool separatorAfter;
    };
    static const Item items[] = {
        {"Cut ", "cut", false},
        {"Copy", "copy", false},
        {"Paste", "paste", true},
        {"Paste Frequencies", "pasteFreqs", true},
        {"Delete", "delete", true},
        {"Cut Line", "cutLines", false},
        {"Copy Line", "copyLines", false},
        {"Paste Line", "pasteLines", true},
        {"Clear Selected Lines", "clearLines", false},
        {"Insert Line", "insertLine", false},
        {"Remove Selected Lines", "removeLines", true},
        {"Shift Channel Up", "shiftUp", false},
        {"Shift Channel Down", "shiftDown", true},
        {"Easy Fill", "easyFill", true},
        {"Fill Down", "fillDown", false},
    };
    // Each popup item is a mirror with its own caption and no icon, owned by the popup.
    for (const Item &it : items) {
        m_popup->addAction(
            mirror(action(QLatin1String(it.id)), QIcon(), QLatin1String(it.caption), m_popup));
        if (it.separatorAfter)
            m_popup->addSeparator();
    }
}

QString MainWindow::scannerCaption() const
{
    return submodel_caption(m_doc.subModel);
}

void MainWindow::updateTitle()
{
    m_scannerMenu->setTitle(scannerCaption());
    // For example, "JOV433 for Radioshack " + caption + " - [ Untitled ]".
    setWindowTitle(QStringLiteral("JOV433 for Radioshack ") + scannerCaption() +
                   QStringLiteral(" - [ ") + m_doc.fileName + QStringLiteral(" ]"));
}

void MainWindow::updateBankCaptions()
{
    for (int b = 0; b < BankCount; ++b) {
        // Tabs get the raw caption, because the strip escapes "&" itself.
        m_tabs->setTabText(b, m_doc.tab_caption(b));
        QString view = m_doc.bank(b).name;
        // The view menu item drops leading spaces and doubles "&": "  Fire & EMS" becomes "Fire &&
        // EMS", which the menu shows as "Fire & EMS".
        qsizetype lead = 0;
        while (lead < view.size() && view.at(lead) == u' ')
            ++lead;
        view.remove(0, lead);
        view.replace(u'&', QStringLiteral("&&"));
        m_viewBankActions[b]->setText(view);
    }
}

void MainWindow::showPlainBankCaptions()
{
    for (int b = 0; b < BankCount; ++b) {
        // Both tabs and view items get each bank name exactly as stored, leading spaces included.
        m_tabs->setTabText(b, m_doc.bank(b).name);
        m_viewBankActions[b]->setText(m_doc.bank(b).name);
    }
}

// ---------------------------------------------------------------- start-up

void MainWindow::startUp()
{
    // The editor is in start-up mode until the empty table, captions and history are in place.
    m_editor->setStartingUp(true);

    // Folders and the scanner sub-model.
    m_folders.create();
    // Stored once at start and later read by useFixedTagFont.
    m_courierNew = QFontDatabase::families().contains(QStringLiteral("Courier New"));
    // Settings: the sub-model and the registry folders, then setup.ini.
    const StartupValues start = read_startup_values(m_registry, m_folders.settings);
    m_doc.subModel = start.subModel;
    m_scannerMenu->setTitle(scannerCaption());
    m_folders.open = start.openDir;
    m_saveDir = start.saveDir;
    m_folders.backupRoot = start.backDir;
    m_settings.load(m_folders.settingsFile(QStringLiteral("setup.ini")));

    m_defaultData = read_defdata(m_folders.settingsFile(QStringLiteral("defdata.ini")));
    m_doc.set_default_scanlist_names();

    // An empty table with the default bank names.
    m_doc.empty_all_cells();
    m_doc.currentBank = 0;
    m_doc.set_default_bank_names();
    // remtags is set to 0 at every start, whatever setup.ini held.
    m_settings.set(QStringLiteral("remtags"), 0);
    updateBankCaptions();

    // The grid: size, titles, colours, widths, alignment.
    m_editor->setupGrid();
    m_editor->setAlignmentSetting(checked_alignment(m_settings));
    const QList<int> widths =
        read_column_widths(m_folders.settingsFile(QStringLiteral("tabw785.ini")));
    // An empty list, for a missing or unreadable file, keeps the widths setupGrid chose.
    if (!widths.isEmpty())
        m_editor->setColumnWidths(widths);

    // Bank 0, the title.
    m_doc.fileName = QStringLiteral("Untitled");
    updateTitle();
    // The history starts from this empty table, and false means it does not count as modified.
    m_session->replaceTables(false);

    applyWindowPlacement();

    m_editor->setStartingUp(false);
    m_panels[2]->setText(QStringLiteral("Bank 1"));
    m_editor->renumber();
    // The grid starts with the single cell at row 1, column 1 selected.
    memtabel()->selectCells(1, 1, 1, 1);
    m_editor->showFreqEditorForFirstChannel();
    m_editor->updateStatus();
    vultabel2();
    memtabel()->setFocus();

    // The recent files, the backup and last-file timers, the update check.
    m_files->startUp();
    m_help->startUp();
}

void MainWindow::applyWindowPlacement()
{
    const WindowPlacement p = read_window_dat(m_folders.settingsFile(QStringLiteral("window.dat")));
    // With no saved placement the window opens maximized.
    if (!p.present) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    // Written and read as the same rectangle, so the window keeps its place from run to run;
    // a place off every screen (a screen since removed, a damaged file) comes back onto one.
    const QRect wanted(Grid::toPixels(p.left), Grid::toPixels(p.top),
                       qMax(200, Grid::toPixels(p.width)), qMax(150, Grid::toPixels(p.height)));
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    setGeometry(on_a_screen(wanted, screens));
    // State 2 means maximized, as shutdown writes it; a saved minimized state (1) comes back as a
    // normal window.
    setWindowState(p.state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}

// ---------------------------------------------------------------- grid <-> table

void MainWindow::vultabel2()
{
    m_editor->vultabel2();
    refreshBankEmptyStatus();
}

void MainWindow::refreshBankEmptyStatus()
{
    // The empty status is computed over the whole memory, not only the bank shown.
    m_panels[1]->setText(bank_empty_status(m_doc.mem));
}

bool MainWindow::storePendingEdits()
{
    // Returns the editor's answer: true only when grid cells differed from the table and were
    // stored.
    return m_editor->store_bank();
}

void MainWindow::tablesChanged(const QList<int> &banks, bool reveal)
{
    // An undo or redo shows what it changed: a step of another bank brings that bank on screen.
    if (reveal && !banks.isEmpty() && !banks.contains(m_doc.currentBank))
        show_bank(banks.first());
    // An undo or redo can change bank names and the model, so the title and captions are redrawn
    // before the grid.
    updateTitle();
    updateBankCaptions();
    vultabel2();
}

bool MainWindow::saveTables()
{
    return m_files->save();
}

void MainWindow::updateUndoCaptions()
{
    const QUndoStack *stack = m_session->undoStack();
    // Both texts are empty when there is nothing to undo or redo; otherwise, for example, "&Undo
    // Sort Ascending".
    const QString u = stack->undoText(), r = stack->redoText();
    m_actions.value(cmd::Undo)->setText(u.isEmpty() ? QStringLiteral("&Undo")
                                                    : QStringLiteral("&Undo ") + u);
    m_actions.value(cmd::Redo)->setText(r.isEmpty() ? QStringLiteral("&Redo")
                                                    : QStringLiteral("&Redo ") + r);
}

void MainWindow::selectAll()
{
    m_editor->selectAllCells();
}

void MainWindow::show_bank(int bank)
{
    // An invalid bank number is ignored and the shown bank stays.
    if (!valid_bank(bank))
        return;
    Grid *grid = memtabel();
    grid->setRedraw(false); // the grid stays hidden from the user until the new bank is drawn
    // Selecting leaves the current cell, which confirms what was typed into it. No blanking:
    // vultabel2 below rewrites every data cell.
    m_editor->selectAllCells();
    // Runs while currentBank still names the bank being left, so what it commits goes to that
    // bank.
    commit_bank();
    m_doc.currentBank = bank;
    // Banks are numbered from 1 on screen: bank 0 shows as "Bank 1".
    m_panels[2]->setText(bank == DummyBank ? QStringLiteral("Dummy Bank")
                                           : QStringLiteral("Bank %1").arg(bank + 1));
    m_editor->renumber();
    grid->selectCells(1, 1, 1, 1);
    grid->scrollToTop();
    grid->setLeftCol(1);
    m_editor->updateStatus();
    // For the dummy bank, the notice replaces the help text that updateStatus has just set in
    // panel 1.
    if (bank == DummyBank)
        m_panels[0]->setText(DummyNotice);
    m_viewBankActions[bank]->setChecked(true);
    // setCurrentIndex emits no tabClicked, so this does not call back into show_bank.
    m_tabs->setCurrentIndex(bank);
    m_editor->showFreqEditorForFirstChannel();
    vultabel2();
    grid->setRedraw(true);
}

// ---------------------------------------------------------------- shutdown

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Once shutdown has succeeded, a later close event is accepted at once, without asking again.
    if (m_closing) {
        event->accept();
        return;
    }
    if (shutdown()) {
        m_closing = true;
        event->accept();
    } else {
        event->ignore();
        // A refused close restarts the timers that shutdown paused.
        m_files->resumeTimers();
    }
}

bool MainWindow::shutdown()
{
    // Timers are stopped first, so no backup, last-file load or redraw runs while the save
    // question is open.
    m_files->pauseTimers();
    m_help->stopTimers();
    m_redrawTimer.stop();
    // The other windows (CSV mapper, web-service import, ...) close with the program.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w != this && w->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            w->close();
    }
    // Unconfirmed typing is committed before the modified test, so it counts as a change to save.
    commit_bank();
    if (m_doc.modified()) {
        const auto answer = m_prompter.question(QStringLiteral("Save data?"),
                                                QStringLiteral("Warning"), Prompter::YesNoCancel);
        // Cancel keeps the program running. No closes without saving, but the settings are still
        // written.
        if (answer == Prompter::Cancel)
            return false;
        // A save that fails or is cancelled keeps the window open: nothing is lost silently.
        if (answer == Prompter::Yes && !saveTables())
            return false;
    }
    // Settings files are written only when the close goes ahead.
    saveSettingsAtShutdown();
    return true;
}

void MainWindow::saveSettingsAtShutdown()
{
    // The program closes either way; files that could not be written are told in one message.
    QStringList notSaved;
    // Collects the name of each file that failed, so one message lists all of them.
    const auto check = [&notSaved](bool written, const QString &file) {
        if (!written)
            notSaved << file;
    };
    const auto path = [this](const QString &file) { return m_folders.settingsFile(file); };

    const QString &name = m_doc.fileName;
    // lastfile.ini is written only with loadlast on and a real file name; a name starting with
    // "Untitled" is skipped.
    if (m_settings.on(QStringLiteral("loadlast")) && !name.isEmpty() &&
        !name.startsWith(QLatin1String("Untitled")))
        check(write_lastfile(path(QStringLiteral("lastfile.ini")), name),
              QStringLiteral("lastfile.ini"));
    m_registry.write_text(QStringLiteral("savedir"), m_saveDir);
    m_registry.write_text(QStringLiteral("backdir"), m_folders.backupRoot);
    m_registry.sync();

    QStringList names;
    // Bank names are written in bank order, 0 to BankCount-1.
    for (int b = 0; b < BankCount; ++b)
        names << m_doc.bank(b).name;
    check(write_names_dat(path(QStringLiteral("names.dat")), names), QStringLiteral("names.dat"));
    check(m_settings.save(path(QStringLiteral("setup.ini"))), QStringLiteral("setup.ini"));
    check(write_defdata(path(QStringLiteral("defdata.ini")), m_defaultData),
          QStringLiteral("defdata.ini"));

    WindowPlacement p;
    p.present = true;
    // For a maximized or minimized window the normal geometry is saved, so the restored size is
    // the one the user set.
    const QRect g = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    // Pixels become twips here and go back through Grid::toPixels at start, so the same rectangle
    // comes back.
    p.left = Grid::toTwips(g.x());
    p.top = Grid::toTwips(g.y());
    p.width = Grid::toTwips(g.width());
    p.height = Grid::toTwips(g.height());
    // 2 for maximized, 1 for minimized, 0 otherwise, matching what applyWindowPlacement reads.
    p.state = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
    check(write_window_dat(path(QStringLiteral("window.dat")), p), QStringLiteral("window.dat"));
    check(write_column_widths(path(QStringLiteral("tabw785.ini")), m_editor->columnWidths()),
          QStringLiteral("tabw785.ini"));

    // The message comes only when at least one file failed and names the settings folder in native
    // form.
    if (!notSaved.isEmpty())
        m_prompter.message(
            QStringLiteral("These settings files could not be written in %1:\n%2\n\n"
                           "The folder or the files may be read-only, full or in use; what "
                           "they would have kept from this session is lost.")
                .arg(QDir::toNativeSeparators(m_folders.settings), notSaved.join(u'\n')),
            QStringLiteral("Settings not saved"));
}

} // namespace jov
