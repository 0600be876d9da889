/*
 * Loads the service description, from a cache file or by download, parses it into a model and runs
 * single SOAP calls against it. A call goes acquire, beginCall (fresh envelope, deadline,
 * operation looked up by PrepareCall), finishCall (login block, post through SetHttp, reply-name
 * check) and endCall, which clears the busy flag. The busy flag is shared with InitSoap, so only
 * one request is ever in flight. Every message and log line passes through redact, which masks the
 * password forms computed by setLogin. A SOAP fault is written to the trace and to a fault log in
 * the data folder.
 */
#include "webimport/soap_client.h"

#include "webimport/secret_mask.h"

#include "core/files/safe_write.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QUrl>

namespace jov {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

// Joins the cached lines into one line without CRs, adding a blank only between two non-blank
// characters that are not a tag boundary. For example, "<a>\r\n<b>" becomes "<a><b>", "foo\nbar"
// becomes "foo bar", and an empty line adds nothing.
QByteArray join_cache_lines(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!out.isEmpty() && !line.isEmpty()) {
            const char a = out.back();
            const char b = line.front();
            if (!isBlank(a) && !isBlank(b) && a != '>' && b != '<')
                out += ' ';
        }
        out += line;
    }
    return out;
}

// Without a given transport, the client builds and owns a Qt one with the configured limits; a
// given transport is only pointed to, and its lifetime stays with the caller.
SoapClient::SoapClient(const SoapConfig &config, HttpTransport *transport)
    : m_config(config), m_http(transport), m_envelope(std::make_unique<SoapEnvelope>())
{
    if (!m_http) {
        m_ownTransport = std::make_unique<QtHttpTransport>(config.timeoutMs, config.maxReplyBytes);
        m_http = m_ownTransport.get();
    }
}

SoapClient::~SoapClient() = default;

void SoapClient::setLogin(const QString &user, const QString &password)
{
    m_login.user = user;
    m_login.password = password;
    // Recomputed at each login change, so redact masks the current password and drops the forms of
    // the previous one.
    m_secretForms = secret_forms(user, password);
}

// An empty data folder means no cache: initSoap then neither reads nor writes one.
QString SoapClient::cacheFile() const
{
    return m_config.dataFolder.isEmpty() ? QString()
                                         : m_config.dataFolder + QStringLiteral("/RR_Soap.wsdl");
}

QString SoapClient::faultLogFile() const
{
    return m_config.dataFolder.isEmpty() ? QString()
                                         : m_config.dataFolder + QStringLiteral("/faultlog.txt");
}

QString SoapClient::traceFile() const
{
    return m_config.documentsFolder + QStringLiteral("/soaplog.txt");
}

// Messages are shown in a window or printed by the command line: a server that echoes the
// password in its fault text must not put it on the screen either.
void SoapClient::message(const QString &text)
{
    m_messages << redact(text);
}

// The password never reaches a log: wherever it would be written, the mask stands instead.
QString SoapClient::redact(QString text) const
{
    return mask_secret_forms(std::move(text), m_secretForms);
}

// Each line is redacted, stored as Latin-1 and ended with CRLF; if the file cannot be opened, the
// lines are silently dropped.
void SoapClient::appendLines(const QString &path, const QStringList &lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += redact(l).toLatin1() + "\r\n";
    f.write(bytes);
}

// Clearing deletes the trace file whatever the debug setting; otherwise text is appended only in
// debug mode with a documents folder, each entry after a one-blank line.
void SoapClient::SoapLog(const QString &text, bool clear)
{
    if (clear) {
        QFile::remove(traceFile());
        message(QStringLiteral("Log file deleted."));
        return;
    }
    if (!m_config.debug || m_config.documentsFolder.isEmpty())
        return;
    appendLines(traceFile(), {QStringLiteral(" "), text});
}

// While a request waits, the window's timers still run; a second call from one of them would
// take over the call's state, so it is refused.
bool SoapClient::refuseWhileBusy()
{
    if (!m_busy)
        return false;
    reportError(HttpErrBusy, QStringLiteral("Another call to the service is still running"));
    return true;
}

