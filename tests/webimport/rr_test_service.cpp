/*
 * A local HTTP test server that hands out a service description over GET and answers SOAP POSTs
 * from canned reply files, checking each request on the way. The constructor reads the fixture
 * WSDL into the expected parameter names and SOAPAction of each operation. Bytes from each socket
 * collect in m_buffers until the headers and the whole Content-Length body have arrived. handle()
 * then routes the request, and soapReply() runs the checks in a fixed order and picks the reply.
 * Each routed request ends up in `requests`, with whatever the checks read from its body, so tests
 * can inspect it after the call.
 */
#include "rr_test_service.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

#include <memory>

namespace {

const QString kSoapEnv = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kWsdl = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString kWsdlSoap = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

// One element of a request as this service reads it.
struct Element
{
    QString ns;
    QString local;
    QXmlStreamAttributes attributes;
    QString text;
    std::vector<std::unique_ptr<Element>> children;
    // xsi:type, its prefix resolved against the declarations in scope: "{uri}local".
    QString xsiType;
};

// Reads a request body strictly. False with the problem in *why.
bool readDocument(const QByteArray &body, Element &root, QString *why)
{
    // Builds a tree of Element from the body while tracking namespace scopes. `open` is the chain
    // of elements not yet closed. `scopes` holds one prefix map per open element, plus a base map
    // in which only the xml prefix is bound.
    QXmlStreamReader r(body);
    std::vector<Element *> open;
    std::vector<QHash<QString, QString>> scopes{
        {{QStringLiteral("xml"), QStringLiteral("http://www.w3.org/XML/1998/namespace")}}};
    bool seenRoot = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            *why = QStringLiteral("A SOAP message must not contain a document type declaration");
            return false;
        case QXmlStreamReader::StartElement: {
            // Each element starts from a copy of its parent's prefixes plus its own declarations.
            // The push here is paired with the pop at EndElement, so the prefixes an element
            // declares go out of scope when it closes.
            QHash<QString, QString> scope = scopes.back();
            for (const QXmlStreamNamespaceDeclaration &d : r.namespaceDeclarations())
                scope.insert(d.prefix().toString(), d.namespaceUri().toString());
            scopes.push_back(scope);
            // The first start tag fills `root` itself. Every later one becomes a new last child of
            // the innermost open element.
            Element *e = &root;
            if (seenRoot) {
                open.back()->children.push_back(std::make_unique<Element>());
                e = open.back()->children.back().get();
            }
            seenRoot = true;
            e->ns = r.namespaceUri().toString();
            e->local = r.name().toString();
            e->attributes = r.attributes();
            for (const QXmlStreamAttribute &a : e->attributes) {
                if (a.namespaceUri() != kXsi || a.name() != QLatin1String("type"))
                    continue;
                const QString value = a.value().toString();
                // A value with no colon is looked up under the empty prefix, and mid(colon + 1)
                // then keeps all of it. For example, "ns1:AuthInfo" with ns1 bound to "urn:x"
                // becomes "{urn:x}AuthInfo".
                const qsizetype colon = value.indexOf(u':');
                const QString prefix = colon < 0 ? QString() : value.left(colon);
                if (!scope.contains(prefix)) {
                    *why = QStringLiteral("Namespace prefix '%1' of xsi:type \"%2\" not declared")
                               .arg(prefix, value);
                    return false;
                }
                e->xsiType = u'{' + scope.value(prefix) + u'}' + value.mid(colon + 1);
            }
            open.push_back(e);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            scopes.pop_back();
            break;
        // Text is appended to the innermost open element, so its pieces on either side of a child
        // element are joined, whitespace included. Characters outside any element are dropped.
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back()->text += r.text();
            break;
        default:
            break;
        }
    }
    // This is checked only after the loop, because atEnd() also turns true on an error, such as
    // input that ends before the root closes.
    if (r.hasError()) {
        *why = QStringLiteral("Request is not well-formed XML: %1 (line %2, column %3)")
                   .arg(r.errorString())
                   .arg(r.lineNumber())
                   .arg(r.columnNumber());
        return false;
    }
    return true;
}

const Element *firstChild(const Element &e)
{
    return e.children.empty() ? nullptr : e.children.front().get();
}

// "text/xml; charset=utf-8", in any case and with the charset perhaps quoted.
bool isXmlUtf8(const QByteArray &contentType)
{
    // The first ';'-separated part must be the media type. Only the first charset parameter
    // decides. For example, `Text/XML; Charset="UTF-8"` passes, while "text/xml" alone fails.
    const QList<QByteArray> parts = contentType.split(';');
    if (parts.value(0).trimmed().toLower() != "text/xml")
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray p = parts[i].trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq < 0 || p.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray v = p.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v.toLower() == "utf-8";
    }
    return false;
}

