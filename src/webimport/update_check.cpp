/*
 * Asks a plain-text status page which version is the latest and compares that with this program's
 * version. check_for_update checks the address, sets the transport's limits, makes one GET without
 * credentials and hands the body to read_update_page, which takes the value after the first
 * "LATESTVERSION=" and compares it as an exact string.
 */
#include "webimport/update_check.h"

#include <QUrl>

namespace jov {

namespace {

const QByteArray kKey = QByteArrayLiteral("LATESTVERSION=");

bool isWebAddress(const QUrl &url)
{
    // The scheme is compared case-insensitively; a relative address, one without a host, or any
    // scheme but http and https is not used.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

UpdateCheckResult::Outcome read_update_page(const QByteArray &page, const QString &version,
                                            QString *latest)
{
    const qsizetype at = page.indexOf(kKey);
    if (at < 0)
        return UpdateCheckResult::NoVersion;
    qsizetype end = at + kKey.size();
    // The value ends at the first blank, tab, CR or LF, or at the page end:
    // "LATESTVERSION=1.22.02\r\n" gives "1.22.02".
    while (end < page.size() && !QByteArrayView(" \t\r\n").contains(page.at(end)))
        ++end;
    // The page is plain ASCII; anything else is taken byte for byte.
    const QString value = QString::fromLatin1(page.mid(at + kKey.size(), end - at - kKey.size()));
    if (latest)
        *latest = value;
    // An exact string comparison: "1.22.1" and "1.22.01" differ and count as a new version.
    return value == version ? UpdateCheckResult::UpToDate : UpdateCheckResult::NewVersion;
}

UpdateCheckResult check_for_update(HttpTransport &http, const UpdateCheckConfig &config)
{
    UpdateCheckResult r;
    const QUrl status(config.statusAddress.trimmed());
    if (config.statusAddress.trimmed().isEmpty() || !isWebAddress(status))
        return r; // NotSetUp
    http.setLimits(config.timeoutMs, config.maxReplyBytes);
    const HttpReply reply = http.get(status, QString(), QString());
    if (!reply.ok()) {
        r.outcome = UpdateCheckResult::Failed;
        r.error = QStringLiteral("%1 - %2").arg(reply.errorNumber).arg(reply.errorText);
        return r;
    }
    r.outcome = read_update_page(reply.body, config.version, &r.latestVersion);
    if (r.outcome == UpdateCheckResult::NewVersion) {
        r.downloadSite = config.siteAddress.trimmed();
        // Without a site address, only the status page's scheme, host and port are kept, followed
        // by "/".
        if (r.downloadSite.isEmpty())
            r.downloadSite = status
                                 .adjusted(QUrl::RemovePath | QUrl::RemoveQuery |
                                           QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                 .toString() +
                             u'/';
    }
    return r;
}

} // namespace jov
