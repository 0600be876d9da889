#include "gui/comms/scanner_commands.h"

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
    enableCommand(host, QStringLiteral("readScanner"), scanner,
                  [scanner] { scanner->readFromScanner(); });
    enableCommand(host, QStringLiteral("sendScanner"), scanner,
                  [scanner] { scanner->sendToScanner(); });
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

bool ScannerCommands::runWindow(bool read)
{
#ifdef JOV_HAVE_KLOON433
    AppContext ctx = m_host.context();
    return Kloon433::run(m_host.dialogParent(), ctx,
                         read ? Kloon433::Mode::Read : Kloon433::Mode::Send) != 0;
#else
    Q_UNUSED(read);
    return false;
#endif
}

void ScannerCommands::readFromScanner()
{
    Document &doc = m_host.document();
    m_host.commit_bank();
    if (doc.modified) {
        const auto answer =
            m_host.context().prompter.question(QStringLiteral("Data is not saved. Save it now?"),
                                               QStringLiteral("Not Saved"), Prompter::YesNoCancel);
        if (answer == Prompter::Cancel)
            return;
        if (answer == Prompter::Yes && !m_host.saveTables())
            return;
    }
    // The grid is committed above (and again by a save): the table is what the user sees.
    // The flag is cleared while the scanner window reads; a read that brings nothing back leaves
    // the user's table as it was, and with it the flag, so unsaved edits are still asked about.
    const bool wasModified = doc.modified;
    doc.modified = false;
    const bool tablesChanged = runWindow(true);
    if (!tablesChanged)
        doc.modified = wasModified;
    afterWindow(true, tablesChanged);
}

void ScannerCommands::sendToScanner()
{
    m_host.commit_bank();
    afterWindow(false, runWindow(false));
}

void ScannerCommands::afterWindow(bool wasRead, bool tablesChanged)
{
    if (wasRead && tablesChanged) {
        // A new table from the scanner: no undo history into the old one, and not saved yet.
        m_host.tablesReplaced(true);
    } else {
        // A send leaves cells in the forms its records carry; they read as the same values and
        // are no edit of the user's.
        m_host.acceptTableForms();
    }
}

} // namespace jov
