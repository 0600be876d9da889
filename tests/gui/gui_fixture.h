#pragma once

// A main window on its own temporary folders, registry file, scripted answers and scripted file
// dialogs: nothing of the real user's settings is read or written.

#include "core/prompter.h"
#include "core/settings/folders.h"
#include "core/settings/registry_store.h"
#include "gui/comms/scanner_commands.h"
#include "gui/files/file_commands.h"
#include "gui/help/help_commands.h"
#include "gui/memory/memory_grid_editor.h"
#include "gui/platform/file_dialogs.h"
#include "gui/platform/grid.h"
#include "gui/shell/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

struct GuiFixture
{
    QTemporaryDir dir;
    jov::Folders folders;
    jov::RegistryStore registry;
    jov::ScriptedPrompter prompter;
    jov::ScriptedFileDialogs dialogs;
    std::unique_ptr<jov::MainWindow> window;

    GuiFixture()
        : folders(jov::Folders::under(dir.path() + QStringLiteral("/docs"),
                                      dir.path() + QStringLiteral("/appdata"))),
          registry(jov::RegistryStore::onFile(dir.path() + QStringLiteral("/registry.ini")))
    {
    }

    QString path(const QString &name) const { return dir.path() + u'/' + name; }
    QString settingsFile(const QString &name) const { return folders.settingsFile(name); }

    jov::MainWindow &start()
    {
        window = std::make_unique<jov::MainWindow>(folders, registry, prompter, dialogs);
        window->startUp();
        window->show();
        window->activateWindow();
        [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(window.get());
        return *window;
    }

    jov::Grid *grid() const { return window->memtabel(); }
    jov::MemoryGridEditor *editor() const { return window->gridEditor(); }
    jov::Document &doc() const { return window->document(); }

    int column(int field) const { return editor()->columnOfField(field); }

    QPoint cellCenter(int row, int col) const
    {
        jov::Grid *g = grid();
        const QModelIndex idx = g->model()->index(row - 1, col - 1);
        g->scrollTo(idx);
        return g->visualRect(idx).center();
    }

    void click(int row, int col, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, mods, cellCenter(row, col));
    }

    void type(const QString &keys) const { QTest::keyClicks(grid(), keys); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        QTest::keyClick(grid(), Qt::Key(k), mods);
    }

    // Types a frequency into a row of the shown bank and confirms it.
    void enterFreq(int row, const QString &freq) const
    {
        click(row, column(jov::FieldFreq));
        type(freq);
        key(Qt::Key_Return);
    }

    void enterTag(int row, const QString &tag) const
    {
        click(row, column(jov::FieldTag));
        type(tag);
        key(Qt::Key_Return);
    }
};

// Whole-file helpers for the settings and data files the tests look at.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs `open` and hands `visit` each window it opens: a modal window once, then it is rejected or
// closed so that `open` returns; a window left open beside the main window, then it is closed.
inline void visitOpenedWindows(const std::function<void()> &open,
                               const std::function<void(QWidget *)> &visit)
{
    QList<QPointer<QWidget>> before;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before << w;
    QList<QPointer<QWidget>> seen;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (!seen.contains(modal)) {
            seen << modal;
            visit(modal);
        }
        if (auto *d = qobject_cast<QDialog *>(modal))
            d->reject();
        else
            modal->close();
    });
    watcher.start();
    open();
    watcher.stop();
    QCoreApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || before.contains(w) || qobject_cast<QMenu *>(w))
            continue;
        visit(w);
        w->close();
    }
}

inline void initGuiTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Runs `drive` on the modal window of type Dialog once it is up; the command that opens it runs
// meanwhile; with a `name`, only a window of that object name. A window that never appears is
// given up on after two seconds, so the test fails on its checks instead of hanging.
template <typename Dialog>
void whenModal(std::function<void(Dialog *)> drive, const char *name = nullptr)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, drive, name] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *d = qobject_cast<Dialog *>(modal);
        if (d && name && d->objectName() != QLatin1String(name))
            d = nullptr;
        if (!d) {
            if (++*tries < 200)
                return;
            timer->deleteLater();
            if (modal)
                modal->close();
            return;
        }
        timer->stop();
        timer->deleteLater();
        drive(d);
        // A failed check leaves the window open: close it so the test ends.
        if (d->isVisible())
            d->reject();
    });
    timer->start(10);
}

template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning("no child %s", name);
    return c;
}
