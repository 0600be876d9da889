/*
 * Performs blocking HTTP GET and SOAP POST requests by running each reply to its end in a local
 * event loop, with a timeout and a reply-size cap. run() records the running reply, so abort()
 * called while the loop spins can stop it and mark it cancelled. runRequest turns the outcome into
 * one HttpReply, checking cancel, size, timeout, HTTP status, network error and then redirect, in
 * that order.
 */
#include "webimport/http_transport.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace jov {

namespace {

// Failures where no server was reached; only these set cannotConnect.
bool isCannotConnect(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

// Runs one request to its end inside a local event loop.
HttpReply runRequest(QNetworkReply *reply, int timeoutMs, qint64 maxBytes, bool interactive,
                     const bool *cancelled)
{
    HttpReply r;
    bool timedOut = false;
    bool tooLarge = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // Aborting makes the reply emit finished, which quits the loop; timedOut tells this abort from
    // the others.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Header and progress signals both report sizes, and the flag keeps the abort to one. For
    // example, maxBytes 1048576 and 1048577 bytes received aborts.
    const auto checkSize = [&](qint64 received) {
        if (received > maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant len = reply->header(QNetworkRequest::ContentLengthHeader);
        if (len.isValid())
            checkSize(len.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64) { checkSize(received); });
    timer.start(timeoutMs);
    // The loop is entered only while the reply runs, because a finished reply emits no further
    // finished signal to quit it.
    if (!reply->isFinished())
        loop.exec(interactive ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!tooLarge && reply->isOpen())
        r.body = reply->readAll();
    const QNetworkReply::NetworkError err = reply->error();
    // Cancel, size and timeout all abort the reply and leave a network error, so their flags are
    // checked first to report the real cause.
    if (*cancelled) {
        r.errorNumber = HttpErrCancelled;
        r.errorText = QStringLiteral("Cancelled");
    } else if (tooLarge) {
        r.errorNumber = HttpErrReplyTooLarge;
        const qint64 mb = 1024 * 1024;
        // 2097152 gives "2 MB"; 1500000 gives "1500000 bytes".
        const QString limit = maxBytes % mb == 0 ? QStringLiteral("%1 MB").arg(maxBytes / mb)
                                                 : QStringLiteral("%1 bytes").arg(maxBytes);
        r.errorText = QStringLiteral("The reply is larger than %1 and was refused").arg(limit);
    } else if (timedOut) {
        r.errorNumber = int(QNetworkReply::TimeoutError);
        r.errorText = timeout_message(timeoutMs);
        r.timedOut = true;
    } else if (r.status >= 400 || (r.status > 0 && r.status < 200)) {
        r.errorNumber = r.status;
        r.errorText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (r.errorText.isEmpty())
            r.errorText = reply->errorString();
    } else if (err != QNetworkReply::NoError) {
        r.errorNumber = int(err);
        r.errorText = reply->errorString();
        r.cannotConnect = isCannotConnect(err);
    } else if (r.status >= 300) {
        r.errorNumber = r.status;
        r.errorText = QStringLiteral("Redirected to another site: ") +
                      reply->header(QNetworkRequest::LocationHeader).toUrl().toString();
    }
    // Freed later by the event loop; everything needed is already copied into r.
    reply->deleteLater();
    return r;
}

QNetworkRequest makeRequest(const QUrl &url)
{
    QNetworkRequest req(url);
    // Credentials go with every request: never follow a redirect to another site.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::SameOriginRedirectPolicy);
    req.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("JOV433"));
    return req;
}

} // namespace

QString timeout_message(int timeoutMs)
{
    // 30000 gives "No answer within 30 s"; 2500 gives "2.5 s".
    return QStringLiteral("No answer within %1 s").arg(timeoutMs / 1000.0);
}

QtHttpTransport::QtHttpTransport(int timeoutMs, qint64 maxReplyBytes)
    : m_nam(std::make_unique<QNetworkAccessManager>()), m_timeoutMs(timeoutMs),
      m_maxReplyBytes(maxReplyBytes)
{
}

QtHttpTransport::~QtHttpTransport() = default;

void QtHttpTransport::abort()
{
    if (m_current) {
        // Set before the abort, so runRequest reports Cancelled rather than a network error.
        m_cancelled = true;
        m_current->abort();
    }
}

HttpReply QtHttpTransport::run(QNetworkReply *reply)
{
    m_current = reply;
    // Reset for each request so that an earlier cancel cannot mark this one.
    m_cancelled = false;
    const HttpReply r =
        runRequest(reply, m_timeoutMs, m_maxReplyBytes, m_interactive, &m_cancelled);
    // Cleared so that abort() does nothing between requests.
    m_current = nullptr;
    return r;
}

HttpReply QtHttpTransport::get(const QUrl &url, const QString &user, const QString &password)
{
    QNetworkRequest req = makeRequest(url);
    if (!user.isEmpty() || !password.isEmpty()) {
        // Basic authorization is sent only when a user name or password is given: "user:password"
        // in UTF-8, Base64-encoded.
        const QByteArray pair = user.toUtf8() + ':' + password.toUtf8();
        req.setRawHeader("Authorization", "Basic " + pair.toBase64());
    }
    return run(m_nam->get(req));
}

HttpReply QtHttpTransport::post(const QUrl &url, const QByteArray &soapAction,
                                const QByteArray &body)
{
    QNetworkRequest req = makeRequest(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    // SOAP 1.1 puts the action in double quotes.
    req.setRawHeader("SOAPAction", '"' + soapAction + '"');
    return run(m_nam->post(req, body));
}

} // namespace jov
