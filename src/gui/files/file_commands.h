#pragma once

#include "core/files/file_stamp.h"
#include "core/settings/state_files.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QAction;

namespace jov {

class CommandHost;
class Recovery;

// The File menu's table commands: New, Open, Save, Save As, the four recent files, the file of
// the last run and the automatic backup. Lives as long as the main window.
class FileCommands : public QObject
{
    Q_OBJECT
public:
    explicit FileCommands(CommandHost &host);

    // The start-up part: the recent-file list from lastfiles.ini, the backup timer, the question
    // about work left from a run that did not end normally and, with the setting loadlast (and
    // nothing recovered), the timer that opens the file of the last run.
    void startUp();
    // Runs `then` once the start-up question about left-over work is answered (at once when there
    // is none): a file named on the command line waits for it.
    void whenStarted(std::function<void()> then);
    // While the program asks whether to close: no backup and no late load of the last file.
    void pauseTimers();
    // The user cancelled the close.
    void resumeTimers();

    void fileNew();
    void fileOpen();
    // true when the file was written; false when it failed (the user was told) or was cancelled.
    bool save();
    bool saveAs();
    // The reader: parses into a copy and replaces the open table only when the whole file was read.
    bool readFile(const QString &path);
    void openRecentFile(int index);
    void loadLastFile();
    // Asks "Save data?" before the table is cleared; false: the user cancelled or the save failed.
    bool askSaveBeforeClearing();

    // One automatic backup now (the timer calls backupTick every minute, a backup is written every
    // backupdelay minutes); returns the path written, or an empty text. The first failure after a
    // success (or since start-up) is told to the user, the failures after it are not.
    QString automaticBackup();
    void backupTick();
    QTimer &backupTimer() { return m_backupTimer; }
    QTimer &loadLastTimer() { return m_loadLastTimer; }
    QList<QAction *> recentFileActions() const;
    Recovery &recovery() const { return *m_recovery; }

    // The file `path` as the tables last read or wrote it (no file when they did not).
    FileStamp stampOf(const QString &path) const;
    void setStamp(const QString &path, const FileStamp &stamp);

private:
    void finishStartUp();
    // Save to the table's own file: when another program wrote it since it was read or saved,
    // asks whether to overwrite it, save under another name or cancel.
    bool saveOver(const QString &path);
    QString openFolder() const;
    QString saveAsDialog();
    bool writeTo(const QString &path);
    void reloadRecentMenu();

    CommandHost &m_host;
    RecentFiles m_recent;
    QTimer m_backupTimer;
    QTimer m_loadLastTimer;
    int m_backupMinutes = 0;
    bool m_backupFailing = false; // the last backup failed and the user was told
    Recovery *m_recovery = nullptr;
    bool m_starting = false; // the start-up question is still to be answered
    QList<std::function<void()>> m_afterStart;
    QString m_stampPath;
    FileStamp m_stamp;
};

// Connects the File menu's New, Open, Save, Save As and recent-file items. The main window keeps
// what it returns for its start-up and shutdown.
FileCommands *installFileCommands(CommandHost &host);

} // namespace jov