QByteArray faultEnvelope(const QString &code, const QString &text,
                         const QByteArray &detail = QByteArray())
{
    QByteArray escaped = text.toUtf8();
    // Only the faultstring is escaped. `code` and `detail` go in as they are, so callers must pass
    // them as ready markup.
    escaped.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>" +
           code.toUtf8() + "</faultcode><faultactor>test service</faultactor><faultstring>" +
           escaped + "</faultstring><detail>" + detail +
           "</detail></SOAP-ENV:Fault></SOAP-ENV:Body>"
           "</SOAP-ENV:Envelope>\n";
}

} // namespace

RRTestService::RRTestService(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    // If the file cannot be opened, m_wsdl stays empty, no SOAPAction is found, and the check
    // after the loop leaves start() refusing to run.
    QFile f(fixtureDir() + QStringLiteral("/rr.wsdl"));
    if (f.open(QIODevice::ReadOnly))
        m_wsdl = f.readAll();
    // What the checks need from the service description: the parts of every message and the
    // SOAPAction of every binding operation.
    QXmlStreamReader r(m_wsdl);
    QString message, operation;
    // wsdl:operation also appears outside a binding. The flag makes only binding operations pair
    // with the soap:operation that follows them.
    bool inBinding = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.namespaceUri() == kWsdl && r.name() == QLatin1String("binding"))
            inBinding = false;
        if (!r.isStartElement())
            continue;
        const QString ns = r.namespaceUri().toString();
        const QString name = r.name().toString();
        const QString nameAttr = r.attributes().value(QLatin1String("name")).toString();
        if (ns == kWsdl && name == QLatin1String("definitions")) {
            m_targetNamespace = r.attributes().value(QLatin1String("targetNamespace")).toString();
        } else if (ns == kWsdl && name == QLatin1String("message")) {
            message = nameAttr;
            // Inserting an empty list here means a message with no parts still has an entry. The
            // `part` branch below appends to the last message seen.
            m_parts.insert(message, {});
        } else if (ns == kWsdl && name == QLatin1String("part")) {
            m_parts[message] << nameAttr;
        } else if (ns == kWsdl && name == QLatin1String("binding")) {
            inBinding = true;
        } else if (inBinding && ns == kWsdl && name == QLatin1String("operation")) {
            operation = nameAttr;
        } else if (inBinding && ns == kWsdlSoap && name == QLatin1String("operation")) {
            // The SOAPAction is stored under the name of the most recent wsdl:operation inside the
            // binding.
            m_soapActions.insert(operation,
                                 r.attributes().value(QLatin1String("soapAction")).toString());
        }
    }
    if (r.hasError() || m_soapActions.isEmpty())
        m_wsdl.clear(); // start() then fails
    connect(m_server, &QTcpServer::newConnection, this, &RRTestService::onNewConnection);
}

RRTestService::~RRTestService() = default;

QString RRTestService::fixtureDir()
{
    return QStringLiteral(JOV_TEST_SOURCE_DIR "/tests/fixtures/rr-service");
}

bool RRTestService::start()
{
    // Port 0 lets the system choose a free port. The service description must already be loaded,
    // otherwise listen() is not even tried.
    return !m_wsdl.isEmpty() && m_server->listen(QHostAddress::LocalHost, 0);
}

void RRTestService::stop()
{
    m_server->close();
}

quint16 RRTestService::port() const
{
    return m_server->serverPort();
}

QString RRTestService::endpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1/soap2/").arg(port());
}

int RRTestService::countOf(const QString &operation) const
{
    int n = 0;
    // This counts refused requests too, once the method element was read far enough to set
    // `operation`.
    for (const Request &r : requests)
        n += r.operation == operation;
    return n;
}

int RRTestService::wsdlRequests() const
{
    int n = 0;
    // Every GET is counted, whatever its target or credentials.
    for (const Request &r : requests)
        n += r.method == "GET";
    return n;
}

void RRTestService::onNewConnection()
{
    // Takes all connections that are waiting. When a socket disconnects, its partial buffer is
    // removed and the socket is deleted later, outside its own signal.
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadyRead(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            m_buffers.remove(s);
            s->deleteLater();
        });
    }
}

