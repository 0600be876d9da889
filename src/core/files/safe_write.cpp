#include "core/files/safe_write.h"

#include <QSaveFile>

namespace jov {

bool write_file_safely(const QString &path, const QByteArray &bytes, int *errorNumber,
                       QString *errorText)
{
    QSaveFile file(path);
    const auto failed = [&](QFileDevice::FileError code, const QString &text) {
        if (errorNumber)
            *errorNumber = int(code);
        if (errorText)
            *errorText = text;
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file.error(), file.errorString());
    const qint64 written = file.write(bytes);
    if (written < 0)
        return failed(file.error(), file.errorString());
    if (written != bytes.size())
        return failed(QFileDevice::WriteError,
                      QStringLiteral("only %1 of %2 bytes could be written; the disk may be full")
                          .arg(written)
                          .arg(bytes.size()));
    if (!file.commit())
        return failed(file.error(), file.errorString());
    return true;
}

} // namespace jov
