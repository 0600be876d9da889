// JOV433: keeps a PRO-433 family scanner's programming on the PC.
#include "platform/file_dialogs.h"
#include "platform/icons.h"
#include "platform/message_prompter.h"
#include "settings/folders.h"
#include "settings/registry_store.h"
#include "shell/main_window.h"
#include "shell/splash.h"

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
