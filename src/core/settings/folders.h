#pragma once

#include <QString>

namespace jov {

// The program's folders, resolved once at start-up and created when missing.
struct Folders
{
    QString documents;   // the user's documents folder
    QString data;        // documents + "/My Scanner Data Files/JOV433"
    QString appData;     // the user's roaming application-data folder
    QString settings;    // appData + "/Vemar/JOV433/settings"
    QString temp;        // appData + "/Vemar/JOV433/temp"
    QString program;     // folder of the program file
    QString backupRoot;  // registry backdir, or the settings folder
    QString open;        // registry opendir: where Open and Save As start; empty: data

    // Resolve from the platform (QStandardPaths) and create the folders; failures are ignored.
    static Folders resolve();
    // The user's roaming application-data folder: %APPDATA% on Windows, the per-user data folder
    // elsewhere (~/.local/share, ~/Library/Application Support); the home folder as a last resort.
    static QString appDataRoot();
    // The same layout under explicit roots (tests).
    static Folders under(const QString &documentsRoot, const QString &appDataRoot);
    void create() const;

    QString settingsFile(const QString &name) const { return settings + u'/' + name; }
};

} // namespace jov
