#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace jov {

// Error numbers of our own, for failures that have no network or HTTP code.
enum HttpErrorNumber {
    HttpErrReplyTooLarge = 9001,
    HttpErrNotWsdl = 9002,
    HttpErrSoapFault = 9003,
    HttpErrReplyNotXml = 9004,
    HttpErrNoOperation = 9005,
    HttpErrBadEndpoint = 9006,
    HttpErrBusy = 9007,
    HttpErrUnsendableText = 9008,
    HttpErrCancelled = 9020,
};

// What one HTTP exchange gave.
struct HttpReply
{
    int status = 0;             // HTTP status, 0 when no answer came
    QByteArray body;            // response body (also for error statuses)
    int errorNumber = 0;        // 0 = success; network error code, HTTP status or HttpErrorNumber
    QString errorText;          // description of errorNumber
    bool cannotConnect = false; // the server could not be reached at all
    bool timedOut = false;      // no answer came within the waiting time

    bool ok() const { return errorNumber == 0; }
};

// The text every time-out is reported with, naming the configured waiting time.
QString timeout_message(int timeoutMs);

// The HTTP the web-service client needs: a GET with credentials and a SOAP POST. Both block the
// caller until the answer, an error or the time-out.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    virtual HttpReply get(const QUrl &url, const QString &user, const QString &password) = 0;
    virtual HttpReply post(const QUrl &url, const QByteArray &soapAction,
                           const QByteArray &body) = 0;
    // Waiting time and size limit for the following requests.
    virtual void setLimits(int timeoutMs, qint64 maxReplyBytes) = 0;
};

// QNetworkAccessManager behind a local event loop.
class QtHttpTransport : public HttpTransport
{
public:
    QtHttpTransport(int timeoutMs, qint64 maxReplyBytes);
    ~QtHttpTransport() override;

    // Interactive: the local loop lets user input through while a request waits (for a window
    // that holds its own controls idle meanwhile and offers a Cancel). Off by default: input
    // waits until the answer.
    void setInteractive(bool on) { m_interactive = on; }
    // Ends the waiting request now; it fails with HttpErrCancelled.
    void abort();

    HttpReply get(const QUrl &url, const QString &user, const QString &password) override;
    HttpReply post(const QUrl &url, const QByteArray &soapAction, const QByteArray &body) override;
    void setLimits(int timeoutMs, qint64 maxReplyBytes) override
    {
        m_timeoutMs = timeoutMs;
        m_maxReplyBytes = maxReplyBytes;
    }

private:
    class Request;
    HttpReply run(QNetworkReply *reply);

    std::unique_ptr<QNetworkAccessManager> m_nam;
    QNetworkReply *m_current = nullptr;
    bool m_cancelled = false;
    bool m_interactive = false;
    int m_timeoutMs;
    qint64 m_maxReplyBytes;
};

} // namespace jov
