// The file commands of the main window: New, Open, Save, Save As, the recent files, the last file
// and the automatic backup.
#include "gui/shell/main_window.h"

#include "core/files/channel_file.h"
#include "core/files/transfer_backup.h"
#include "core/prompter.h"
#include "gui/memory/memory_grid_editor.h"
#include "gui/platform/file_dialogs.h"
#include "gui/platform/grid.h"
#include "gui/shell/bank_tab_strip.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QUndoStack>

namespace jov {

namespace {

// The question asked before the table is replaced; askSaveBeforeClearing acts on its Yes, No or
// Cancel answer.
const QString ClearTableQuestion =
    QStringLiteral("This will clear your table.\nIf not saved, data is lost!\nSave data?");

// The extension may appear anywhere in the name, and only in these two spellings: "x.rsm" and
// "x.rsm.bak" pass, while "x.Rsm" is refused.
bool hasRsmExtension(const QString &name)
{
    return name.contains(QLatin1String(".RSM")) || name.contains(QLatin1String(".rsm"));
}

} // namespace

QString MainWindow::openFolder() const
{
    // No folder chosen yet: the data folder is where channel data files live.
    return m_openDir.isEmpty() ? m_folders.data : m_openDir;
}

// Returns true when the caller may go on and replace the table: nothing was modified, the user
// answered No, or the user answered Yes and the save succeeded. Returns false on Cancel or when
// the save fails. commit_bank runs before m_doc.modified is read, so the check sees whatever
// commit_bank changes.
bool MainWindow::askSaveBeforeClearing()
{
    commit_bank();
    if (!m_doc.modified)
        return true;
    switch (
        m_prompter.question(ClearTableQuestion, QStringLiteral("Warning"), Prompter::YesNoCancel)) {
    case Prompter::Cancel:
        return false;
    case Prompter::Yes:
        // Clearing after a failed or cancelled save would lose the data the user meant to keep.
        return save();
    // No, and any other answer, goes on without saving.
    default:
        return true;
    }
}

void MainWindow::fileNew()
{
    if (!askSaveBeforeClearing())
        return;
    // The sequence is: select every cell, commit_bank, blank the selection, then put the cursor
    // back on the first cell. file_new_table then replaces the document itself.
    Grid *grid = memtabel();
    m_editor->selectAllCells();
    commit_bank();
    m_editor->blankSelection();
    grid->setSelection(1, 1, 1, 1);
    m_editor->clearEasyTags();
    file_new_table(m_doc);
    updateTitle();
    m_settings.set(QStringLiteral("cleartag"), 1);
    // Tab captions and the view-bank menu texts are taken from the new table's bank names, so
    // neither keeps the old file's names.
    for (int b = 0; b < BankCount; ++b) {
        m_tabs->setTabText(b, m_doc.bank(b).name);
        m_viewBankActions[b]->setText(m_doc.bank(b).name);
    }
    resetUndoBaseline();
    vultabel2();
    statusPanel(2)->setText(QStringLiteral("-------------------- "));
}

void MainWindow::fileOpen()
{
    if (!askSaveBeforeClearing())
        return;
    const QString name = m_dialogs.openFileName(
        this, QStringLiteral("Open"), openFolder(),
        QStringLiteral("JOV Radioshack Data Files (*.rsm);;All Files (*.*)"));
    // A cancelled dialog gives an empty name. A name without the extension is dropped silently,
    // with no message.
    if (name.isEmpty() || !hasRsmExtension(name))
        return;
    readFile(name);
}

// Returns true only when the file was parsed and installed. On failure it shows the reader's
// message. When the file is missing, it also turns "loadlast" off, so loadLastFile does not try
// that file again at the next start.
bool MainWindow::readFile(const QString &path)
{
    // Parse into a copy: a file that turns out not to be valid leaves the open table as it was.
    Memory image = m_doc.mem;
    const ReadResult result = read_channel_file(path, image);
    if (!result.ok) {
        if (result.fileMissing)
            m_settings.set(QStringLiteral("loadlast"), 0);
        m_prompter.message(result.message());
        return false;
    }
    // After a good read: easy tags are cleared, the memory is swapped in, the undo baseline is
    // reset, the file goes into the recent list and menu, and the view is redrawn. The easy tags
    // are rebuilt only when "option9" is on.
    m_editor->clearEasyTags();
    m_doc.mem = std::move(image);
    resetUndoBaseline();
    m_recent.add(path);
    reloadRecentMenu();
    m_doc.fileName = path;
    updateTitle();
    updateBankCaptions();
    vultabel2();
    if (m_settings.on(QStringLiteral("option9")))
        m_editor->rebuildEasyTags();
    return true;
}

// Returns an empty string when cancelled. A name lacking the extension gets ".rsm" appended, so
// "scan" becomes "scan.rsm".
QString MainWindow::saveAsDialog()
{
    QString name = m_dialogs.saveFileName(this, QStringLiteral("Save As"), openFolder(),
                                          QStringLiteral("JOV radioshack data files (*.rsm)"));
    if (name.isEmpty())
        return {};
    if (!hasRsmExtension(name))
        name += QStringLiteral(".rsm");
    return name;
}

// On failure it reports the native-style path and the writer's error, and leaves the file name and
// modified state as they were. On success it records the name, drops the unsaved baseline and
// marks the undo stack clean before updateModified reads it.
bool MainWindow::writeTo(const QString &path)
{
    QString error;
    if (!write_channel_file(m_doc.mem, path, &error)) {
        m_prompter.message(QStringLiteral("The file could not be saved:\n%1\n%2")
                               .arg(QDir::toNativeSeparators(path), error),
                           QStringLiteral("Save"));
        return false;
    }
    QString written = path;
    // A path of exactly four characters starting with a dot, such as ".rsm", is recorded with a
    // fixed word appended. The file on disk keeps the four-character name.
    if (written.length() == 4 && written.startsWith(u'.'))
        written += QStringLiteral("radioshack");
    m_doc.fileName = written;
    m_unsavedBaseline = false;
    m_undo->setClean();
    updateModified();
    updateTitle();
    return true;
}

// A table that has no name, or whose name starts with "Untitled", goes through the Save As dialog
// first. Returns false when that dialog is cancelled or the write fails, and askSaveBeforeClearing
// depends on that result.
bool MainWindow::save()
{
    commit_bank();
    vultabel2();
    QString name = m_doc.fileName;
    if (name.isEmpty() || name.startsWith(QLatin1String("Untitled"))) {
        name = saveAsDialog();
        if (name.isEmpty())
            return false;
    }
    return writeTo(name);
}

bool MainWindow::saveAs()
{
    commit_bank();
    vultabel2();
    // A cancelled dialog keeps the table's current name.
    const QString name = saveAsDialog();
    if (name.isEmpty())
        return false;
    return writeTo(name);
}

// Fills the four fixed menu actions from the recent list in order. QStringList::value gives an
// empty string past the list's end, so missing entries are hidden, as are "Not Used" placeholders.
// The full path is kept in the action's data for openRecentFile. The separator shows only when at
// least one entry is visible.
void MainWindow::reloadRecentMenu()
{
    const QStringList entries = m_recent.entries();
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        QAction *a = m_recentActions[size_t(i)];
        const QString path = entries.value(i);
        const bool shown = !path.isEmpty() && !path.startsWith(QLatin1String("Not Used"));
        QString caption = path;
        // A single "&" in a menu text would become a shortcut mnemonic. Doubling it shows the path
        // literally.
        caption.replace(u'&', QStringLiteral("&&"));
        a->setText(caption);
        a->setData(path);
        a->setVisible(shown);
        any = any || shown;
    }
    m_recentSeparator->setVisible(any);
}

