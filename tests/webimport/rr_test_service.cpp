#include "rr_test_service.h"


#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <pugixml.hpp>

#include <cstring>

namespace {

QString localName(const pugi::xml_node &n)
{
    const char *name = n.name();
    const char *colon = std::strrchr(name, ':');
    return QString::fromUtf8(colon ? colon + 1 : name);
}

QString prefixOf(const pugi::xml_node &n)
{
    const QString name = QString::fromUtf8(n.name());
    const int colon = name.indexOf(u':');
    return colon < 0 ? QString() : name.left(colon);
}

// The namespace URI an element's prefix stands for.
QString namespaceOf(const pugi::xml_node &n)
{
    const QString prefix = prefixOf(n);
    const QByteArray attr = prefix.isEmpty() ? QByteArray("xmlns") : "xmlns:" + prefix.toUtf8();
    for (pugi::xml_node p = n; p; p = p.parent())
        if (pugi::xml_attribute a = p.attribute(attr.constData()))
            return QString::fromUtf8(a.value());
    return QString();
}

pugi::xml_node childByLocal(const pugi::xml_node &n, const char *name)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == QLatin1String(name))
            return c;
    return pugi::xml_node();
}

QByteArray faultEnvelope(const QString &code, const QString &text,
                         const QByteArray &detail = QByteArray())
{
    QByteArray escaped = text.toUtf8();
    escaped.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>" +
           code.toUtf8() + "</faultcode><faultactor>test service</faultactor><faultstring>" +
           escaped +
           "</faultstring><detail>" +
           detail + "</detail></SOAP-ENV:Fault></SOAP-ENV:Body>"
           "</SOAP-ENV:Envelope>\n";
}

} // namespace

RRTestService::RRTestService(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    QFile f(fixtureDir() + QStringLiteral("/rr.wsdl"));
    if (f.open(QIODevice::ReadOnly))
        m_wsdl = f.readAll();
    pugi::xml_document doc;
    doc.load_buffer(m_wsdl.constData(), size_t(m_wsdl.size()));
    const pugi::xml_node defs = doc.child("definitions");
    m_targetNamespace = QString::fromUtf8(defs.attribute("targetNamespace").value());
    for (pugi::xml_node m = defs.child("message"); m; m = m.next_sibling("message")) {
        QStringList parts;
        for (pugi::xml_node p = m.child("part"); p; p = p.next_sibling("part"))
            parts << QString::fromUtf8(p.attribute("name").value());
        m_parts.insert(QString::fromUtf8(m.attribute("name").value()), parts);
    }
    const pugi::xml_node binding = defs.child("binding");
    for (pugi::xml_node o = binding.child("operation"); o; o = o.next_sibling("operation"))
        m_soapActions.insert(
            QString::fromUtf8(o.attribute("name").value()),
            QString::fromUtf8(o.child("soap:operation").attribute("soapAction").value()));
    connect(m_server, &QTcpServer::newConnection, this, &RRTestService::onNewConnection);
}

RRTestService::~RRTestService() = default;

QString RRTestService::fixtureDir()
{
    return QStringLiteral(JOV_TEST_SOURCE_DIR "/tests/fixtures/rr-service");
}

bool RRTestService::start()
{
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
    for (const Request &r : requests)
        n += r.operation == operation;
    return n;
}

int RRTestService::wsdlRequests() const
{
    int n = 0;
    for (const Request &r : requests)
        n += r.method == "GET";
    return n;
}

void RRTestService::onNewConnection()
{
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
        if (name == "content-length")
            contentLength = value.toLongLong();
        else if (name == "soapaction")
            req.soapAction = value;
        else if (name == "authorization")
            req.authorization = value;
    }
    if (buf.size() < headerEnd + 4 + contentLength)
        return; // body still coming
    req.body = buf.mid(headerEnd + 4, contentLength);
    buf.clear();
    handle(socket, req);
}

