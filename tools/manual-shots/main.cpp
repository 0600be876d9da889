// jov433-manual-shots: draws the windows the user manual shows, from the real program with a
// sample memory, into PNG files. Runs at build time, offscreen, before the manual is rendered:
//   jov433-manual-shots OUTDIR SAMPLE.rsm COUNTY.csv PRESETDIR
// Every picture comes from the window the menu command opens, so the manual never shows a window
// the program no longer has; a window that does not open fails the run (and the build).
#include "core/prompter.h"
#include "core/settings/folders.h"
#include "core/settings/registry_store.h"
#include "gui/csvmapper/csv_mapper_window.h"
#include "gui/memory/memory_grid_editor.h"
#include "gui/platform/file_dialogs.h"
#include "gui/platform/grid.h"
#include "gui/shell/command_line.h"
#include "gui/shell/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace jov;

namespace {

QString g_outDir;
QStringList g_failed;
QStringList g_written;

void settle(int ms = 30)
{
    QElapsedTimer t;
    t.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (t.elapsed() < ms);
}

bool save(QWidget *w, const QString &name)
{
    settle();
    const QString path = g_outDir + u'/' + name + QStringLiteral(".png");
    if (!w->grab().save(path)) {
        g_failed << name + QStringLiteral(" (cannot write ") + path + u')';
        return false;
    }
    g_written << name;
    return true;
}

// Runs `open`; the first modal window that is not in `skip` is prepared, drawn to NAME.png and
// closed. A window that never appears is reported.
void shootModal(const QString &name, const std::function<void()> &open,
                const std::function<void(QWidget *)> &prepare = {},
                const QSet<QWidget *> &skip = {})
{
    bool taken = false;
    int tries = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || skip.contains(modal)) {
            if (++tries > 300) // three seconds: the command opened nothing
                timer.stop();
            return;
        }
        timer.stop();
        taken = true;
        QPointer<QWidget> guard(modal);
        if (prepare)
            prepare(modal);
        if (guard) {
            save(modal, name);
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            else
                modal->close();
        }
    });
    timer.start();
    open();
    // A command that returned without a window leaves the timer waiting: give it its time.
    while (timer.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!taken)
        g_failed << name + QStringLiteral(" (no window opened)");
}

// Runs `open` for a window that stays beside the main window; the new top-level window is
// prepared, drawn and closed.
void shootModeless(const QString &name, const std::function<void()> &open,
                   const std::function<void(QWidget *)> &prepare = {})
{
    QSet<QWidget *> before;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before.insert(w);
    open();
    settle();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || before.contains(w) || w->inherits("QMenu"))
            continue;
        if (prepare)
            prepare(w);
        save(w, name);
        w->close();
        settle();
        return;
    }
    g_failed << name + QStringLiteral(" (no window opened)");
}

template <typename T> T *childNamed(QWidget *w, const char *name)
{
    return w->findChild<T *>(QLatin1String(name));
}

void clickButton(QWidget *w, const QString &caption)
{
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->text().remove(u'&') == caption) {
            b->click();
            return;
        }
    g_failed << QStringLiteral("no button \"") + caption + QStringLiteral("\" in ") +
                    w->windowTitle();
}

// Selects a range of the grid: rows first..last (1-based) of column `col` (1-based).
void selectRows(Grid *grid, int first, int last, int col)
{
    QItemSelectionModel *sel = grid->selectionModel();
    const QModelIndex a = grid->model()->index(first - 1, col - 1);
    const QModelIndex b = grid->model()->index(last - 1, col - 1);
    grid->setCurrentIndex(a);
    sel->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
}

} // namespace

