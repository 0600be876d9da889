// The File menu's table commands: New, Open, Save, Save As, the recent files, the last file and
// the automatic backup.
#include "gui/files/file_commands.h"

#include "core/files/channel_file.h"
#include "core/files/transfer_backup.h"
#include "core/prompter.h"
#include "core/settings/folders.h"
#include "core/settings/settings.h"
#include "gui/files/recovery.h"
#include "gui/files/save_name.h"
#include "gui/memory/memory_grid_editor.h"
#include "gui/platform/file_dialogs.h"
#include "gui/platform/grid.h"
#include "gui/shell/command_host.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QWidget>

#include <utility>

namespace jov {

namespace {

// Asked by askSaveBeforeClearing as a Yes/No/Cancel question before the table is replaced.
const QString ClearTableQuestion =
    QStringLiteral("This will clear your table.\nIf not saved, data is lost!\nSave data?");

// Matches ".RSM" or ".rsm" anywhere in the name, not only at the end; other casings such as ".Rsm"
// give false.
bool hasRsmExtension(const QString &name)
{
    return name.contains(QLatin1String(".RSM")) || name.contains(QLatin1String(".rsm"));
}

// Index 0 to 3 maps to the actions named recent1 to recent4.
QAction *recentAction(CommandHost &host, int index)
{
    return host.action(QStringLiteral("recent%1").arg(index + 1));
}

} // namespace

// The FileCommands object is parented to the dialog parent and handed back to the caller.
FileCommands *installFileCommands(CommandHost &host)
{
    auto *files = new FileCommands(host);
    enableCommand(host, cmd::New, files, [files] { files->fileNew(); });
    enableCommand(host, cmd::Open, files, [files] { files->fileOpen(); });
    enableCommand(host, cmd::Save, files, [files] { files->save(); });
    enableCommand(host, cmd::SaveAs, files, [files] { files->saveAs(); });
    // Each recent-file action carries its own index, which openRecentFile checks and uses to read
    // the path from that action.
    for (int i = 0; i < 4; ++i)
        QObject::connect(recentAction(host, i), &QAction::triggered, files,
                         [files, i] { files->openRecentFile(i); });
    return files;
}

// The timers are only set up here; startUp starts them.
FileCommands::FileCommands(CommandHost &host) : QObject(host.dialogParent()), m_host(host)
{
    setObjectName(QStringLiteral("fileCommands"));
    // One tick a minute; backupTick counts ticks against backupdelay.
    m_backupTimer.setInterval(60000);
    connect(&m_backupTimer, &QTimer::timeout, this, &FileCommands::backupTick);
    m_loadLastTimer.setSingleShot(true);
    // Single-shot and delayed by 200 ms, so the last file is opened once and not during
    // construction.
    m_loadLastTimer.setInterval(200);
    connect(&m_loadLastTimer, &QTimer::timeout, this, &FileCommands::loadLastFile);
    m_recovery = new Recovery(host, *this);
}

// The recent list path must be set before reloadRecentMenu reads entries from it.
void FileCommands::startUp()
{
    const AppContext ctx = m_host.context();
    m_recent.setPath(ctx.folders.settingsFile(QStringLiteral("lastfiles.ini")));
    reloadRecentMenu();
    m_recovery->startUp();
    // While the recovery question is pending, m_starting makes whenStarted queue its callbacks;
    // the zero-delay timer runs finishStartUp after control returns to the event loop.
    if (m_recovery->questionPending()) {
        // Asked once the window is up; the last file and a command-line file wait for the answer.
        m_starting = true;
        QTimer::singleShot(0, this, &FileCommands::finishStartUp);
    } else if (ctx.settings.on(QStringLiteral("loadlast"))) {
        m_loadLastTimer.start();
    }
    // The backup timer starts in both branches.
    m_backupTimer.start();
}

void FileCommands::finishStartUp()
{
    // A recovered table takes the place of the last file, so the last-file timer is started only
    // when offer returns false.
    const bool recovered = m_recovery->offer();
    m_starting = false;
    if (!recovered && m_host.context().settings.on(QStringLiteral("loadlast")))
        m_loadLastTimer.start();
    // The list is taken out of the member before any callback runs, so a callback that reaches
    // whenStarted cannot change the list being walked; m_starting is already false, so such a call
    // runs at once.
    const QList<std::function<void()>> waiting = std::exchange(m_afterStart, {});
    for (const auto &then : waiting)
        then();
}

// Queued callbacks run in the order they were added.
void FileCommands::whenStarted(std::function<void()> then)
{
    if (m_starting)
        m_afterStart << std::move(then);
    else
        then();
}

// Only the one path last read or written has a stamp; any other path, or the empty path set by
// fileNew, gets a default FileStamp.
FileStamp FileCommands::stampOf(const QString &path) const
{
    return path == m_stampPath ? m_stamp : FileStamp{};
}

void FileCommands::setStamp(const QString &path, const FileStamp &stamp)
{
    m_stampPath = path;
    m_stamp = stamp;
}

void FileCommands::pauseTimers()
{
    m_backupTimer.stop();
    m_loadLastTimer.stop();
}

// Only the backup timer is restarted; a last-file load stopped by pauseTimers is not retried.
void FileCommands::resumeTimers()
{
    m_backupTimer.start();
}

QList<QAction *> FileCommands::recentFileActions() const
{
    QList<QAction *> list;
    for (int i = 0; i < 4; ++i)
        list << recentAction(m_host, i);
    return list;
}

// folders.open is used once it is set; until then the data folder is the start.
QString FileCommands::openFolder() const
{
    // No folder chosen yet: the data folder is where channel data files live.
    const Folders &folders = m_host.context().folders;
    return folders.open.isEmpty() ? folders.data : folders.open;
}

// The grid is committed first so that edits still in the grid count toward modified().
bool FileCommands::askSaveBeforeClearing()
{
    m_host.session().commitGrid();
    // An unmodified table is cleared without asking.
    if (!m_host.document().modified())
        return true;
    switch (m_host.context().prompter.question(ClearTableQuestion, QStringLiteral("Warning"),
                                               Prompter::YesNoCancel)) {
    case Prompter::Cancel:
        return false;
    case Prompter::Yes:
        // Clearing after a failed or cancelled save would lose the data the user meant to keep.
        return save();
    // No, or any answer other than Yes and Cancel, clears without saving.
    default:
        return true;
    }
}

// The order matters: the question comes first, then the grid is committed and reset, and only then
// is the document cleared and the tables redrawn.
void FileCommands::fileNew()
{
    if (!askSaveBeforeClearing())
        return;
    MemoryGridEditor *editor = m_host.gridEditor();
    // Selecting leaves the current cell, which confirms what was typed into it; replaceTables
    // below redraws every data cell.
    editor->selectAllCells();
    m_host.session().commitGrid();
    // Leaves a single selected cell at (1, 1) in place of the full selection made above.
    editor->memtabel()->selectCells(1, 1, 1, 1);
    editor->clearEasyTags();
    file_new_table(m_host.document());
    m_host.context().settings.set(QStringLiteral("cleartag"), 1);
    m_host.session().replaceTables(false);
    // With an empty stamp path, stampOf returns a default stamp for every path until a file is
    // read or saved.
    setStamp({}, {});
    m_recovery->discard();
    // File New shows the bank names as they are, without the "1: " prefix of the tabs.
    m_host.showPlainBankCaptions();
    m_host.statusPanel(2)->setText(QStringLiteral("-------------------- "));
}

void FileCommands::fileOpen()
{
    if (!askSaveBeforeClearing())
        return;
    const QString name = m_host.fileDialogs().openFileName(
        m_host.dialogParent(), QStringLiteral("Open"), openFolder(),
        QStringLiteral("JOV Radioshack Data Files (*.rsm);;All Files (*.*)"));
    // A cancelled dialog or a name without the rsm extension returns without reading.
    if (name.isEmpty() || !hasRsmExtension(name))
        return;
    readFile(name);
}

// On failure the table, the file name, the stamp and the recent list are all left unchanged.
bool FileCommands::readFile(const QString &path)
{
    Document &doc = m_host.document();
    const AppContext ctx = m_host.context();
    // Taken before the read: a write by another program in between shows as a change at Save.
    const FileStamp stamp = file_stamp(path);
    // Parse into a copy: a file that turns out not to be valid leaves the open table as it was.
    Memory image = doc.mem;
    const ReadResult result = read_channel_file(path, image);
    if (!result.ok) {
        // A missing file turns loadlast off, so later runs stop trying to open it.
        if (result.fileMissing)
            ctx.settings.set(QStringLiteral("loadlast"), 0);
        ctx.prompter.message(result.message());
        return false;
    }
    MemoryGridEditor *editor = m_host.gridEditor();
    editor->clearEasyTags();
    // The document takes the parsed image only after a full read; the stamp taken before the read
    // is stored with the path.
    doc.mem = std::move(image);
    // The recent list is updated and its menu rebuilt only after a successful read.
    m_recent.add(path);
    reloadRecentMenu();
    doc.fileName = path;
    setStamp(path, stamp);
    m_host.session().replaceTables(false);
    m_recovery->discard();
    // Easy tags are cleared before the swap and rebuilt only when option9 is on.
    if (ctx.settings.on(QStringLiteral("option9")))
        editor->rebuildEasyTags();
    return true;
}

QString FileCommands::saveAsDialog()
{
    QString name = m_host.fileDialogs().saveFileName(
        m_host.dialogParent(), QStringLiteral("Save As"), openFolder(),
        QStringLiteral("JOV radioshack data files (*.rsm)"));
    if (name.isEmpty())
        return {};
    // The name as typed is kept for the replace question; for example "bank" is completed to
    // "bank.rsm" and the question is about that file.
    const QString chosen = name;
    if (!hasRsmExtension(name))
        name += QStringLiteral(".rsm");
    // The dialog asked about the name as typed; a file under the completed name is asked about
    // here.
    if (!confirm_replace(m_host.context().prompter, chosen, name))
        return {};
    return name;
}

// Used by Save and Save As. The file name, stamp, saved state and recovery are updated only after
// write_channel_file succeeds; on failure the user sees the path and the error.
bool FileCommands::writeTo(const QString &path)
{
    Document &doc = m_host.document();
    QString error;
    if (!write_channel_file(doc.mem, path, &error)) {
        m_host.context().prompter.message(QStringLiteral("The file could not be saved:\n%1\n%2")
                                              .arg(QDir::toNativeSeparators(path), error),
                                          QStringLiteral("Save"));
        return false;
    }
    QString written = path;
    if (written.length() == 4 && written.startsWith(u'.'))
        written += QStringLiteral("radioshack");
    doc.fileName = written;
    // The stamp is taken after the write, so the next saveOver compares the file against this
    // program's own write.
    setStamp(written, file_stamp(written));
    m_host.session().markSaved();
    m_recovery->discard();
    return true;
}

// file_changed_since compares the file on disk with the stamp from the last read or write of this
// path.
bool FileCommands::saveOver(const QString &path)
{
    if (file_changed_since(path, stampOf(path))) {
        const QString text = QStringLiteral("%1 was changed by another program since you opened "
                                            "it. Overwrite it, Save As another file, or Cancel?")
                                 .arg(QDir::toNativeSeparators(path));
        switch (m_host.context().prompter.choose(
            text, QStringLiteral("Save"),
            {QStringLiteral("Overwrite"), QStringLiteral("Save As"), QStringLiteral("Cancel")})) {
        // Overwrite goes on to the ordinary write below.
        case 0:
            break;
        // Save As writes to the other file and leaves the changed file as it is; a cancelled name
        // gives false.
        case 1: {
            const QString other = saveAsDialog();
            return !other.isEmpty() && writeTo(other);
        }
        // Cancel, or any other answer, saves nothing.
        default:
            return false;
        }
    }
    return writeTo(path);
}

// A table without a name, or one whose name starts with "Untitled", goes through the Save As
// dialog.
bool FileCommands::save()
{
    m_host.session().commitGrid();
    QString name = m_host.document().fileName;
    if (name.isEmpty() || name.startsWith(QLatin1String("Untitled"))) {
        name = saveAsDialog();
        if (name.isEmpty())
            return false;
        return writeTo(name);
    }
    return saveOver(name);
}

// Unlike save, this always asks for a name and writes without the changed-on-disk check.
bool FileCommands::saveAs()
{
    m_host.session().commitGrid();
    // A cancelled dialog keeps the table's current name.
    const QString name = saveAsDialog();
    if (name.isEmpty())
        return false;
    return writeTo(name);
}

void FileCommands::reloadRecentMenu()
{
    const QStringList entries = m_recent.entries();
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        QAction *a = recentAction(m_host, i);
        const QString path = entries.value(i);
        // Empty slots and entries starting with "Not Used" are hidden.
        const bool shown = !path.isEmpty() && !path.startsWith(QLatin1String("Not Used"));
        QString caption = path;
        // A single '&' would be read as a menu shortcut marker, so it is doubled in the caption
        // only.
        caption.replace(u'&', QStringLiteral("&&"));
        a->setText(caption);
        // The data keeps the path unchanged for openRecentFile.
        a->setData(path);
        a->setVisible(shown);
        any = any || shown;
    }
    // The separator is shown only when at least one entry is visible.
    m_host.action(cmd::RecentSeparator)->setVisible(any);
}

