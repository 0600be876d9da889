#include "core/files/safe_write.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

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
    // A short write is tried again for the rest: the second attempt fails with the system's
    // reason ("No space left on device"), which is what the user needs to hear.
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const int e = errno;
            QString text = file.errorString();
            if ((text.isEmpty() || text == QLatin1String("Unknown error")) && e != 0)
                text = QString::fromLocal8Bit(std::strerror(e));
            return failed(file.error() != QFileDevice::NoError ? file.error()
                                                                : QFileDevice::WriteError,
                          text);
        }
        done += n;
    }
    if (!file.commit())
        return failed(file.error(), file.errorString());
    return true;
}

} // namespace jov
