#pragma once

#include "core/document.h"

#include <QDateTime>
#include <QString>

namespace jov {

struct Folders;

// Copies of what went to and came from the scanner, kept as channel data files in the backup
// folder: "before-send <date>_<time>.rsm" before every send, "read <date>_<time>.rsm" for every
// read that received something.
namespace transferbackup {
inline QString beforeSend()
{
    return QStringLiteral("before-send");
}
inline QString read()
{
    return QStringLiteral("read");
}
} // namespace transferbackup

// The "\backup" subfolder of the backup folder, where the automatic backups go too.
QString backup_folder(const Folders &folders);

// "13_12_2026_04_11_26": date and time as backup file names carry them (no ":" or "/").
QString backup_stamp(const QDateTime &when);

// folder + "/" + prefix + " " + stamp + ".rsm"; when that file exists, " (2)", " (3)" ... before
// the extension, so a backup never replaces another.
QString transfer_backup_path(const QString &folder, const QString &prefix, const QDateTime &when);

// Writes `mem` as a channel data file to a new transfer backup (creating the folder). On success
// `path` names the file; on failure nothing is left behind and `error` says why.
bool write_transfer_backup(const Memory &mem, const QString &folder, const QString &prefix,
                           const QDateTime &when, QString *path, QString *error);

} // namespace jov