void FileCommands::openRecentFile(int index)
{
    if (index < 0 || index >= 4)
        return;
    // The path comes from the action's data, which reloadRecentMenu set to the raw entry.
    const QString path = recentAction(m_host, index)->data().toString();
    if (!askSaveBeforeClearing())
        return;
    // A path without the rsm extension is ignored after the save question.
    if (hasRsmExtension(path))
        readFile(path);
}

// loadlast is checked again here because it may have changed since the timer was started.
void FileCommands::loadLastFile()
{
    const AppContext ctx = m_host.context();
    if (!ctx.settings.on(QStringLiteral("loadlast")))
        return;
    // An empty result means there is nothing to open.
    const QString path = read_lastfile(ctx.folders.settingsFile(QStringLiteral("lastfile.ini")));
    if (!path.isEmpty())
        readFile(path);
}

void FileCommands::backupTick()
{
    const Settings &settings = m_host.context().settings;
    // While backups are off or the trunk window is open, ticks are not counted.
    if (!settings.on(QStringLiteral("backena")) || m_host.trunkWindowOpen())
        return;
    ++m_backupMinutes;
    // With backupdelay 5, the fifth counted tick writes the backup; the counter goes back to zero
    // even when the write fails, so the next try is another 5 minutes away.
    if (m_backupMinutes >= settings.value(QStringLiteral("backupdelay"))) {
        automaticBackup();
        m_backupMinutes = 0;
    }
}

QString FileCommands::automaticBackup()
{
    m_host.session().commitGrid();
    const QString folder = backup_folder(m_host.context().folders);
    QDir().mkpath(folder);
    // Each backup gets its own name built from the current time in the backup folder, which mkpath
    // creates if needed.
    const QString path = folder + u'/' + backup_file_name(QDateTime::currentDateTime());
    // The backup is not the user's file: the modified flag and the file name stay as they are.
    // A failed backup is told once; the next ones stay quiet until a backup succeeds again.
    QString error;
    if (!write_channel_file(m_host.document().mem, path, &error)) {
        if (!m_backupFailing) {
            m_backupFailing = true;
            m_host.context().prompter.message(
                QStringLiteral("The automatic backup could not be written to %1:\n%2\n\n"
                               "Backups will be tried again without further messages.")
                    .arg(QDir::toNativeSeparators(path), error),
                QStringLiteral("Backup"));
        }
        // An empty return tells the caller that nothing was written.
        return {};
    }
    // A success re-arms the single failure message for the next failure.
    m_backupFailing = false;
    return path;
}

} // namespace jov
