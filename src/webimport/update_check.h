#pragma once

#include "webimport/http_transport.h"

#include <QByteArray>
#include <QString>

namespace jov {

// Where the update check looks and what it compares.
struct UpdateCheckConfig
{
    // The maker's status page for this product: plain text with lines KEY=VALUE, among them
    // LATESTVERSION=<version>. Empty or not an http(s) address: the check is not set up.
    QString statusAddress;
    // Where a newer version is downloaded; empty: the status page's own site.
    QString siteAddress;
    // This program's version as the page writes it ("1.22.01").
    QString version;
    int timeoutMs = 15000;
    qint64 maxReplyBytes = 64 * 1024;
};

// What the check found. The caller decides what to show.
struct UpdateCheckResult
{
    enum Outcome {
        NotSetUp,   // no usable status page address
        UpToDate,   // the page names this version as the latest
        NewVersion, // the page names another version
        NoVersion,  // the page names no version at all
        Failed,     // the page could not be fetched; error says why
    };
    Outcome outcome = NotSetUp;
    QString latestVersion; // as the page gives it
    QString downloadSite;  // with NewVersion
    QString error;         // with Failed
};

// What a status page says for `version`: the value after "LATESTVERSION=" (up to the end of its
// line or a blank) compared with it. *latest receives that value.
UpdateCheckResult::Outcome read_update_page(const QByteArray &page, const QString &version,
                                            QString *latest = nullptr);

// Fetches the status page (one GET, no credentials) and decides. Blocks until the answer, an error
// or the time-out.
UpdateCheckResult check_for_update(HttpTransport &http, const UpdateCheckConfig &config);

} // namespace jov