bool SoapClient::endpointUsable()
{
    const QUrl url(m_config.endpoint);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && scheme == QLatin1String("https"))
        return true;
    if (url.isValid() && scheme == QLatin1String("http") && m_config.allowPlainHttp) {
        SoapLog(QStringLiteral("PLAIN HTTP ENDPOINT (configured, not encrypted): ") +
                m_config.endpoint);
        return true;
    }
    if (scheme == QLatin1String("http"))
        message(QStringLiteral("Error, the service address must use https: ") + m_config.endpoint);
    else
        message(QStringLiteral("Error, not a valid service address: ") + m_config.endpoint);
    return false;
}

// The busy flag covers the whole download, so a timer-driven call during it is refused.
bool SoapClient::InitSoap()
{
    if (refuseWhileBusy())
        return false;
    m_busy = true;
    const bool ok = initSoap();
    m_busy = false;
    return ok;
}

bool SoapClient::initSoap()
{
    // Reset first, so a failed init leaves the client not ready and with no stale model or
    // description.
    m_soapReady = false;
    m_loginRefused = false;
    m_model.clear();
    m_wsdl.clear();
    m_login.appKey = QString::number(m_config.appKey);
    m_login.version = QStringLiteral("4");
    SoapLog(QStringLiteral("INITSOAP"));
    if (!endpointUsable())
        return false;

    const QString cache = cacheFile();
    SoapLog(QStringLiteral("INITSOAP1 ") + cache);
    bool haveText = false;
    QFile f(cache);
    // The cache is read only when its path is non-empty and the file exists and opens.
    if (!cache.isEmpty() && f.exists() && f.open(QIODevice::ReadOnly)) {
        m_wsdl = join_cache_lines(f.readAll());
        f.close();
        SoapLog(QStringLiteral("INITSOAP4 FILE EXISTS"));
        SoapLog(QStringLiteral("INITSOAP5 "));
        // A cache that is no service description (a cut-off download, say) would stop every later
        // connect; it is fetched again instead.
        haveText = looks_like_wsdl(m_wsdl);
        if (!haveText)
            SoapLog(QStringLiteral("INITSOAP CACHE UNUSABLE, FETCHING AGAIN"));
    }
    if (!haveText) {
        bool ok = HtmlGetSource(m_config.endpoint + QStringLiteral("?wsdl&v=4"), m_login.user,
                                m_login.password);
        // A reply that arrived but fails the description check counts as a failed download.
        if (ok && !looks_like_wsdl(m_response)) {
            // Never cache a page that is no service description (a proxy's login page, say).
            message(QStringLiteral("HTTP connect error: %1 - %2")
                        .arg(HttpErrNotWsdl)
                        .arg(QStringLiteral("The answer is not a service description")));
            ok = false;
        }
        if (!ok) {
            m_wsdl.clear();
            // A refused login reached the server: blaming the firewall would mislead.
            if (!m_loginRefused)
                message(QStringLiteral("Error, can't load WSDL site, check firewall settings"));
            SoapLog(QStringLiteral("ERROR: GET WSDL SOURCE FALSE!"));
            return false;
        }
        // The download is written to the cache, but a failed write is only logged; init goes on
        // with the text in memory.
        m_wsdl = m_response;
        if (!cache.isEmpty()) {
            QDir().mkpath(m_config.dataFolder);
            QString error;
            if (!write_file_safely(cache, m_wsdl, nullptr, &error))
                SoapLog(QStringLiteral("INITSOAP CACHE NOT WRITTEN: ") + error);
        }
    }
    // Both ways here passed looks_like_wsdl: the text is not empty.
    SoapLog(QStringLiteral("INITSOAP8 calling ParseWSDL"));
    ParseWSDL();
    m_soapReady = true;
    return true;
}

