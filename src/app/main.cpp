// JOV433: keeps a PRO-433 family scanner's programming on the PC.
#include "core/settings/folders.h"
#include "core/settings/registry_store.h"
#include "gui/files/file_commands.h"
#include "gui/platform/file_dialogs.h"
#include "gui/platform/icons.h"
#include "gui/platform/message_prompter.h"
#include "gui/shell/command_line.h"
#include "gui/shell/main_window.h"
#include "gui/shell/splash.h"

#include <QApplication>
#include <QTimer>

namespace {

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Vemar"));
    QCoreApplication::setApplicationName(QStringLiteral("JOV433"));
    QCoreApplication::setApplicationVersion(jov::MainWindow::versionText());
}

} // namespace

int main(int argc, char *argv[])
{
    // --help and --version answer without a display (a terminal over SSH, a package check).
    if (jov::asksForHelpOrVersion(argc, argv)) {
        QCoreApplication core(argc, argv);
        nameApplication();
        jov::parseCommandLine(QCoreApplication::arguments());
        return 0;
    }
    QApplication app(argc, argv);
    nameApplication();
    const jov::CommandLine commandLine = jov::parseCommandLine(QApplication::arguments());
    QApplication::setWindowIcon(jov::toolbarIcon(QStringLiteral("app")));
    QGuiApplication::setDesktopFileName(QStringLiteral("jov433"));

    jov::RegistryStore registry;
    jov::MessageBoxPrompter prompter;
    jov::QtFileDialogs dialogs;
    jov::MainWindow window(jov::Folders::resolve(), registry, prompter, dialogs);
    prompter.setParent(&window);
    window.startUp();
    window.show();
    jov::Splash::showOver(&window);
    // A file named on the command line waits for the question about unsaved work left from a
    // run that did not end normally.
    if (!commandLine.file.isEmpty())
        QTimer::singleShot(0, &window, [&] {
            window.files().whenStarted([&] { jov::openStartFile(window, commandLine.file); });
        });
    return app.exec();
}
