#pragma once

// What the window benchmarks share: a main window over temporary folders and settings, a watch
// for a widget's next paint, and the start of a benchmark program that draws offscreen.

#include "core/prompter.h"
#include "core/settings/folders.h"
#include "core/settings/registry_store.h"
#include "gui/platform/file_dialogs.h"
#include "gui/shell/main_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace jovbench {

// Notes that a widget has been painted.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Folders, settings and answers of a main window, all in a temporary folder.
struct WindowEnv
{
    QTemporaryDir dir;
    jov::Folders folders = jov::Folders::under(dir.path() + QStringLiteral("/docs"),
                                               dir.path() + QStringLiteral("/appdata"));
    jov::RegistryStore registry =
        jov::RegistryStore::onFile(dir.path() + QStringLiteral("/registry.ini"));
    jov::ScriptedPrompter prompter;
    jov::ScriptedFileDialogs dialogs;

    // A main window that has run its start-up, not yet shown.
    std::unique_ptr<jov::MainWindow> startWindow()
    {
        auto w = std::make_unique<jov::MainWindow>(folders, registry, prompter, dialogs);
        w->startUp();
        return w;
    }
};

// Before the application is made: draw offscreen (unless a platform is asked for) and keep the
// standard folders away from the user's.
inline void prepareWindowBenchmarks()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
}

inline int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace jovbench