// m_response is cleared first, so it is empty after any failure. A 401 sets m_loginRefused, which
// initSoap reads to choose its message; cannotConnect is checked before the status.
bool SoapClient::HtmlGetSource(const QString &url, const QString &user, const QString &password)
{
    SoapLog(QStringLiteral("HTML_GETSOURCE"));
    m_response.clear();
    SoapLog(QStringLiteral("HTML_GETSOURCE1 ") + url);
    const QUrl target(url);
    m_http->setLimits(m_config.timeoutMs, m_config.maxReplyBytes);
    SoapLog(QStringLiteral("HTML_GETSOURCE2"));
    SoapLog(QStringLiteral("HTML_GETSOURCE3"));
    const HttpReply reply = m_http->get(target, user, password);
    SoapLog(QStringLiteral("HTML_GETSOURCE4"));
    if (!reply.ok()) {
        m_loginRefused = reply.status == 401;
        if (reply.cannotConnect)
            message(QStringLiteral("Error, Can not connect to server."));
        else if (m_loginRefused)
            message(loginRefusedMessage());
        else
            message(QStringLiteral("HTTP connect error: %1 - %2")
                        .arg(reply.errorNumber)
                        .arg(reply.errorText));
        SoapLog(QStringLiteral("HTML_GETSOURCE_ERROR %1 - %2")
                    .arg(reply.errorNumber)
                    .arg(reply.errorText));
        return false;
    }
    SoapLog(QStringLiteral("HTML_GETSOURCE5"));
    m_response = reply.body;
    SoapLog(QStringLiteral("HTML_GETSOURCE6"));
    SoapLog(QStringLiteral("HTML_GETSOURCE_EXIT"));
    return true;
}

void SoapClient::ParseWSDL()
{
    SoapLog(QStringLiteral("PARSEWSDL "));
    QList<WsdlProblem> problems;
    parse_wsdl(m_wsdl, m_model, &problems);
    for (const WsdlProblem &p : problems) {
        SoapLog(QStringLiteral("PARSEWSDL ERRORS: %1 - %2").arg(p.number).arg(p.description));
        message(QStringLiteral("ParseWSDL: %1 - %2").arg(p.number).arg(p.description));
    }
    SoapLog(QStringLiteral("PARSEWSDL EXIT"));
}

// Resets the call info and looks the operation up by name in the port operations, then its input
// and output messages, its binding and the schema types. It succeeds only when the port operation,
// both messages and the binding were found; a missing type only leaves typeName, elements and
// arrayType empty. The foundPort checks keep empty names from matching an unnamed message or type.
// When both names match types, the one later in the list sets typeName; elements and arrayType
// come only from the output type.
bool SoapClient::PrepareCall(int n)
{
    m_call = SoapCallInfo();
    m_call.operation = rr_operation_name(n);
    bool foundPort = false, foundIn = false, foundOut = false, foundBinding = false;
    for (const WsdlPortOperation &op : m_model.portOperations) {
        if (op.name == m_call.operation) {
            m_call.input = op.input;
            m_call.output = op.output;
            foundPort = true;
            break;
        }
    }
    // References carry a 4-character prefix ("tns:").
    const QString in = m_call.input.mid(4);
    const QString out = m_call.output.mid(4);
    for (const WsdlMessage &m : m_model.messages) {
        if (foundPort && m.name == in) {
            m_call.inputParts = m.parts;
            foundIn = true;
        }
        if (foundPort && m.name == out) {
            m_call.outputParts = m.parts;
            foundOut = true;
        }
    }
    for (const WsdlBindingOperation &b : m_model.bindingOperations) {
        if (b.name == m_call.operation) {
            m_call.binding = b;
            foundBinding = true;
            break;
        }
    }
    for (const WsdlComplexType &t : m_model.types) {
        if (foundPort && t.name == in)
            m_call.typeName = t.name;
        if (foundPort && t.name == out) {
            m_call.typeName = t.name;
            m_call.elements = t.elements;
            m_call.arrayType = t.arrayType;
        }
    }
    return foundPort && foundIn && foundOut && foundBinding;
}