void RRTestService::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buf = m_buffers[socket];
    buf += socket->readAll();
    // The headers are parsed again on each call until the body is complete. This is cheap for
    // test-sized requests and keeps no state beyond the raw buffer.
    const int headerEnd = buf.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request req;
    qsizetype contentLength = 0;
    const QList<QByteArray> lines = buf.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    req.method = first.value(0);
    req.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            contentLength = value.toLongLong();
        } else if (name == "soapaction") {
            req.soapAction = value;
            req.hasSoapAction = true;
        } else if (name == "content-type") {
            req.contentType = value;
        } else if (name == "authorization") {
            req.authorization = value;
        }
    }
    // The 4 skips the blank CRLF line. For example, with headerEnd 120 and Content-Length 40, this
    // returns until 164 bytes are buffered. Without a Content-Length header the body is empty.
    if (buf.size() < headerEnd + 4 + contentLength)
        return; // body still coming
    req.body = buf.mid(headerEnd + 4, contentLength);
    // The buffer is cleared after a single request because every answer closes the connection.
    buf.clear();
    handle(socket, req);
}

void RRTestService::send(QTcpSocket *socket, int status, const QByteArray &body,
                         const QByteArray &extraHeaders)
{
    // Any status not listed here, including 500, is sent with the reason "Internal Server Error".
    const QByteArray reason = status == 200   ? "OK"
                              : status == 401 ? "Unauthorized"
                              : status == 404 ? "Not Found"
                                              : "Internal Server Error";
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n" +
                     "Content-Type: text/xml; charset=utf-8\r\n" +
                     "Content-Length: " + QByteArray::number(body.size()) + "\r\n" +
                     "Connection: close\r\n" + extraHeaders + "\r\n" + body;
    socket->write(out);
    // Writes the whole answer, then closes the connection, in line with the "Connection: close"
    // header.
    socket->disconnectFromHost();
}

void RRTestService::handle(QTcpSocket *socket, Request &req)
{
    if (req.method == "GET") {
        // The GET is recorded before the target and credentials are checked, so rejected fetches
        // also show in wsdlRequests().
        requests << req;
        if (req.target != "/soap2/?wsdl&v=4") {
            send(socket, 404, "no such page");
            return;
        }
        // Expects the Basic scheme over the configured user and password. An override WSDL is sent
        // only once this check passes.
        const QByteArray expected = "Basic " + (user.toUtf8() + ':' + password.toUtf8()).toBase64();
        if (req.authorization != expected) {
            send(socket, 401, "login required", "WWW-Authenticate: Basic realm=\"soap2\"\r\n");
            return;
        }
        send(socket, 200, wsdlOverride.isEmpty() ? m_wsdl : wsdlOverride);
        return;
    }
    if (req.method != "POST" || req.target != "/soap2/index.php") {
        requests << req;
        send(socket, 404, "no such page");
        return;
    }
    int status = 200;
    int delayMs = 0;
    bool drop = false;
    const QByteArray body = soapReply(req, &status, &delayMs, &drop);
    // The request is recorded only after soapReply(), so the entry holds the operation, parameters
    // and refusal that soapReply() filled in.
    requests << req;
    if (drop) {
        // abort() drops the connection without sending anything, so the client sees a broken
        // connection rather than a reply.
        socket->abort();
        return;
    }
    if (delayMs > 0) {
        // Using the socket as the timer's context cancels the delayed answer if the socket is
        // destroyed first. send() is static, so `this` is not captured.
        QTimer::singleShot(delayMs, socket, [socket, status, body] { send(socket, status, body); });
        return;
    }
    send(socket, status, body);
}

QStringList RRTestService::refusals() const
{
    QStringList out;
    // Only failures that went through `refuse` are listed. A wrong login or a missing reply file
    // produces a fault without setting `refusal`.
    for (const Request &r : requests)
        if (!r.refusal.isEmpty())
            out << r.refusal;
    return out;
}

