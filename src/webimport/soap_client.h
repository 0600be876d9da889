#pragma once

#include "webimport/http_transport.h"
#include "webimport/rr_operations.h"
#include "webimport/soap_config.h"
#include "webimport/soap_envelope.h"
#include "webimport/wsdl_model.h"

#include <QStringList>

#include <memory>
#include <utility>

namespace jov {

// What one call needs from the service description, rebuilt for every call.
struct SoapCallInfo
{
    QString operation;
    QString input; // message references as written ("tns:getUserData")
    QString output;
    QList<WsdlPart> inputParts;
    QList<WsdlPart> outputParts;
    WsdlBindingOperation binding;
    QString typeName;
    QList<WsdlElementPair> elements;
    QString arrayType;
};

// The generic SOAP client of the web service: service description (fetched once, cached on disk,
// parsed into a model), call preparation from that model, the call itself, fault reporting and
// the two logs. One call at a time; every call blocks until its answer or the time-out.
//
// The client shows nothing itself: every message meant for the user is kept, in the order it
// arose, for the caller to show (the import window through its Prompter, with messageTitle(); the
// command-line tool on stderr). A failed initialisation or call always leaves at least one.
class SoapClient
{
public:
    // The number the fault log gives for this application.
    static constexpr int ApplicationNumber = 250;

    // transport: null for the real HTTP; tests and tools may pass their own (not owned).
    explicit SoapClient(const SoapConfig &config, HttpTransport *transport = nullptr);
    ~SoapClient();

    SoapConfig &config() { return m_config; }
    const SoapConfig &config() const { return m_config; }
    // Taken from the import window at every connect.
    void setLogin(const QString &user, const QString &password);
    const LoginCredentials &credentials() const { return m_login; }

    // The title the messages are shown under.
    static QString messageTitle() { return QStringLiteral("RadioReference WebService"); }
    // Messages not yet taken, oldest first.
    const QStringList &messages() const { return m_messages; }
    // Hands the messages over and forgets them.
    QStringList takeMessages() { return std::exchange(m_messages, {}); }

    bool soapReady() const { return m_soapReady; }
    // The last InitSoap reached the server, which refused the user name or password (HTTP 401).
    bool loginRefused() const { return m_loginRefused; }
    static QString loginRefusedMessage()
    {
        return QStringLiteral("The RadioReference user name or password was refused. Check both "
                              "and press Connect again.");
    }
    void clearReady() { m_soapReady = false; }
    const QByteArray &wsdlText() const { return m_wsdl; }
    const WsdlModel &wsdl() const { return m_model; }
    const SoapCallInfo &callInfo() const { return m_call; }
    const QByteArray &response() const { return m_response; }

    // Empty when no data folder is set (nothing is cached or logged then).
    QString cacheFile() const;
    QString faultLogFile() const;
    QString traceFile() const;

    // Obtains the service description (cache or download) and parses it. True when a text was
    // obtained.
    bool InitSoap();
    // One GET with credentials; the body goes to response(). Failures leave a message.
    bool HtmlGetSource(const QString &url, const QString &user, const QString &password);
    // Parses wsdlText() into wsdl(), with a message for every step that fails.
    void ParseWSDL();
    // Fills callInfo() for operation n; true when its port-type and binding entries and both
    // messages were found.
    bool PrepareCall(int n);
    // Appends "authInfo" (user name, password, key, version) as the last parameter.
    void AddAuthInfo();
    // Sends the current envelope and parses the reply into it. Failures and faults leave messages.
    bool SetHttp();
    // One trace entry while debug tracing is on; with clear, deletes the trace file (and says so).
    void SoapLog(const QString &text, bool clear = false);

    // The call sequence for the service wrappers: acquire (false while another call waits for
    // its answer), beginCall (fresh envelope, PrepareCall, method), then the caller adds its
    // parameters to envelope(), then finishCall (authInfo, send, check of the response element).
    // After a true finishCall, envelope().result() is the result. endCall ends every acquired
    // call.
    bool acquire();
    bool beginCall(RROperation op, bool namespaceSlash = false);
    SoapEnvelope &envelope() { return *m_envelope; }
    bool finishCall();
    void endCall();

    // Keeps "Oeps, an error occurred: " for a failure outside the transport.
    void reportError(int number, const QString &description);
    // The report of a call that outlasted the configured time-out, wherever it ran out.
    void reportTimeout();

private:
    bool initSoap();
    bool endpointUsable();
    bool refuseWhileBusy();
    void message(const QString &text);
    QString redact(QString text) const;
    void appendLines(const QString &path, const QStringList &lines);

    SoapConfig m_config;
    QStringList m_messages;
    std::unique_ptr<HttpTransport> m_ownTransport;
    HttpTransport *m_http;
    LoginCredentials m_login;
    QStringList m_secretForms; // every form of the password a log could hold, from setLogin
    bool m_soapReady = false;
    bool m_loginRefused = false;
    bool m_busy = false; // a request is waiting for its answer
    QByteArray m_wsdl;
    WsdlModel m_model;
    SoapCallInfo m_call;
    QByteArray m_response;
    std::unique_ptr<SoapEnvelope> m_envelope;
    // Set by beginCall: the time-out counts from there, reading the reply included.
    QDeadlineTimer m_callDeadline{QDeadlineTimer::Forever};
};

// A cached service description read back as one line. Line breaks are dropped; where a break was
// the only separator between two words (attributes split over lines) one blank stands in for it.
QByteArray join_cache_lines(const QByteArray &text);

} // namespace jov
