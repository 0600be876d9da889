#pragma once

#include <QByteArray>
#include <QString>

namespace jov {

// Replaces `path` with `bytes` through QSaveFile. The file is written unbuffered and every byte
// is counted before the commit: a buffered QSaveFile commits a file that a full disk cut short,
// which would replace a good file with the truncated one. On failure the previous file is left as
// it was, `errorNumber` gets the QFileDevice error code and `errorText` says what went wrong.
bool write_file_safely(const QString &path, const QByteArray &bytes, int *errorNumber,
                       QString *errorText);

} // namespace jov