QByteArray RRTestService::soapReply(Request &req, int *status, int *delayMs, bool *drop)
{
    *status = 500;
    const auto refuse = [&](const QString &why) {
        req.refusal = why;
        return faultEnvelope(QStringLiteral("SOAP-ENV:Client"), why);
    };
    if (!isXmlUtf8(req.contentType))
        return refuse(QStringLiteral("Content-Type must be text/xml; charset=utf-8, not \"%1\"")
                          .arg(QString::fromLatin1(req.contentType)));
    if (!req.hasSoapAction)
        return refuse(QStringLiteral("Request has no SOAPAction header"));
    Element envelope;
    QString why;
    if (!readDocument(req.body, envelope, &why))
        return refuse(why);
    if (envelope.local != QLatin1String("Envelope") || envelope.ns != kSoapEnv)
        return refuse(QStringLiteral("Request is not a SOAP 1.1 Envelope: {%1}%2")
                          .arg(envelope.ns, envelope.local));
    // A SOAP Header may come first. The Body must then be the second child, and anything else
    // counts as missing.
    const Element *bodyNode = firstChild(envelope);
    if (bodyNode && bodyNode->local == QLatin1String("Header") && bodyNode->ns == kSoapEnv)
        bodyNode = envelope.children.size() > 1 ? envelope.children[1].get() : nullptr;
    if (!bodyNode || bodyNode->local != QLatin1String("Body") || bodyNode->ns != kSoapEnv)
        return refuse(QStringLiteral("Request has no SOAP Body"));
    const Element *method = firstChild(*bodyNode);
    if (!method)
        return refuse(QStringLiteral("SOAP Body is empty"));
    req.operation = method->local;
    req.methodNamespace = method->ns;
    const QString op = req.operation;
    if (!m_soapActions.contains(op))
        return refuse(QStringLiteral("Unknown method ") + op);
    QByteArray action = req.soapAction;
    // Quotes are stripped only when they open and close the value, so both "urn:a" and urn:a match
    // the WSDL's soapAction.
    if (action.startsWith('"') && action.endsWith('"') && action.size() >= 2)
        action = action.mid(1, action.size() - 2);
    if (QString::fromUtf8(action) != m_soapActions.value(op))
        return refuse(QStringLiteral("Wrong SOAPAction ") + QString::fromUtf8(action));
    // The getCountyInfo method element is expected in the target namespace with a trailing '/'.
    // Every other method must use the target namespace exactly.
    const QString expectedNs =
        m_targetNamespace +
        (op == QLatin1String("getCountyInfo") ? QStringLiteral("/") : QString());
    if (req.methodNamespace != expectedNs)
        return refuse(QStringLiteral("Wrong namespace ") + req.methodNamespace);

    QStringList names;
    for (const auto &c : method->children) {
        names << c->local;
        req.params << qMakePair(c->local, c->text);
    }
    // The child names must equal the WSDL part list in both content and order. A missing, extra or
    // reordered parameter is refused.
    if (names != m_parts.value(op))
        return refuse(QStringLiteral("Bad parameters: ") + names.join(u','));
    // The last child is taken as the authentication block. Its xsi:type and its fields are
    // recorded for the test to inspect.
    const Element &auth = *method->children.back();
    req.authType = auth.xsiType;
    for (const auto &c : auth.children)
        req.auth.insert(c->local, c->text);
    if (req.auth.value(QStringLiteral("username")) != user ||
        req.auth.value(QStringLiteral("password")) != password ||
        req.auth.value(QStringLiteral("appKey")) != appKey ||
        req.auth.value(QStringLiteral("version")) != QLatin1String("4")) {
        // Without echoing, the fault gives no hint of which field was wrong.
        if (!echoRefusedLogin)
            return faultEnvelope(QStringLiteral("SOAP-ENV:Client"),
                                 QStringLiteral("Invalid login"));
        const QString given = req.auth.value(QStringLiteral("password"));
        // The given password is escaped for use inside a double-quoted attribute. The
        // percent-encoded and Base64 forms need no escaping in element text.
        QByteArray attr = given.toUtf8();
        attr.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
        const QByteArray detail =
            "<given password=\"" + attr + "\">" + QUrl::toPercentEncoding(given) + " Basic " +
            (req.auth.value(QStringLiteral("username")) + u':' + given).toUtf8().toBase64() +
            "</given>";
        return faultEnvelope(QStringLiteral("SOAP-ENV:Client"),
                             QStringLiteral("Invalid login for password ") + given, detail);
    }

    QStringList params;
    // Collects every parameter value except the last one, the authentication block. These values
    // choose the special cases and the reply file.
    for (qsizetype i = 0; i + 1 < req.params.size(); ++i)
        params << req.params[i].second;
    if (params.value(0) == QLatin1String("9002")) {
        *drop = true;
        return QByteArray();
    }
    if (params.value(0) == QLatin1String("9001"))
        *delayMs = slowMs;
    const QString dir = fixtureDir() + QStringLiteral("/replies/");
    QStringList candidates;
    if (!params.isEmpty())
        candidates << op + u'_' + params.join(u'_') << op + u'_' + params.first();
    candidates << op;
    for (const QString &c : candidates) {
        QFile f(dir + c + QStringLiteral(".xml"));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray reply = f.readAll();
            *status = reply.contains("Fault>") ? 500 : 200;
            return reply;
        }
    }
    // A well-formed call with no matching file gets a Server fault rather than a Client one.
    return faultEnvelope(QStringLiteral("SOAP-ENV:Server"), QStringLiteral("No data for ") + op);
}
