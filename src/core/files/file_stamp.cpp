/*
 * Records a file's size, modification time and BLAKE2b-256 hash, and compares a fresh stamp with a
 * stored one to notice outside writes.
 */
#include "core/files/file_stamp.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace jov {

FileStamp file_stamp(const QString &path)
{
    FileStamp stamp;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stamp;
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    // A read failure while hashing returns the default stamp, so the file counts as not existing.
    if (!hash.addData(&file))
        return stamp;
    const QFileInfo info(path);
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    stamp.hash = hash.result();
    return stamp;
}

bool file_changed_since(const QString &path, const FileStamp &seen)
{
    if (!seen.exists)
        return false;
    const FileStamp now = file_stamp(path);
    return now.exists && now != seen;
}

} // namespace jov
