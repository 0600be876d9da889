// The recovery journal of the open tables and the question after a run that did not end normally.
#include "gui/files/recovery.h"

#include "core/files/transfer_backup.h"
#include "core/prompter.h"
#include "core/settings/folders.h"
#include "core/settings/settings.h"
#include "gui/files/file_commands.h"
#include "gui/memory/memory_grid_editor.h"
#include "gui/shell/command_host.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QStatusBar>

namespace jov {

Recovery::Recovery(CommandHost &host, FileCommands &files)
    : QObject(&files), m_host(host), m_files(files)
{
    setObjectName(QStringLiteral("recovery"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(DelayMs);
    connect(&m_timer, &QTimer::timeout, this, &Recovery::writeNow);
    watchChanges();
}

Recovery::~Recovery()
{
    // Only files here: the window this belonged to is already gone.
    m_slot.release();
}

// The one place that hears of table changes: every step, undo, redo, new tables and save.
void Recovery::watchChanges()
{
    connect(&m_host.session(), &TableSession::changed, this, &Recovery::tableChanged);
}

void Recovery::startUp()
{
    const QString folder = m_host.context().folders.settings;
    m_left = left_journals(folder);
    QString error;
    if (!m_slot.claim(folder, &error))
        reportFailure(error);
}

void Recovery::tableChanged()
{
    m_written = false;
    m_failed = false;
    m_timer.start();
}

void Recovery::discard()
{
    m_timer.stop();
    m_recovered = false;
    m_written = false;
    m_failed = false;
    m_slot.remove();
}

bool Recovery::writeNow()
{
    m_timer.stop();
    const Document &doc = m_host.document();
    // The modified flag leaves out steps that touch the Dummy bank alone: it is never saved,
    // so it is not journalled either.
    if (!doc.modified()) {
        m_written = false;
        return m_slot.remove();
    }
    QString error;
    if (!m_slot.claimed() && !m_slot.claim(m_host.context().folders.settings, &error)) {
        m_failed = true;
        reportFailure(error);
        return false;
    }
    JournalContents c;
    c.mem = doc.mem;
    c.subModel = doc.subModel;
    c.fileName = doc.fileName;
    c.unsaved = true;
    c.written = QDateTime::currentDateTime();
    c.original = m_files.stampOf(doc.fileName);
    if (!m_slot.write(c, &error)) {
        m_failed = true;
        reportFailure(error);
        return false;
    }
    m_written = true;
    return true;
}

void Recovery::reportFailure(const QString &error)
{
    // Said once per run, in the status bar: typing goes on, and a message box every two seconds
    // on a full disk would stop it.
    if (m_failureTold)
        return;
    m_failureTold = true;
    const QString text =
        QStringLiteral("Unsaved changes cannot be kept for recovery in %1: %2")
            .arg(QDir::toNativeSeparators(m_host.context().folders.settings), error);
    if (auto *window = qobject_cast<QMainWindow *>(m_host.dialogParent()))
        window->statusBar()->showMessage(text, 30000);
    else if (QLabel *panel = m_host.statusPanel(1))
        panel->setText(text);
}

bool Recovery::offer()
{
    std::vector<LeftJournal> left = std::move(m_left);
    m_left.clear();
    for (const LeftJournal &journal : left)
        if (takeLeftJournal(journal))
            return true;
    return false;
}

bool Recovery::takeLeftJournal(const LeftJournal &left)
{
    const AppContext ctx = m_host.context();
    const QString backups = backup_folder(ctx.folders);
    JournalContents c;
    QString error;
    if (!read_journal(left.path, &c, &error)) {
        QString aside, moveError;
        const bool moved = set_journal_aside(left.path, backups, left.time, &aside, &moveError);
        ctx.prompter.message(
            QStringLiteral("The recovery file %1 cannot be used: %2.\n\n%3")
                .arg(QDir::toNativeSeparators(left.path), error,
                     moved
                         ? QStringLiteral("It was kept as %1.").arg(QDir::toNativeSeparators(aside))
                         : QStringLiteral("It could not be moved to %1: %2")
                               .arg(QDir::toNativeSeparators(backups), moveError)),
            QStringLiteral("Recovery"));
        return false;
    }
    const QString when = QLocale::system().toString(c.written, QLocale::ShortFormat);
    const QString question =
        QStringLiteral("JOV433 did not close normally. Recover the unsaved changes to \"%1\" from "
                       "%2?")
            .arg(QDir::toNativeSeparators(c.fileName), when);
    if (ctx.prompter.question(question, QStringLiteral("Recovery"), Prompter::YesNo) !=
        Prompter::Yes) {
        QString moveError;
        if (!set_journal_aside(left.path, backups, c.written, nullptr, &moveError))
            ctx.prompter.message(QStringLiteral("The recovery file %1 could not be moved to %2: %3")
                                     .arg(QDir::toNativeSeparators(left.path),
                                          QDir::toNativeSeparators(backups), moveError),
                                 QStringLiteral("Recovery"));
        return false;
    }

    // The recovered tables replace the empty start-up table; the Dummy bank stays as it is.
    Document &doc = m_host.document();
    for (int b = 0; b < RealBankCount; ++b)
        doc.mem.banks[size_t(b)] = c.mem.banks[size_t(b)];
    doc.mem.searchRanges = c.mem.searchRanges;
    doc.subModel = qBound(0, c.subModel, 2);
    doc.fileName = c.fileName.isEmpty() ? QStringLiteral("Untitled") : c.fileName;
    m_files.setStamp(doc.fileName, c.original);
    MemoryGridEditor *editor = m_host.gridEditor();
    editor->clearEasyTags();
    m_host.session().replaceTables(true);
    if (ctx.settings.on(QStringLiteral("option9")))
        editor->rebuildEasyTags();
    m_recovered = true;
    // This run's journal holds the work before the old one goes; when it cannot be written the
    // old one stays to be offered again.
    if (writeNow())
        QFile::remove(left.path);
    return true;
}

} // namespace jov
