#include "gui/comms/scanner_commands.h"

#include "core/memory/value_tables.h"
#include "core/prompter.h"
#include "gui/shell/command_host.h"

#include <QAction>
#include <QWidget>

#if defined(HAVE_JOV_COMMS) && __has_include("gui/comms/kloon433.h")
#include "gui/comms/kloon433.h"
#define JOV_HAVE_KLOON433 1
#endif

namespace jov {

void installScannerCommands(CommandHost &host)
{
    if (!ScannerCommands::available())
        return;
    auto *scanner = new ScannerCommands(host);
    enableCommand(host, cmd::ReadScanner, scanner, [scanner] { scanner->readFromScanner(); });
    enableCommand(host, cmd::SendScanner, scanner, [scanner] { scanner->sendToScanner(); });
}

ScannerCommands::ScannerCommands(CommandHost &host) : QObject(host.dialogParent()), m_host(host)
{
    setObjectName(QStringLiteral("scannerCommands"));
}

bool ScannerCommands::available()
{
#ifdef JOV_HAVE_KLOON433
    return true;
#else
    return false;
#endif
}

bool ScannerCommands::runWindow(bool read, Document &doc)
{
#ifdef JOV_HAVE_KLOON433
    AppContext host = m_host.context();
    AppContext ctx{doc, host.settings, host.registry, host.folders, host.prompter};
    return Kloon433::run(m_host.dialogParent(), ctx,
                         read ? Kloon433::Mode::Read : Kloon433::Mode::Send) != 0;
#else
    Q_UNUSED(read);
    Q_UNUSED(doc);
    return false;
#endif
}

void ScannerCommands::readFromScanner()
{
    TableSession &session = m_host.session();
    session.commitGrid();
    if (session.isModified()) {
        const auto answer =
            m_host.context().prompter.question(QStringLiteral("Data is not saved. Save it now?"),
                                               QStringLiteral("Not Saved"), Prompter::YesNoCancel);
        if (answer == Prompter::Cancel)
            return;
        if (answer == Prompter::Yes && !m_host.saveTables())
            return;
    }
    // A read that brings nothing back leaves the user's tables and their history as they were,
    // so unsaved edits are still asked about.
    afterWindow(true, runWindow(true, m_host.document()));
}

void ScannerCommands::sendToScanner()
{
    TableSession &session = m_host.session();
    session.commitGrid();
    // The send formats cells as its records need them; it works on a copy, so the user's tables
    // keep their own forms. Only the model the user picked in the window comes back.
    Document &doc = m_host.document();
    Document copy = doc;
    runWindow(false, copy);
    doc.subModel = copy.subModel;
    afterWindow(false, false);
}

void ScannerCommands::afterWindow(bool wasRead, bool tablesChanged)
{
    TableSession &session = m_host.session();
    if (wasRead && tablesChanged) {
        // New tables from the scanner: no undo history into the old ones, and in no file yet.
        session.replaceTables(true);
        return;
    }
    // A model picked in the window that changes values (a frequency outside the new model's
    // range) is a step of its own: the user is told, and Undo brings both back.
    const TableSession::ModelChange change = session.syncModel();
    if (change.recorded)
        m_host.context().prompter.message(
            QStringLiteral("The scanner model is now %1. To fit its frequency range, %2 and %3 "
                           "were changed.\n\nEdit > Undo %4 brings back the values and the "
                           "model.")
                .arg(submodel_name(m_host.document().subModel),
                     change.channels == 1 ? QStringLiteral("1 channel")
                                          : QStringLiteral("%1 channels").arg(change.channels),
                     change.talkgroups == 1
                         ? QStringLiteral("1 talkgroup")
                         : QStringLiteral("%1 talkgroups").arg(change.talkgroups),
                     TableSession::modelStepName(m_host.document().subModel)),
            QStringLiteral("Scanner model changed"));
}

} // namespace jov