// The type comes from the input part named authInfo; without such a part, an empty type name is
// passed. The fields go in the order shown.
void SoapClient::AddAuthInfo()
{
    QString typeName;
    for (const WsdlPart &p : m_call.inputParts)
        if (p.name == QLatin1String("authInfo"))
            typeName = p.type;
    m_envelope->addStruct(QStringLiteral("authInfo"),
                          {{QStringLiteral("username"), m_login.user},
                           {QStringLiteral("password"), m_login.password},
                           {QStringLiteral("appKey"), m_login.appKey},
                           {QStringLiteral("version"), m_login.version}},
                          typeName);
}

// "index.php" is appended with no separator, so the endpoint must end in "/".
bool SoapClient::SetHttp()
{
    SoapLog(QStringLiteral("SET_HTTP"));
    const QString action = m_call.binding.soapAction;
    SoapLog(QStringLiteral("SET_HTTP ") + action);
    const QString url = m_config.endpoint + QStringLiteral("index.php");
    SoapLog(QStringLiteral("SET_HTTP ") + url);

    int errorNumber = 0;
    QString errorText;
    bool fault = false;
    bool timedOut = false;
    if (!endpointUsable()) {
        errorNumber = HttpErrBadEndpoint;
        errorText = QStringLiteral("The service address is not usable");
    } else if (QString why; !m_envelope->canSerialize(&why)) {
        errorNumber = HttpErrUnsendableText;
        errorText = why;
    } else {
        // The time-out bounds the whole call: the wait for the answer, and reading it after.
        const QDeadlineTimer deadline =
            m_callDeadline.isForever() ? QDeadlineTimer(m_config.timeoutMs) : m_callDeadline;
        m_http->setLimits(int(qMax<qint64>(1, deadline.remainingTime())), m_config.maxReplyBytes);
        const HttpReply reply = m_http->post(QUrl(url), action.toUtf8(), m_envelope->serialize());
        QString parseError;
        // An empty body is not parsed; parsing gets the same deadline, so reading counts toward
        // the time-out.
        const bool parsed =
            !reply.body.isEmpty() && m_envelope->parseReply(reply.body, &parseError, deadline);
        fault = parsed && m_envelope->isFault();
        if (reply.ok() && parsed && !fault) {
            // The password is masked inside the parsed reply before it is turned back into text.
            SoapLog(QStringLiteral("SET_HTTP RESPONSE:") +
                    QString::fromUtf8(m_envelope->replyText({m_login.password})));
            return true;
        }
        // Checked before the other cases; fault is cleared so a timed-out call writes no fault
        // log.
        if (reply.timedOut || (reply.ok() && !parsed && deadline.hasExpired())) {
            // Waiting or reading, the call outlasted its time-out (the transport only had what
            // was left of it).
            timedOut = true;
            fault = false;
        } else if (!reply.ok()) {
            errorNumber = reply.errorNumber;
            errorText = reply.errorText;
        } else if (fault) {
            errorNumber = HttpErrSoapFault;
            errorText = QStringLiteral("The service answered with a fault");
        } else {
            errorNumber = HttpErrReplyNotXml;
            errorText = parseError.isEmpty() ? QStringLiteral("The reply is empty") : parseError;
        }
    }

    SoapLog(QStringLiteral("SET_HTTP ERROR"));
    // The password line always shows the mask; the data is the parsed reply with the password
    // masked.
    if (fault) {
        message(QStringLiteral("FaultCode:   ") + m_envelope->faultField("faultcode") +
                QStringLiteral("\nFaultActor:  ") + m_envelope->faultField("faultactor") +
                QStringLiteral("\nFaultString: ") + m_envelope->faultField("faultstring") +
                QStringLiteral("\nFaultDetail: ") + m_envelope->faultField("detail"));
        const QDateTime now = QDateTime::currentDateTime();
        // Masked in the parsed reply first: written out again, a password holding "&" or "<"
        // would be escaped and slip past the masking of the text.
        const QString data = QString::fromUtf8(m_envelope->replyText({m_login.password}));
        const QString app = QString::number(ApplicationNumber);
        SoapLog(QStringLiteral("SET_HTTP ERROR ") + now.toString(QStringLiteral("HH:mm:ss")));
        SoapLog(QStringLiteral("SET_HTTP ERROR Application: ") + app);
        SoapLog(QStringLiteral("SET_HTTP ERROR Key:") + m_login.appKey);
        SoapLog(QStringLiteral("SET_HTTP ERROR USer:") + m_login.user);
        SoapLog(QStringLiteral("SET_HTTP ERROR PW:") + secret_mask());
        SoapLog(QStringLiteral("SET_HTTP ERROR Version:") + m_login.version);
        SoapLog(QStringLiteral("SET_HTTP ERROR Data:"));
        SoapLog(data);
        // The fault log is written only with a data folder, which is created if missing.
        if (!m_config.dataFolder.isEmpty()) {
            QDir().mkpath(m_config.dataFolder);
            appendLines(faultLogFile(), {now.toString(QStringLiteral("yyyy-MM-dd")) + u'/' +
                                             now.toString(QStringLiteral("HH:mm:ss")),
                                         QStringLiteral("Application: ") + app,
                                         QStringLiteral("Key:") + m_login.appKey,
                                         QStringLiteral("USer:") + m_login.user,
                                         QStringLiteral("PW:") + secret_mask(),
                                         QStringLiteral("Version:") + m_login.version, data});
        }
    }
    // A fault also sets an error number, so it yields both the fault text and an error message.
    if (timedOut)
        reportTimeout();
    else if (errorNumber != 0)
        reportError(errorNumber, errorText);
    return false;
}

