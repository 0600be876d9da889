/*
 * Builds the program's folder layout from a documents root and an application-data root, then
 * creates the data, settings and temp folders. resolve asks the platform for both roots, falling
 * back to the home folder when either comes back empty, and passes them to under; under can also
 * be called directly with other roots, in which case nothing is created.
 */
#include "core/settings/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace jov {

Folders Folders::under(const QString &documentsRoot, const QString &appDataRoot)
{
    Folders f;
    f.documents = QDir::cleanPath(documentsRoot);
    f.data = f.documents + QStringLiteral("/My Scanner Data Files/JOV433");
    f.appData = QDir::cleanPath(appDataRoot);
    f.settings = f.appData + QStringLiteral("/Vemar/JOV433/settings");
    f.temp = f.appData + QStringLiteral("/Vemar/JOV433/temp");
    // Without a QCoreApplication instance applicationDirPath cannot be asked, so the current
    // folder is used as the program folder.
    f.program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    f.backupRoot = f.settings;
    return f;
}

QString Folders::appDataRoot()
{
#ifdef Q_OS_WIN
    QString app = qEnvironmentVariable("APPDATA");
#else
    QString app = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    return app.isEmpty() ? QDir::homePath() : app;
}

Folders Folders::resolve()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    Folders f = under(docs, appDataRoot());
    f.create();
    return f;
}

// mkpath also creates missing parent folders, and its result is not checked.
void Folders::create() const
{
    QDir().mkpath(data);
    QDir().mkpath(settings);
    QDir().mkpath(temp);
}

} // namespace jov
