#pragma once

#include <QByteArray>
#include <QString>

namespace jov {

// What a file on disk looked like when the program read or wrote it: enough to tell later whether
// another program (or another copy of this one) wrote it since.
struct FileStamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedMs = 0; // last modification, milliseconds since the epoch (UTC)
    QByteArray hash;       // BLAKE2b-256 of the bytes

    bool operator==(const FileStamp &) const = default;
};

// The stamp of `path` now; exists == false when it cannot be read.
FileStamp file_stamp(const QString &path);

// True when the file at `path` is there and is not the file `seen` describes. A size or time that
// differs is enough; with both equal the bytes decide (a quick second write keeps the time). A file
// that is gone, or a `seen` of no file, is no conflict: writing loses nobody's work.
bool file_changed_since(const QString &path, const FileStamp &seen);

} // namespace jov