void RRTestService::send(QTcpSocket *socket, int status, const QByteArray &body,
                         const QByteArray &extraHeaders)
{
    const QByteArray reason = status == 200   ? "OK"
                              : status == 401 ? "Unauthorized"
                              : status == 404 ? "Not Found"
                                              : "Internal Server Error";
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n" +
                     "Content-Type: text/xml; charset=utf-8\r\n" +
                     "Content-Length: " + QByteArray::number(body.size()) + "\r\n" +
                     "Connection: close\r\n" + extraHeaders + "\r\n" + body;
    socket->write(out);
    socket->disconnectFromHost();
}

void RRTestService::handle(QTcpSocket *socket, Request &req)
{
    if (req.method == "GET") {
        requests << req;
        if (req.target != "/soap2/?wsdl&v=4") {
            send(socket, 404, "no such page");
            return;
        }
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
    requests << req;
    if (drop) {
        socket->abort();
        return;
    }
    if (delayMs > 0) {
        QTimer::singleShot(delayMs, socket, [socket, status, body] { send(socket, status, body); });
        return;
    }
    send(socket, status, body);
}

QByteArray RRTestService::soapReply(Request &req, int *status, int *delayMs, bool *drop)
{
    *status = 500;
    pugi::xml_document doc;
    if (!doc.load_buffer(req.body.constData(), size_t(req.body.size())))
        return faultEnvelope(QStringLiteral("SOAP-ENV:Client"), QStringLiteral("Bad XML"));
    const pugi::xml_node envelope = doc.document_element();
    const pugi::xml_node bodyNode = childByLocal(envelope, "Body");
    pugi::xml_node method = bodyNode.first_child();
    while (method && method.type() != pugi::node_element)
        method = method.next_sibling();
    req.operation = localName(method);
    req.methodNamespace = namespaceOf(method);
    const QString op = req.operation;
    if (!m_soapActions.contains(op))
        return faultEnvelope(QStringLiteral("SOAP-ENV:Client"),
                             QStringLiteral("Unknown method ") + op);
    QByteArray action = req.soapAction;
    if (action.startsWith('"') && action.endsWith('"') && action.size() >= 2)
        action = action.mid(1, action.size() - 2);
    if (QString::fromUtf8(action) != m_soapActions.value(op))
        return faultEnvelope(QStringLiteral("SOAP-ENV:Client"),
                             QStringLiteral("Wrong SOAPAction ") + QString::fromUtf8(action));
    const QString expectedNs =
        m_targetNamespace +
        (op == QLatin1String("getCountyInfo") ? QStringLiteral("/") : QString());
    if (req.methodNamespace != expectedNs)
        return faultEnvelope(QStringLiteral("SOAP-ENV:Client"),
                             QStringLiteral("Wrong namespace ") + req.methodNamespace);

    QStringList names;
    QList<pugi::xml_node> values;
    for (pugi::xml_node c = method.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        names << localName(c);
        values << c;
    }
    if (names != m_parts.value(op))
        return faultEnvelope(QStringLiteral("SOAP-ENV:Client"),
                             QStringLiteral("Bad parameters: ") + names.join(u','));
    const pugi::xml_node auth = values.last();
    const auto field = [&](const char *n) {
        return QString::fromUtf8(childByLocal(auth, n).child_value());
    };
    if (field("username") != user || field("password") != password || field("appKey") != appKey ||
        field("version") != QLatin1String("4")) {
        if (!echoRefusedLogin)
            return faultEnvelope(QStringLiteral("SOAP-ENV:Client"), QStringLiteral("Invalid login"));
        const QString given = field("password");
        QByteArray attr = given.toUtf8();
        attr.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
        const QByteArray detail =
            "<given password=\"" + attr + "\">" +
            QUrl::toPercentEncoding(given) + " Basic " +
            (field("username") + u':' + given).toUtf8().toBase64() + "</given>";
        return faultEnvelope(QStringLiteral("SOAP-ENV:Client"),
                             QStringLiteral("Invalid login for password ") + given, detail);
    }

    QStringList params;
    for (qsizetype i = 0; i + 1 < values.size(); ++i)
        params << QString::fromUtf8(values[i].child_value());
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
    return faultEnvelope(QStringLiteral("SOAP-ENV:Server"), QStringLiteral("No data for ") + op);
}