// Indexes outside 0 to 3 are ignored. A recent path without the extension is not opened after the
// save question.
void MainWindow::openRecentFile(int index)
{
    if (index < 0 || index >= 4)
        return;
    const QString path = m_recentActions[size_t(index)]->data().toString();
    if (!askSaveBeforeClearing())
        return;
    if (hasRsmExtension(path))
        readFile(path);
}

// Runs only while "loadlast" is on, and reads the path from lastfile.ini in the settings folder.
// An empty path does nothing. A missing file switches "loadlast" off through readFile.
void MainWindow::loadLastFile()
{
    if (!m_settings.on(QStringLiteral("loadlast")))
        return;
    const QString path = read_lastfile(m_folders.settingsFile(QStringLiteral("lastfile.ini")));
    if (!path.isEmpty())
        readFile(path);
}

// backupTick counts each timer tick as one unit of m_backupMinutes. For example, an interval of
// 60000 ms with "backupdelay" at 5 writes a backup every fifth minute.
void MainWindow::setBackupTickInterval(int ms)
{
    m_backupTimer.setInterval(ms);
}

void MainWindow::backupTick()
{
    // Ticks while backups are disabled, or while the trunk window is open, are not counted at all.
    // They do not restart the count either.
    if (!m_settings.on(QStringLiteral("backena")) || m_trunkWindowOpen)
        return;
    ++m_backupMinutes;
    if (m_backupMinutes >= m_settings.value(QStringLiteral("backupdelay"))) {
        automaticBackup();
        m_backupMinutes = 0;
    }
}

// Returns the path written, or an empty string when the write fails. store_bank runs first, so the
// backup holds the shown bank's state. The folder is created when absent, and each backup gets a
// file name derived from the current date and time.
QString MainWindow::automaticBackup()
{
    store_bank();
    const QString folder = backup_folder(m_folders);
    QDir().mkpath(folder);
    const QString path = folder + u'/' + backup_file_name(QDateTime::currentDateTime());
    // The backup is not the user's file: the modified flag and the file name stay as they are,
    // and a failed backup is not reported.
    if (!write_channel_file(m_doc.mem, path))
        return {};
    return path;
}

} // namespace jov
