#include "core/files/save_file.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace jov {

namespace {

// Qt's text when it has none of its own is "Unknown error"; the errno of the failed call is
// the better reason then.
QString reason(const QSaveFile &file, int savedErrno)
{
    const QString qt = file.errorString();
    if (!qt.isEmpty() && qt != QLatin1String("Unknown error"))
        return qt;
    if (savedErrno != 0)
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return qt;
}

} // namespace

bool save_file(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = reason(file, errno);
        return false;
    }
    // Small writes only reach the buffer; flushing here makes a full disk fail now. Left to the
    // commit, the failure would not stop the commit from replacing the file with a short one.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const int e = errno;
        if (error)
            *error = reason(file, e);
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        if (error)
            *error = reason(file, errno);
        return false;
    }
    return true;
}

} // namespace jov