// The offscreen platform says for every window that it cannot do what a window manager does;
// that is no news in a build log.
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fputs(qPrintable(qFormatLogMessage(type, context, text) + u'\n'), stderr);
}

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietOffscreen);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vemar"));
    QCoreApplication::setApplicationName(QStringLiteral("JOV433 manual pictures"));
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: jov433-manual-shots OUTDIR SAMPLE.rsm COUNTY.csv PRESETDIR\n");
        return 2;
    }
    g_outDir = args[1];
    const QString sample = QFileInfo(args[2]).absoluteFilePath();
    const QString county = QFileInfo(args[3]).absoluteFilePath();
    QDir().mkpath(g_outDir);

    // The user's own settings are never read or written: everything lives in a scratch folder.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir scratch;
    Folders folders = Folders::under(scratch.path() + QStringLiteral("/docs"),
                                     scratch.path() + QStringLiteral("/appdata"));
    folders.program = QFileInfo(args[4]).absoluteFilePath(); // where SRC.TXT is
    folders.create();
    RegistryStore registry =
        RegistryStore::onFile(scratch.path() + QStringLiteral("/registry.ini"));
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;

    MainWindow window(folders, registry, prompter, dialogs);
    window.startUp();
    window.setWindowState(Qt::WindowNoState);
    window.resize(1000, 640);
    window.show();
    settle(100);
    // The sample lies where the user's files do, so the pictures show a user's folder.
    const QString userFile = folders.data + QStringLiteral("/my-scanner.rsm");
    QFile::copy(sample, userFile);
    openStartFile(window, userFile);
    settle(100);
    if (!prompter.messages.isEmpty())
        g_failed << QStringLiteral("sample file: ") + prompter.messages.join(u' ');
    auto act = [&](const char *id) {
        QAction *a = window.action(QLatin1String(id));
        if (!a || !a->isEnabled()) {
            g_failed << QStringLiteral("no command ") + QLatin1String(id);
            return;
        }
        a->trigger();
    };
    Grid *grid = window.memtabel();
    MemoryGridEditor *editor = window.gridEditor();

    // The main window with bank 1 of the sample, the frequency of channel 1 in the edit box.
    selectRows(grid, 1, 1, editor->columnOfField(FieldFreq));
    settle();
    save(&window, QStringLiteral("main-window"));

    // Easy Fill over a selection of empty channels.
    selectRows(grid, 20, 29, editor->columnOfField(FieldFreq));
    shootModal(QStringLiteral("easy-fill"), [&] { act("easyFill"); });

    shootModal(QStringLiteral("bank-manager"), [&] { act("copyBanks"); });
    shootModal(QStringLiteral("channel-manager"), [&] { act("copyChannels"); });
    shootModal(QStringLiteral("bank-tags"), [&] { act("bankTags"); });
    shootModal(QStringLiteral("default-data"), [&] { act("defaultData"); });
    shootModal(
        QStringLiteral("find"), [&] { act("find"); },
        [](QWidget *w) {
            if (auto *text = childNamed<QLineEdit>(w, "findText"))
                text->setText(QStringLiteral("Fire"));
            clickButton(w, QStringLiteral("Find >>"));
        });
    shootModal(
        QStringLiteral("replace"), [&] { act("replace"); },
        [](QWidget *w) {
            if (auto *what = childNamed<QLineEdit>(w, "findWhat"))
                what->setText(QStringLiteral("Sheriff"));
            if (auto *with = childNamed<QLineEdit>(w, "replaceWith"))
                with->setText(QStringLiteral("SO"));
        });
    shootModal(QStringLiteral("search-ranges"), [&] { act("rangeEditor"); });
    shootModal(QStringLiteral("export-csv"), [&] { act("exportCsv"); });
    shootModal(
        QStringLiteral("print"), [&] { act("print"); },
        [](QWidget *w) {
            // The preview of the shown bank, from the dialog's own button.
            shootModal(
                QStringLiteral("print-preview"),
                [w] { clickButton(w, QStringLiteral("Print Preview")); },
                [](QWidget *preview) { preview->resize(760, 620); }, {w});
        });

    // Bank 2 holds the sample's trunked system.
    window.viewBankActions().at(1)->trigger();
    settle();
    shootModal(
        QStringLiteral("trunk-settings"), [&] { act("trunkSettings"); },
        [](QWidget *w) {
            if (auto *tabs = w->findChild<QTabBar *>())
                tabs->setCurrentIndex(1);
        });
    shootModal(
        QStringLiteral("talkgroups"), [&] { act("talkgroups"); },
        [](QWidget *w) {
            w->resize(w->width(), 600);
            // The copy/move/swap window of the talkgroups, from the window's own button.
            shootModal(QStringLiteral("edit-trunk-ids"),
                       [w] { clickButton(w, QStringLiteral("Copy/Move/Swap ID's")); }, {}, {w});
        });
    window.viewBankActions().at(0)->trigger();
    settle();

    shootModal(QStringLiteral("scanner-send"), [&] { act("sendScanner"); });

    shootModeless(
        QStringLiteral("csv-mapper"), [&] { act("importCsv"); },
        [&](QWidget *w) {
            if (auto *mapper = qobject_cast<CsvMapperWindow *>(w))
                mapper->openFile(county);
            else
                g_failed << QStringLiteral("csv-mapper (not the CSV mapper)");
            w->resize(900, 520);
        });
    shootModeless(QStringLiteral("web-import"), [&] { act("webservice"); });

    for (const QString &f : std::as_const(g_failed))
        std::fprintf(stderr, "jov433-manual-shots: %s\n", qPrintable(f));
    std::printf("jov433-manual-shots: %lld pictures in %s\n",
                static_cast<long long>(g_written.size()),
                qPrintable(QDir::toNativeSeparators(g_outDir)));
    return g_failed.isEmpty() ? 0 : 1;
}
