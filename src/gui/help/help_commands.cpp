/*
 * Wires the four Help commands to one HelpCommands object and carries them out through the host's
 * prompter, a replaceable desktop opener and an update check that waits for its answer. The menu
 * and the start-up timer both reach checkForUpdates and share the m_updateRunning flag, so a check
 * started while another waits is dropped. Each check that runs to its end emits
 * updateCheckFinished.
 */
#include "gui/help/help_commands.h"

#include "core/prompter.h"
#include "core/settings/registry_store.h"
#include "core/version.h"
#include "gui/shell/command_host.h"
#include "webimport/update_check.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace jov {

HelpCommands *installHelp(CommandHost &host)
{
    // The constructor parents the object to the host's dialog parent, so it is not deleted here.
    auto *help = new HelpCommands(host);
    // The menu passes true, so a missing address is told; the start-up timer passes false.
    enableCommand(host, cmd::CheckUpdates, help, [help] { help->checkForUpdates(true); });
    enableCommand(host, cmd::Manual, help, [help] { help->openManual(); });
    enableCommand(host, cmd::Shortcuts, help, [help] { help->showKeyboardShortcuts(); });
    enableCommand(host, cmd::About, help, [help] { help->showAbout(); });
    return help;
}

HelpCommands::HelpCommands(CommandHost &host)
    : QObject(host.dialogParent()), m_host(host),
      m_open([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("helpCommands"));
    m_updateTimer.setSingleShot(true);
    m_updateTimer.setInterval(1000);
    // The timer path passes false, so a copy without an update address stays silent at start-up.
    connect(&m_updateTimer, &QTimer::timeout, this, [this] { checkForUpdates(false); });
}

void HelpCommands::startUp()
{
    if (m_host.context().settings.on(QStringLiteral("vstart")))
        m_updateTimer.start();
}

void HelpCommands::showKeyboardShortcuts()
{
    // The empty entries become blank lines once the list is joined with line breaks.
    const QStringList lines = {
        QStringLiteral("You can use these keyboard shortcuts,"),
        QStringLiteral("depending on which column is active:"),
        QStringLiteral("CTRL + D = shift channel down "),
        QStringLiteral("CTRL + U = shift channel up "),
        QString(),
        QStringLiteral("0 = Off "),
        QStringLiteral("F = Off "),
        QStringLiteral("1 = On "),
        QStringLiteral("N = On "),
        QString(),
        QStringLiteral("Space = toggle data"),
        QString(),
        QStringLiteral("Space = scroll list up"),
        QStringLiteral("Shift-Space = scroll list down"),
    };
    m_host.context().prompter.message(lines.join(u'\n'), QStringLiteral("Keyboard Shortcuts"));
}

void HelpCommands::showAbout()
{
    m_host.context().prompter.message(
        QStringLiteral("JOV433 for Radioshack PRO-433, PRO-528 and PRO-2051 scanners\n"
                       "Version %1\n\n"
                       "Keeps the scanner's channels, trunked systems, talkgroups and search "
                       "ranges on the PC and transfers them to and from the radio.")
            .arg(QStringLiteral(JOV_VERSION)),
        QStringLiteral("About JOV433"));
}

void HelpCommands::openManual()
{
    const AppContext ctx = m_host.context();
    // The build puts the manual beside the program, as a PDF and as a web page with the same
    // text; the web page serves where no PDF viewer is set up. When neither opens, say where they
    // are, so the user can open them by hand.
    const QString folder = ctx.folders.program + QStringLiteral("/Manual");
    const QString pdf = folder + QStringLiteral("/jov433.pdf");
    const QString html = folder + QStringLiteral("/jov433.html");
    // The PDF is tried first; the web page is tried only when the PDF is missing or its opener
    // returns false.
    for (const QString &path : {pdf, html})
        if (QFileInfo::exists(path) && m_open(QUrl::fromLocalFile(path)))
            return;
    // Picks the message: files present but nothing could show them, or no file at all.
    const bool found = QFileInfo::exists(pdf) || QFileInfo::exists(html);
    ctx.prompter.message(
        (found ? QStringLiteral("The user manual could not be opened: no program to show PDF "
                                "files or web pages could be started.\n\n")
               : QStringLiteral("The user manual was not found.\n\n")) +
            QStringLiteral("It belongs in the folder:\n") + QDir::toNativeSeparators(folder) +
            QStringLiteral("\n\nas jov433.pdf (to read with a PDF viewer) and jov433.html (to "
                           "read with a web browser)."),
        QStringLiteral("Read User Manual"));
}

void HelpCommands::checkForUpdates(bool fromMenu)
{
    // The start-up timer may fire while a check from the menu waits for its answer: that one
    // reports, the second is dropped.
    if (m_updateRunning)
        return;
    const AppContext ctx = m_host.context();
    UpdateCheckConfig config;
    config.statusAddress =
        ctx.registry.read_registry_value(QStringLiteral("updateurl"), QStringLiteral("x"));
    config.siteAddress =
        ctx.registry.read_registry_value(QStringLiteral("siteurl"), QStringLiteral("x"));
    config.version = QStringLiteral(JOV_VERSION);
    QtHttpTransport http(config.timeoutMs, config.maxReplyBytes);
    // The flag covers the whole wait and is cleared before any outcome is shown, so a message box
    // left open does not block a later check.
    m_updateRunning = true;
    const UpdateCheckResult result = check_for_update(http, config);
    m_updateRunning = false;
    switch (result.outcome) {
    case UpdateCheckResult::NotSetUp:
        // Only here does the menu path differ from the start-up path.
        if (fromMenu)
            ctx.prompter.message(QStringLiteral("Checking for updates is not set up in this copy."),
                                 QStringLiteral("Check for updates"));
        break;
    // Up-to-date and new-version answers are shown on both paths, also when the check came from
    // the start-up timer.
    case UpdateCheckResult::UpToDate:
        ctx.prompter.message(QStringLiteral("You are running the latest release."));
        break;
    case UpdateCheckResult::NewVersion:
        ctx.prompter.message(
            QStringLiteral("A new version is now available!\n"
                           "You can download the latest version of JOV433 from:\n") +
            result.downloadSite);
        break;
    // Neither path shows anything for these two outcomes.
    case UpdateCheckResult::NoVersion:
    case UpdateCheckResult::Failed: // an unreachable server is silent
        break;
    }
    // Emitted for every outcome, but not when the check was dropped at the top.
    emit updateCheckFinished();
}

} // namespace jov