void SoapClient::reportError(int number, const QString &description)
{
    // Numbers of zero or below add no message.
    if (number > 0)
        message(QStringLiteral("Oeps, an error occurred: %1 - %2").arg(number).arg(description));
}

void SoapClient::reportTimeout()
{
    // Every time-out is reported under Qt's time-out code, including one thrown during reading and
    // caught by the service wrapper.
    reportError(int(QNetworkReply::TimeoutError), timeout_message(m_config.timeoutMs));
}

// Paired with endCall, which clears the flag again.
bool SoapClient::acquire()
{
    if (refuseWhileBusy())
        return false;
    m_busy = true;
    return true;
}

bool SoapClient::beginCall(RROperation op, bool namespaceSlash)
{
    // A fresh envelope carries no parameters from an earlier call; the deadline starts here and
    // covers the whole call.
    m_envelope = std::make_unique<SoapEnvelope>();
    m_callDeadline = QDeadlineTimer(m_config.timeoutMs);
    if (!PrepareCall(int(op))) {
        // Without the operation in the service description there is nothing sensible to send.
        reportError(HttpErrNoOperation,
                    QStringLiteral("The service description has no operation \"%1\"")
                        .arg(rr_operation_name(op)));
        return false;
    }
    QString ns = m_model.targetNamespace;
    if (namespaceSlash)
        ns += u'/';
    // The method element is named after the input message without its prefix.
    m_envelope->setMethod(m_call.input.mid(4), ns);
    return true;
}

bool SoapClient::finishCall()
{
    AddAuthInfo();
    if (!SetHttp())
        return false;
    // Even after a successful post, the first element of the reply body must be named after the
    // output message; otherwise the call fails.
    const QString got = soapxml::localName(m_envelope->bodyFirst());
    if (got != m_call.output.mid(4)) {
        message(QStringLiteral("Unexpected Return:") + got + QStringLiteral(" - ") +
                m_call.operation);
        return false;
    }
    return true;
}

// Readers must run before this, since the envelope holding the reply is replaced; the forever
// deadline makes a later SetHttp outside a call start a fresh one.
void SoapClient::endCall()
{
    m_busy = false;
    m_callDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
    m_envelope = std::make_unique<SoapEnvelope>();
}

} // namespace jov
