#pragma once

#include <QByteArray>
#include <QString>

namespace jov {

// Writes `bytes` as the whole new content of `path`, safely: the old file stays as it was unless
// every byte reached the disk. On failure `error` gets the system's reason ("No space left on
// device", "Permission denied", ...).
bool save_file(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace jov
