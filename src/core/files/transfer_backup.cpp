/*
 * Builds and writes timestamped channel data backups. backup_stamp formats the time,
 * transfer_backup_path joins folder, prefix and stamp and adds a counter until the name is free,
 * and write_transfer_backup checks and creates the folder, then hands the memory and that path to
 * write_channel_file.
 */
#include "core/files/transfer_backup.h"

#include "core/files/channel_file.h"
#include "core/settings/folders.h"

#include <QDir>
#include <QFileInfo>

namespace jov {

QString backup_folder(const Folders &folders)
{
    return folders.backupRoot + QStringLiteral("/backup");
}

QString backup_stamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd_MM_yyyy_HH_mm_ss"));
}

QString transfer_backup_path(const QString &folder, const QString &prefix, const QDateTime &when)
{
    const QString base = folder + u'/' + prefix + u' ' + backup_stamp(when);
    QString path = base + QStringLiteral(".rsm");
    // The counter starts at 2: when "read <stamp>.rsm" exists the next tries are "read <stamp>
    // (2).rsm", then " (3)", until a name is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral(" (%1).rsm").arg(n);
    return path;
}

bool write_transfer_backup(const Memory &mem, const QString &folder, const QString &prefix,
                           const QDateTime &when, QString *path, QString *error)
{
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("no backup folder is set");
        return false;
    }
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("the folder %1 cannot be created").arg(folder);
        return false;
    }
    const QString target = transfer_backup_path(folder, prefix, when);
    // `path` is filled before the write, so it holds the chosen name whether or not
    // write_channel_file succeeds.
    if (path)
        *path = target;
    return write_channel_file(mem, target, error);
}

} // namespace jov
