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

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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

inline void initGuiTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}
