// JOV433: keeps a PRO-433 family scanner's programming on the PC.
#include "gui/platform/file_dialogs.h"
#include "gui/platform/icons.h"
#include "gui/platform/message_prompter.h"
#include "core/settings/folders.h"
#include "core/settings/registry_store.h"
#include "gui/shell/main_window.h"
#include "gui/shell/splash.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vemar"));
    QApplication::setApplicationName(QStringLiteral("JOV433"));
    QApplication::setApplicationVersion(jov::MainWindow::versionText());
    QApplication::setWindowIcon(jov::toolbarIcon(QStringLiteral("app")));

    jov::RegistryStore registry;
    jov::MessageBoxPrompter prompter;
    jov::QtFileDialogs dialogs;
    jov::MainWindow window(jov::Folders::resolve(), registry, prompter, dialogs);
    prompter.setParent(&window);
    window.startUp();
    window.show();
    jov::Splash::showOver(&window);
    return app.exec();
}
