// The generic SOAP client: service description, cache, call preparation, transport failures,
// faults and logs, against the local test service over real sockets.
#include "test_helpers.h"
#include "webimport/rr_service.h"
#include "webimport/soap_client.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>

using namespace jov;

namespace {

// Target namespace of the fixture description; it is checked against the parsed model, the
// SOAPAction header and the method namespace of requests.
const QString kTns = QStringLiteral("http://api.radioreference.com/soap2");

QByteArray fixtureWsdl()
{
    // The same bytes the test service hands out: downloadsAndCachesTheDescription compares the
    // written cache with them.
    return readAll(RRTestService::fixtureDir() + QStringLiteral("/rr.wsdl"));
}

// A port nobody listens on.
quint16 closedPort()
{
    // Listening on port 0 lets the system pick a free port; once the server is closed, a
    // connection to that port is refused unless another listener takes it in the meantime.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // mkpath creates any missing parent folders, so a cache path such as the nested one in
    // downloadsAndCachesTheDescription can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY inside a void helper returns from the helper only; the failure is recorded and the
    // calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The QFile destructor at the end of the scope closes and flushes the file before the client
    // reads it.
    f.write(bytes);
}

// One POST written by hand, for requests the client would never send.
struct RawReply
{
    // Stays 0 when no whole reply arrived, because the connection did not open or did not close
    // within five seconds.
    int status = 0;
    QByteArray body;
};

RawReply rawPost(quint16 port, const QByteArray &headers, const QByteArray &body)
{
    RawReply r;
    QTcpSocket s;
    // The spies are created before connectToHost so that a quick connected or disconnected signal
    // is not missed.
    QSignalSpy connected(&s, &QTcpSocket::connected);
    QSignalSpy closed(&s, &QTcpSocket::disconnected);
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!connected.wait(5000))
        return r;
    // Request line and Host are written by hand and Content-Length comes from the body; each
    // caller header must end in CR LF, since they are put in as given.
    s.write("POST /soap2/index.php HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
            "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // The reply is read only after the server has closed the connection, so the service must close
    // the connection after each answer for the status to be filled.
    if (!closed.wait(5000))
        return r;
    const QByteArray all = s.readAll();
    // Bytes 9 to 11 of the status line hold the code: in "HTTP/1.1 500 ..." they give 500.
    r.status = all.mid(9, 3).toInt(); // "HTTP/1.1 500 ..."
    // The body starts right after the first blank line that ends the headers.
    r.body = all.mid(all.indexOf("\r\n\r\n") + 4);
    return r;
}

// The text of the first element with this local name, read with a parser the client does not use.
QString elementText(const QByteArray &xml, QStringView local)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == local)
            return r.readElementText(QXmlStreamReader::IncludeChildElements);
    return QString();
}

// Answers every POST with a well-formed envelope, but only after the waiting time it was given.
class LateTransport : public HttpTransport
{
public:
    // Only post is used by the calls below; get gives back a default reply.
    HttpReply get(const QUrl &, const QString &, const QString &) override { return {}; }
    HttpReply post(const QUrl &, const QByteArray &, const QByteArray &) override
    {
        // Sleeps 50 ms longer than the time-out the client set, so that an answer which the
        // transport delivers in full comes in after the call's deadline.
        QThread::msleep(m_limitMs + 50);
        HttpReply r;
        r.status = 200;
        r.body = "<E:Envelope xmlns:E=\"http://schemas.xmlsoap.org/soap/envelope/\"><E:Body>"
                 "<getUserDataResponse/></E:Body></E:Envelope>";
        return r;
    }
    // The client passes its time-out through setLimits; the byte limit is not used here.
    void setLimits(int timeoutMs, qint64) override { m_limitMs = timeoutMs; }

private:
    // Stays 0 until the client calls setLimits.
    int m_limitMs = 0;
};

} // namespace

class TestSoapClient : public QObject
{
    Q_OBJECT

private slots:
    void parsesTheServiceDescription();
    void reportsBrokenDescriptions_data();
    void reportsBrokenDescriptions();
    void preparesEveryOperation();
    void joinsCachedLines_data();
    void joinsCachedLines();

    void downloadsAndCachesTheDescription();
    void cachedDescriptionNeedsNoNetwork();
    void unusableCacheIsFetchedAgain();
    void downloadFailures_data();
    void downloadFailures();

    void requestEnvelope();
    void requestIsOneWellFormedDocument_data();
    void requestIsOneWellFormedDocument();
    void unsendableTextIsRefused();
    void serviceRefusesMalformedRequests_data();
    void serviceRefusesMalformedRequests();
    void faultIsShownAndLogged();
    void passwordNeverReachesTheFaultLog_data();
    void passwordNeverReachesTheFaultLog();
    void referencesResolve();
    void readingPastTheDeadlineStops();
    void callFailures_data();
    void callFailures();
    void answerReadAfterTheTimeOutIsATimeOut();
    void unexpectedReturnKeepsTarget();
    void missingOperationSendsNothing();
    void overlappingCallsAreRefused();
    void traceLog();
};

void TestSoapClient::parsesTheServiceDescription()
{
    WsdlModel m;
    QList<WsdlProblem> problems;
    // parse_wsdl returns whether the description could be read and lists each problem it found.
    QVERIFY(parse_wsdl(fixtureWsdl(), m, &problems));
    // Problems are printed before the check so that a failure shows what was found.
    for (const WsdlProblem &p : problems)
        qWarning() << p.number << p.description;
    QVERIFY(problems.isEmpty());

    QCOMPARE(m.targetNamespace, kTns);
    QCOMPARE(m.xmlnsTns, kTns);
    QCOMPARE(m.xmlnsSoap, QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/"));
    QCOMPARE(m.schemaTargetNamespace, kTns);
    QCOMPARE(m.imports.size(), 2);
    QCOMPARE(m.portTypeName, QStringLiteral("RRWebServicePortType"));
    QCOMPARE(m.portOperations.size(), RROperationCount);
    QCOMPARE(m.bindingOperations.size(), RROperationCount);
    // Each operation has an input and an output message, so twice the number of operations.
    QCOMPARE(m.messages.size(), 2 * RROperationCount);
    QCOMPARE(m.bindingStyle, QStringLiteral("rpc"));
    QCOMPARE(m.bindingTransport, QStringLiteral("http://schemas.xmlsoap.org/soap/http"));
    QCOMPARE(m.serviceName, QStringLiteral("RRWebService"));
    QCOMPARE(m.portName, QStringLiteral("RRWebServicePort"));
    QCOMPARE(m.portBinding, QStringLiteral("tns:RRWebServiceBinding"));
    QCOMPARE(m.addressLocation, QStringLiteral("http://127.0.0.1/soap2/index.php"));

    // A structure: its element list in document order.
    const auto type = [&](const QString &name) {
        for (const WsdlComplexType &t : m.types)
            if (t.name == name)
                return t;
        return WsdlComplexType();
    };
    const WsdlComplexType tg = type(QStringLiteral("Talkgroup"));
    // Elements are pairs of name and type; Talkgroup has 11 of them, the eighth of which (index 7)
    // is the tag list type.
    QCOMPARE(tg.elements.size(), 11);
    QCOMPARE(tg.elements.first().first, QStringLiteral("tgId"));
    QCOMPARE(tg.elements.first().second, QStringLiteral("xsd:int"));
    QCOMPARE(tg.elements.at(7).second, QStringLiteral("tns:TagIdList"));
    QVERIFY(!tg.isArray);
    // An array type.
    const WsdlComplexType list = type(QStringLiteral("TalkgroupList"));
    QVERIFY(list.isArray);
    // An array type keeps no element list; its item type is in arrayType, with the restriction
    // base and attribute ref beside it.
    QVERIFY(list.elements.isEmpty());
    QCOMPARE(list.restrictionBase, QStringLiteral("SOAP-ENC:Array"));
    QCOMPARE(list.attributeRef, QStringLiteral("SOAP-ENC:arrayType"));
    QCOMPARE(list.arrayType, QStringLiteral("tns:Talkgroup[]"));

    // The first port operation in document order is getTrsTalkgroups, the same one that
    // rr_operation_name gives for 0.
    const WsdlPortOperation &op0 = m.portOperations.first();
    QCOMPARE(op0.name, QStringLiteral("getTrsTalkgroups"));
    QCOMPARE(op0.documentation, QStringLiteral("Talkgroups of a trunked system"));
    QCOMPARE(op0.input, QStringLiteral("tns:getTrsTalkgroups"));
    QCOMPARE(op0.output, QStringLiteral("tns:getTrsTalkgroupsResponse"));
    const WsdlBindingOperation &b0 = m.bindingOperations.first();
    // soapAction is the namespace, '#' and the operation name, the form preparesEveryOperation
    // expects for every operation.
    QCOMPARE(b0.soapAction, kTns + QStringLiteral("#getTrsTalkgroups"));
    QCOMPARE(b0.style, QStringLiteral("rpc"));
    QCOMPARE(b0.input.use, QStringLiteral("encoded"));
    QCOMPARE(b0.output.ns, kTns);
    QCOMPARE(b0.output.encodingStyle, QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/"));
}

void TestSoapClient::reportsBrokenDescriptions_data()
{
    QTest::addColumn<QByteArray>("wsdl");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("problem"); // a word of the one expected problem, empty for none
    QTest::addColumn<int>("operations");

    // The prefixes are declared with short dummy values; only whether a prefix is declared matters
    // in the rows below.
    const QByteArray head =
        "<definitions xmlns=\"w\" xmlns:soap=\"s\" xmlns:SOAP-ENC=\"e\" xmlns:SOAP-ENV=\"v\" "
        "xmlns:wsdl=\"w\" xmlns:tns=\"t\" xmlns:xsi=\"x\" targetNamespace=\"urn:t\">";
    // "%1" sits in the soap:operation of the first operation and is replaced either by a
    // soapAction attribute or by nothing.
    const QByteArray twoOps =
        "<binding name=\"B\" type=\"tns:P\"><soap:binding style=\"rpc\" transport=\"h\"/>"
        "<operation name=\"a\"><soap:operation %1 style=\"rpc\"/>"
        "<input><soap:body use=\"encoded\" namespace=\"urn:t\" encodingStyle=\"e\"/></input>"
        "<output><soap:body use=\"encoded\" namespace=\"urn:t\" "
        "encodingStyle=\"e\"/></output></operation>"
        "<operation name=\"b\"><soap:operation soapAction=\"urn:t#b\" style=\"rpc\"/>"
        "<input><soap:body use=\"encoded\" namespace=\"urn:t\" encodingStyle=\"e\"/></input>"
        "<output><soap:body use=\"encoded\" namespace=\"urn:t\" "
        "encodingStyle=\"e\"/></output></operation>"
        "</binding></definitions>";
    // Both operations read and no problem reported.
    QTest::newRow("complete") << head + QByteArray(twoOps).replace("%1", "soapAction=\"urn:t#a\"")
                              << true << QString() << 2;
    // A missing soapAction is reported as one problem, yet both operations are still read.
    QTest::newRow("missing soapAction, the rest is read")
        << head + QByteArray(twoOps).replace("%1", "") << true << QStringLiteral("soapAction") << 2;
    // Removing the xmlns:wsdl declaration gives one problem that names it, but the document still
    // counts as read; it has no binding, so 0 operations.
    QTest::newRow("missing declaration")
        << QByteArray(head).replace(" xmlns:wsdl=\"w\"", "") + "<message name=\"m\"/></definitions>"
        << true << QStringLiteral("xmlns:wsdl") << 0;
    // A complexType with a sequence is kept by its name with no elements, and without a problem.
    QTest::newRow("sequence type keeps no elements")
        << head + "<types><xsd:schema targetNamespace=\"urn:t\"><xsd:complexType name=\"S\">"
                  "<xsd:sequence><xsd:element name=\"a\" type=\"xsd:int\"/></xsd:sequence>"
                  "</xsd:complexType></xsd:schema></types></definitions>"
        << true << QString() << 0;
    // A root other than definitions cannot be read and is reported.
    QTest::newRow("no definitions")
        << QByteArray("<other><x/></other>") << false << QStringLiteral("definitions") << 0;
    // A definitions element with no content cannot be read, yet no problem is listed.
    QTest::newRow("empty definitions") << head + "</definitions>" << false << QString() << 0;
    // A mismatched closing tag is reported as not XML.
    QTest::newRow("not XML") << QByteArray("<definitions><x></definitions>") << false
                             << QStringLiteral("not XML") << 0;
}

void TestSoapClient::reportsBrokenDescriptions()
{
    QFETCH(QByteArray, wsdl);
    QFETCH(bool, read);
    QFETCH(QString, problem);
    QFETCH(int, operations);

    WsdlModel m;
    QList<WsdlProblem> problems;
    // The return value must match the read column.
    QCOMPARE(parse_wsdl(wsdl, m, &problems), read);
    QCOMPARE(m.bindingOperations.size(), operations);
    if (problem.isEmpty()) {
        QVERIFY(problems.isEmpty());
    } else {
        // Exactly one problem when one is expected, and its description must contain the given
        // word.
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().description.contains(problem),
                 qPrintable(problems.first().description));
    }
    // The data tag chooses the extra checks for two of the rows.
    if (QTest::currentDataTag() == QByteArray("missing soapAction, the rest is read")) {
        QCOMPARE(m.bindingOperations.at(0).soapAction, QString());
        QCOMPARE(m.bindingOperations.at(0).style, QStringLiteral("rpc"));
        QCOMPARE(m.bindingOperations.at(1).soapAction, QStringLiteral("urn:t#b"));
    }
    if (QTest::currentDataTag() == QByteArray("sequence type keeps no elements")) {
        QCOMPARE(m.types.size(), 1);
        QCOMPARE(m.types.first().name, QStringLiteral("S"));
        QVERIFY(m.types.first().elements.isEmpty());
    }
}

void TestSoapClient::preparesEveryOperation()
{
    QTemporaryDir dir;
    // With the description already cached in the data folder, InitSoap reads it and needs no
    // download.
    writeFile(dir.path() + QStringLiteral("/RR_Soap.wsdl"), fixtureWsdl());
    SoapConfig c;
    c.dataFolder = dir.path();
    SoapClient client(c);
    QVERIFY(client.InitSoap());
    QVERIFY(client.messages().isEmpty());

    for (int n = 0; n < RROperationCount; ++n) {
        const QString name = rr_operation_name(n);
        // The operation name is passed as the failure text, so a failing number shows which
        // operation it is.
        QVERIFY2(client.PrepareCall(n), qPrintable(name));
        const SoapCallInfo &call = client.callInfo();
        QCOMPARE(call.operation, name);
        QCOMPARE(call.input, QStringLiteral("tns:") + name);
        QCOMPARE(call.output, QStringLiteral("tns:") + name + QStringLiteral("Response"));
        QCOMPARE(call.binding.soapAction, kTns + u'#' + name);
        // authInfo is the last input part of every operation, and each has a single output part.
        QCOMPARE(call.inputParts.last().name, QStringLiteral("authInfo"));
        QCOMPARE(call.outputParts.size(), 1);
    }
    // The comma operator runs PrepareCall(0) first and then binds tg to the client's call info for
    // that operation.
    const SoapCallInfo &tg = (client.PrepareCall(0), client.callInfo());
    // getTrsTalkgroups has five input parts: sid, tgCid, tgTag, tgDec and authInfo, the order
    // requestEnvelope sees on the wire.
    QCOMPARE(tg.inputParts.size(), 5);
    QCOMPARE(tg.inputParts.at(1).name, QStringLiteral("tgCid"));

    // A number past the last operation is refused and leaves no operation name in the call info;
    // -1 is refused too.
    QVERIFY(!client.PrepareCall(RROperationCount));
    QCOMPARE(client.callInfo().operation, QString());
    QVERIFY(!client.PrepareCall(-1));
}

void TestSoapClient::joinsCachedLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("joined");
    // CR LF between tags disappears completely.
    QTest::newRow("between tags") << QByteArray("<a>\r\n<b/>\r\n</a>\r\n")
                                  << QByteArray("<a><b/></a>");
    // A line break before indentation is dropped, while the indentation spaces stay.
    QTest::newRow("indented") << QByteArray("<a\n   x=\"1\"/>") << QByteArray("<a   x=\"1\"/>");
    // A line break where an attribute starts becomes a single space, so the attributes stay
    // separated.
    QTest::newRow("attribute alone on a line")
        << QByteArray("<a\nx=\"1\"\ny=\"2\"/>") << QByteArray("<a x=\"1\" y=\"2\"/>");
    QTest::newRow("one line") << QByteArray("<a/>") << QByteArray("<a/>");
}

void TestSoapClient::joinsCachedLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, joined);
    QCOMPARE(join_cache_lines(text), joined);
}

void TestSoapClient::downloadsAndCachesTheDescription()
{
    RRTestService service;
    QVERIFY(service.start());
    QTemporaryDir dir;
    SoapClient client(testConfig(service, dir));
    client.setLogin(service.user, service.password);

    QVERIFY(client.InitSoap());
    QVERIFY(client.soapReady());
    QVERIFY2(client.messages().isEmpty(), qPrintable(client.messages().join(u'\n')));
    // wsdlRequests counts description downloads; the first recorded request asks for the
    // description with version 4.
    QCOMPARE(service.wsdlRequests(), 1);
    QCOMPARE(service.requests.first().target, QByteArray("/soap2/?wsdl&v=4"));
    QCOMPARE(readAll(client.cacheFile()), fixtureWsdl());
    // The cache sits in a fixed path below the temporary folder.
    QCOMPARE(client.cacheFile(), dir.path() + QStringLiteral("/vemarsoap/JOV433/RR_Soap.wsdl"));
    QCOMPARE(client.wsdl().portOperations.size(), RROperationCount);
    // InitSoap fills the credentials; the same appKey and version reach the service in
    // requestEnvelope.
    QCOMPARE(client.credentials().appKey, QStringLiteral("12345678"));
    QCOMPARE(client.credentials().version, QStringLiteral("4"));

    // The next initialisation uses the cache, read back as one line.
    QVERIFY(client.InitSoap());
    // The second InitSoap reads the cache: the download count stays at 1.
    QCOMPARE(service.wsdlRequests(), 1);
    // The description read back from the cache is held as a single line.
    QVERIFY(!client.wsdlText().contains('\n'));
    QCOMPARE(client.wsdl().portOperations.size(), RROperationCount);
}

void TestSoapClient::cachedDescriptionNeedsNoNetwork()
{
    QTemporaryDir dir;
    RRTestService service;
    // The service is never started and the endpoint is a closed port, so the cache alone must
    // supply the description.
    SoapConfig c = testConfig(service, dir);
    c.endpoint = QStringLiteral("http://127.0.0.1:%1/soap2/").arg(closedPort());
    // An older cache written with CR LF, attributes of the root split over lines.
    QByteArray wsdl = fixtureWsdl();
    // The line break before xmlns:tns is the case of an attribute alone on a line from
    // joinsCachedLines; the check on xmlnsTns below shows that it is still read.
    wsdl.replace("\n", "\r\n").replace(" xmlns:tns=", "\r\nxmlns:tns=");
    writeFile(c.dataFolder + QStringLiteral("/RR_Soap.wsdl"), wsdl);

    SoapClient client(c);
    client.setLogin(QStringLiteral("u"), QStringLiteral("p"));
    QVERIFY(client.InitSoap());
    QVERIFY(client.messages().isEmpty());
    QCOMPARE(client.wsdl().portOperations.size(), RROperationCount);
    QCOMPARE(client.wsdl().xmlnsTns, kTns);
}

void TestSoapClient::unusableCacheIsFetchedAgain()
{
    RRTestService service;
    QVERIFY(service.start());
    QTemporaryDir dir;
    SoapClient client(testConfig(service, dir));
    client.setLogin(service.user, service.password);
    // A cut-off cache cannot be parsed, so InitSoap downloads the description again and overwrites
    // the file.
    writeFile(client.cacheFile(), "<definitions xmlns=\"cut off");

    QVERIFY(client.InitSoap());
    QCOMPARE(service.wsdlRequests(), 1);
    QCOMPARE(readAll(client.cacheFile()), fixtureWsdl());
    QCOMPARE(client.wsdl().portOperations.size(), RROperationCount);
}

void TestSoapClient::downloadFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("requests");
    // Follows the transport errors, but neither the login refusal nor the https rule.
    const QString noWsdl = QStringLiteral("Error, can't load WSDL site, check firewall settings");
    QTest::newRow("wrong password")
        << QStringLiteral("password") << QStringList{SoapClient::loginRefusedMessage()} << 1;
    // A closed port gives no request at the service at all.
    QTest::newRow("no server") << QStringLiteral("closed")
                               << QStringList{QStringLiteral("Error, Can not connect to server."),
                                              noWsdl}
                               << 0;
    QTest::newRow("wrong page")
        << QStringLiteral("path")
        << QStringList{QStringLiteral("HTTP connect error: 404 - Not Found"), noWsdl} << 1;
    QTest::newRow("not a service description")
        << QStringLiteral("html")
        << QStringList{QStringLiteral(
                           "HTTP connect error: 9002 - The answer is not a service description"),
                       noWsdl}
        << 1;
    // "%1" stands for the endpoint and is filled in by the test itself; with plain http not
    // allowed nothing is sent.
    QTest::newRow("plain http not allowed")
        << QStringLiteral("plain")
        << QStringList{QStringLiteral("Error, the service address must use https: %1")} << 0;
}

void TestSoapClient::downloadFailures()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, messages);
    QFETCH(int, requests);

    RRTestService service;
    QVERIFY(service.start());
    QTemporaryDir dir;
    SoapConfig c = testConfig(service, dir);
    // A copy, so that appending 'x' breaks only the login used by the client.
    QString password = service.password;
    if (fault == QLatin1String("password"))
        password += u'x';
    else if (fault == QLatin1String("closed"))
        c.endpoint = QStringLiteral("http://127.0.0.1:%1/soap2/").arg(closedPort());
    else if (fault == QLatin1String("path"))
        c.endpoint += QStringLiteral("v2/");
    else if (fault == QLatin1String("html"))
        service.wsdlOverride = "<html><body>Please log in to the proxy</body></html>";
    else if (fault == QLatin1String("plain"))
        c.allowPlainHttp = false;
    // Fills the endpoint into each expected message that holds "%1".
    for (QString &m : messages)
        if (m.contains(QLatin1String("%1")))
            m = m.arg(c.endpoint);

    SoapClient client(c);
    client.setLogin(service.user, password);
    QVERIFY(!client.InitSoap());
    QVERIFY(!client.soapReady());
    QCOMPARE(client.messages(), messages);
    QCOMPARE(client.loginRefused(), fault == QLatin1String("password"));
    QCOMPARE(service.requests.size(), requests);
    // A failed InitSoap writes no cache file.
    QVERIFY(!QFile::exists(client.cacheFile()));
}

// What goes over the wire: method, namespace, SOAPAction, parameters and authInfo last.
void TestSoapClient::requestEnvelope()
{
    RRTestService service;
    QVERIFY(service.start());
    QTemporaryDir dir;
    SoapClient client(testConfig(service, dir));
    client.setLogin(service.user, service.password);
    QVERIFY(client.InitSoap());
    RRService rr(client);

    QList<RRTalkgroup> tgs;
    QVERIFY(rr.getTrsTalkgroups(100, 1, tgs));
    QVERIFY(rr.getCountyInfo(1));
    QVERIFY2(client.messages().isEmpty(), qPrintable(client.messages().join(u'\n')));

    QVERIFY2(service.refusals().isEmpty(), qPrintable(service.refusals().join(u'\n')));

    // As the service read it, not as the client meant it.
    const RRTestService::Request &tg = service.requests.at(1);
    QCOMPARE(tg.target, QByteArray("/soap2/index.php"));
    QCOMPARE(tg.contentType, QByteArray("text/xml; charset=utf-8"));
    QCOMPARE(tg.soapAction, QByteArray("\"http://api.radioreference.com/soap2#getTrsTalkgroups\""));
    QCOMPARE(tg.operation, QStringLiteral("getTrsTalkgroups"));
    QCOMPARE(tg.methodNamespace, kTns);
    QStringList params;
    for (const auto &p : tg.params)
        params << p.first + u'=' + p.second;
    // Parameters arrive in order with authInfo last; its text is empty because its content is the
    // structure checked in tg.auth.
    QCOMPARE(params, (QStringList{QStringLiteral("sid=100"), QStringLiteral("tgCid=1"),
                                  QStringLiteral("tgTag=0"), QStringLiteral("tgDec=0"),
                                  QStringLiteral("authInfo=")}));
    QCOMPARE(tg.auth.value(QStringLiteral("username")), service.user);
    QCOMPARE(tg.auth.value(QStringLiteral("password")), service.password);
    QCOMPARE(tg.auth.value(QStringLiteral("appKey")), QStringLiteral("12345678"));
    QCOMPARE(tg.auth.value(QStringLiteral("version")), QStringLiteral("4"));
    // The xsi:type of authInfo, resolved to the form {namespace}local.
    QCOMPARE(tg.authType, u'{' + kTns + QStringLiteral("}authInfo"));

    // The county call alone carries the namespace with a trailing "/".
    QCOMPARE(service.requests.at(2).methodNamespace, kTns + u'/');
}

// Read back with QXmlStreamReader, which the client does not use: one declaration, at the very
// start, and every text as it was given.
void TestSoapClient::requestIsOneWellFormedDocument_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("scanfan");
    // Markup characters, including the "]]>" sequence, must come back as the same text.
    QTest::newRow("markup characters") << QStringLiteral("a&b<c>\"d'e]]>f");
    // Holds a character outside the Basic Multilingual Plane, which is a surrogate pair in
    // QString.
    QTest::newRow("beyond ASCII") << QStringLiteral("Z\u00fcrich \u2713 \U0001D11E");
    QTest::newRow("empty") << QString();
}

void TestSoapClient::requestIsOneWellFormedDocument()
{
    QFETCH(QString, text);
    // The envelope is built directly, with no client or service.
    SoapEnvelope env;
    env.setMethod(QStringLiteral("getTag"), kTns);
    env.addInt(QStringLiteral("id"), -7);
    env.addText(QStringLiteral("name"), text);
    env.addStruct(QStringLiteral("authInfo"),
                  {{QStringLiteral("username"), text}, {QStringLiteral("password"), text}},
                  QStringLiteral("tns:authInfo"));
    QVERIFY(env.canSerialize());

    // Serialized twice: once in full and once with the password field masked.
    for (const QString &mask : {QString(), QStringLiteral("password")}) {
        const QByteArray xml = env.serialize(mask);
        // The declaration comes first and the root element follows it directly.
        QVERIFY2(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><"), xml.constData());
        QCOMPARE(xml.count("<?xml"), 1);
        QXmlStreamReader r(xml);
        QStringList seen;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement())
                seen << r.namespaceUri().toString() + u'|' + r.name().toString();
        }
        QVERIFY2(!r.hasError(), qPrintable(r.errorString() + u'\n' + QString::fromUtf8(xml)));
        QCOMPARE(seen.first(),
                 QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/|Envelope"));
        QCOMPARE(seen.at(1), QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/|Body"));
        QCOMPARE(seen.at(2), kTns + QStringLiteral("|getTag"));
        QCOMPARE(elementText(xml, u"id"), QStringLiteral("-7"));
        QCOMPARE(elementText(xml, u"name"), text);
        QCOMPARE(elementText(xml, u"username"), text);
        // The masked password shows as eight asterisks whatever the length of the text, even for
        // the empty row.
        QCOMPARE(elementText(xml, u"password"), mask.isEmpty() ? text : QStringLiteral("********"));
    }
}

// A text XML cannot carry would make the request malformed: it is not sent at all.
void TestSoapClient::unsendableTextIsRefused()
{
    RRTestService service;
    // U+0001 is not allowed in XML 1.0, so a password that holds it cannot be sent.
    service.password = QStringLiteral("pass\x01word");
    QVERIFY(service.start());
    QTemporaryDir dir;
    SoapConfig c = testConfig(service, dir);
    // With the description cached, InitSoap makes no download request, which is how
    // service.requests can stay empty.
    writeFile(c.dataFolder + QStringLiteral("/RR_Soap.wsdl"), fixtureWsdl());
    SoapClient client(c);
    client.setLogin(service.user, service.password);
    QVERIFY(client.InitSoap());
    RRService rr(client);

    QVERIFY(!rr.getUserData());
    QCOMPARE(client.messages(),
             QStringList{QStringLiteral("Oeps, an error occurred: 9008 - \"password\" holds a "
                                        "character that cannot be sent")});
    // The request is refused before anything is sent.
    QVERIFY(service.requests.isEmpty());

    SoapEnvelope env;
    // A lone high surrogate has no UTF-8 form; canSerialize refuses it and names the field in its
    // reason.
    env.addText(QStringLiteral("name"), QString(QChar(0xD800)) + u'x'); // a lone surrogate
    QString why;
    QVERIFY(!env.canSerialize(&why));
    QVERIFY(why.contains(QLatin1String("\"name\"")));
}

// The test service itself: a request a strict server refuses is refused here too, with a fault
// naming the problem; the well-formed one next to it is served.
void TestSoapClient::serviceRefusesMalformedRequests_data()
{
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("problem"); // empty: served

    // Valid headers, each ending in CR LF as rawPost expects.
    const QByteArray headers = "Content-Type: text/xml; charset=utf-8\r\n"
                               "SOAPAction: \"http://api.radioreference.com/soap2#getTag\"\r\n";
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The password holds escaped markup, so the well-formed row also checks that entities are
    // accepted.
    const QByteArray body =
        decl + "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><SOAP-ENV:Body>"
               "<ns1:getTag xmlns:ns1=\"http://api.radioreference.com/soap2\">"
               "<id xsi:type=\"xsd:int\">0</id><authInfo xsi:type=\"ns1:authInfo\">"
               "<username>scanfan</username><password>pa55:word&amp;&lt;x&gt;</password>"
               "<appKey>12345678</appKey><version>4</version></authInfo></ns1:getTag>"
               "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    // Works on its own copy, so each row's edit leaves body unchanged.
    const auto edit = [](QByteArray b, const char *from, const char *to) {
        return b.replace(from, to);
    };

    QTest::newRow("well-formed") << headers << body << QString();
    // Header values are matched without regard to case, and a quoted charset is accepted.
    QTest::newRow("header values in other case")
        << QByteArray(headers).replace("text/xml; charset=utf-8", "Text/XML; Charset=\"UTF-8\"")
        << body << QString();
    // The declaration is optional.
    QTest::newRow("no declaration") << headers << body.mid(decl.size()) << QString();
    QTest::newRow("two declarations")
        << headers << decl + body << QStringLiteral("XML declaration not at start");
    QTest::newRow("blank before the declaration")
        << headers << " " + body << QStringLiteral("XML declaration not at start");
    QTest::newRow("declaration at the end")
        << headers << body + decl << QStringLiteral("XML declaration not at start");
    QTest::newRow("undeclared element prefix")
        << headers << edit(body, " xmlns:ns1=\"http://api.radioreference.com/soap2\"", "")
        << QStringLiteral("Namespace prefix 'ns1' not declared");
    QTest::newRow("undeclared prefix in xsi:type")
        << headers << edit(body, "\"ns1:authInfo\"", "\"tns:authInfo\"")
        << QStringLiteral("Namespace prefix 'tns' of xsi:type");
    QTest::newRow("mismatched tag")
        << headers << edit(body, "</id>", "</ix>") << QStringLiteral("not well-formed");
    // The character reference &#1; names a character XML 1.0 does not allow.
    QTest::newRow("control character")
        << headers << edit(body, "pa55", "pa&#1;55") << QStringLiteral("not well-formed");
    QTest::newRow("document type declaration")
        << headers << edit(body, "?><SOAP-ENV:Envelope", "?><!DOCTYPE x><SOAP-ENV:Envelope")
        << QStringLiteral("document type declaration");
    QTest::newRow("SOAP 1.2 envelope") << headers
                                       << edit(body, "http://schemas.xmlsoap.org/soap/envelope/",
                                               "http://www.w3.org/2003/05/soap-envelope")
                                       << QStringLiteral("not a SOAP 1.1 Envelope");
    QTest::newRow("no body") << headers << edit(body, "SOAP-ENV:Body", "SOAP-ENV:Header")
                             << QStringLiteral("no SOAP Body");
    QTest::newRow("plain text") << QByteArray(headers).replace("text/xml", "text/plain") << body
                                << QStringLiteral("Content-Type must be text/xml; charset=utf-8");
    QTest::newRow("no charset") << QByteArray(headers).replace("; charset=utf-8", "") << body
                                << QStringLiteral("Content-Type must be text/xml; charset=utf-8");
    // Cutting the headers at SOAPAction drops that header and keeps Content-Type.
    QTest::newRow("no SOAPAction") << QByteArray(headers).left(headers.indexOf("SOAPAction"))
                                   << body << QStringLiteral("no SOAPAction header");
}

void TestSoapClient::serviceRefusesMalformedRequests()
{
    QFETCH(QByteArray, headers);
    QFETCH(QByteArray, body);
    QFETCH(QString, problem);

    RRTestService service;
    QVERIFY(service.start());
    const RawReply reply = rawPost(service.port(), headers, body);
    // Each POST is recorded, whether it was served or refused.
    QCOMPARE(service.requests.size(), 1);
    if (problem.isEmpty()) {
        QCOMPARE(reply.status, 200);
        QVERIFY(service.refusals().isEmpty());
        QCOMPARE(service.requests.first().operation, QStringLiteral("getTag"));
        return;
    }
    QCOMPARE(reply.status, 500);
    // A refusal is a SOAP fault with HTTP 500 and a Client fault code.
    QCOMPARE(elementText(reply.body, u"faultcode"), QStringLiteral("SOAP-ENV:Client"));
    const QString faultString = elementText(reply.body, u"faultstring");
    QVERIFY2(faultString.contains(problem), qPrintable(faultString));
    // The refusal list holds exactly this fault string, so cleanup-style checks elsewhere see each
    // refused request.
    QCOMPARE(service.refusals(), QStringList{faultString});
}

void TestSoapClient::faultIsShownAndLogged()
{
    RRTestService service;
    QVERIFY(service.start());
    QTemporaryDir dir;
    SoapClient client(testConfig(service, dir));
    client.setLogin(service.user, service.password);
    QVERIFY(client.InitSoap());
    RRService rr(client);

    // For county 9003 the service answers with a fault; the client reports the formatted fault and
    // then the HTTP 500 line.
    QVERIFY(!rr.getCountyInfo(9003));
    QCOMPARE(
        client.messages(),
        (QStringList{QStringLiteral("FaultCode:   SOAP-ENV:Client\n"
                                    "FaultActor:  http://api.radioreference.com/soap2/index.php\n"
                                    "FaultString: Invalid county\n"
                                    "FaultDetail: county 9003 does not exist"),
                     QStringLiteral("Oeps, an error occurred: 500 - Internal Server Error")}));
    // Logged although tracing is off; the password never reaches the file.
    const QByteArray log = readAll(client.faultLogFile());
    // The log entry lists application, key, user and a masked password, each line ending in CR LF.
    QVERIFY(log.contains(
        "\r\nApplication: 250\r\nKey:12345678\r\nUSer:scanfan\r\nPW:********\r\nVersion:4\r\n"));
    QVERIFY(log.contains("Invalid county"));
    QVERIFY(!log.contains(service.password.toUtf8()));
    QVERIFY(!QFile::exists(client.traceFile()));

    // A refused login is a fault too; every fault appends.
    client.config().appKey = 87654321;
    QVERIFY(client.InitSoap());
    QVERIFY(!rr.getCountryInfo(1));
    // The third message, after the two from the county fault.
    QVERIFY(client.messages().at(2).contains(QLatin1String("FaultString: Invalid login")));
    const QByteArray log2 = readAll(client.faultLogFile());
    QCOMPARE(log2.count("PW:********"), 2);
    QVERIFY(log2.contains("Key:87654321"));
    // The second fault is appended after the first: the new log starts with the old one.
    QVERIFY(log2.startsWith(log));
}

void TestSoapClient::passwordNeverReachesTheFaultLog_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("ampersand") << "p&w0rd";
    QTest::newRow("less than") << "p<w0rd";
    QTest::newRow("greater than") << "p>w0rd";
    QTest::newRow("double quote") << "p\"w0rd";
    QTest::newRow("apostrophe") << "p'w0rd";
    QTest::newRow("all of them and a blank") << "&<>\"' x";
    // A password that already looks like an entity must not be matched in its unescaped form
    // either.
    QTest::newRow("an entity as typed") << "a&amp;b";
}

void TestSoapClient::passwordNeverReachesTheFaultLog()
{
    QFETCH(QString, password);
    RRTestService service;
    // Makes the service repeat the refused password in its fault.
    service.echoRefusedLogin = true;
    QVERIFY(service.start());
    QTemporaryDir dir;
    SoapConfig config = testConfig(service, dir);
    config.debug = true; // the trace log too
    config.documentsFolder = dir.filePath(QStringLiteral("docs"));
    QDir().mkpath(config.documentsFolder);
    SoapClient client(config);
    client.setLogin(service.user, service.password);
    // InitSoap runs with the right password; only the following call uses the wrong one.
    QVERIFY(client.InitSoap());
    client.setLogin(service.user, password); // refused: the fault repeats it
    RRService rr(client);
    QVERIFY(!rr.getCountryInfo(1));

    // Every form the service wrote it in, spelt out here.
    QByteArray escaped = password.toUtf8();
    // The text-escaped form, as inside an element.
    escaped.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    QByteArray attr = escaped;
    // The attribute form adds &quot; for the double quote.
    attr.replace('"', "&quot;");
    // Raw, text-escaped, attribute-escaped, percent-encoded, and Base64 of "user:password" as in
    // an HTTP Basic header.
    const QList<QByteArray> forms{password.toUtf8(), escaped, attr,
                                  QUrl::toPercentEncoding(password),
                                  (service.user + u':' + password).toUtf8().toBase64()};
    // The fault message shown or printed is masked as the logs are.
    const QByteArray shown = client.messages().join(u'\n').toUtf8();
    QVERIFY2(shown.contains("FaultString: Invalid login for password ********"), shown.constData());
    for (const QByteArray &f : forms)
        QVERIFY2(!shown.contains(f), f.constData());
    for (const QString &file : {client.faultLogFile(), client.traceFile()}) {
        const QByteArray log = readAll(file);
        QVERIFY2(log.contains("Invalid login for password ********"), log.constData());
        // The password attribute and the Basic header both appear masked in each log.
        QVERIFY(log.contains("password=\"********\""));
        QVERIFY(log.contains(" Basic ********"));
        for (const QByteArray &f : forms)
            QVERIFY2(!log.contains(f), f.constData());
    }
}

void TestSoapClient::referencesResolve()
{
    SoapEnvelope env;
    QString error;
    // An href of the form "#x" is followed to the element whose id is x.
    QVERIFY2(env.parseReply(
                 "<E:Envelope xmlns:E=\"e\"><E:Body><r><a href=\"#x\"/><b href=\"#y\"/>"
                 "<c href=\"#nope\"/><d href=\"#z\"/></r>"
                 "<m id=\"x\"><v>1</v></m><m id=\"y\"><w href=\"#x\"/></m>"
                 "<m id=\"z\"><v>first</v></m><m id=\"z\"><v>second</v></m></E:Body></E:Envelope>",
                 &error),
             qPrintable(error));
    const pugi::xml_node r = env.bodyFirst();
    QCOMPARE(soapxml::text(soapxml::child(soapxml::child(r, "a"), "v")), QStringLiteral("1"));
    // A reference inside a referenced element.
    QCOMPARE(soapxml::text(soapxml::child(soapxml::child(soapxml::child(r, "b"), "w"), "v")),
             QStringLiteral("1"));
    // A reference to an id that does not exist gives a null node.
    QVERIFY(!soapxml::child(r, "c"));
    // The first element with an id, as in document order.
    QCOMPARE(soapxml::text(soapxml::child(soapxml::child(r, "d"), "v")), QStringLiteral("first"));

    // A document of its own is walked.
    pugi::xml_document doc;
    doc.load_string("<r><a href=\"#k\"/><m id=\"k\">v</m></r>");
    // Reference resolution also works on a pugi document that did not come from parseReply.
    QCOMPARE(soapxml::text(soapxml::child(doc.first_child(), "a")), QStringLiteral("v"));
}

void TestSoapClient::readingPastTheDeadlineStops()
{
    const QByteArray reply = "<E:Envelope xmlns:E=\"e\"><E:Body><r><a href=\"#x\"/></r>"
                             "<m id=\"x\">1</m></E:Body></E:Envelope>";
    SoapEnvelope late;
    QString error;
    // A deadline of 0 has already expired, so parsing stops with the time-out message.
    QVERIFY(!late.parseReply(reply, &error, QDeadlineTimer(0)));
    QCOMPARE(error, QStringLiteral("The call took longer than its time-out"));

    SoapEnvelope env;
    QVERIFY(env.parseReply(reply, &error, QDeadlineTimer(50)));
    QCOMPARE(soapxml::text(soapxml::child(env.bodyFirst(), "a")), QStringLiteral("1"));
    // After 80 ms the 50 ms deadline has passed, and following the reference throws CallTimedOut
    // instead of returning.
    QTest::qWait(80);
    QVERIFY_THROWS_EXCEPTION(CallTimedOut, soapxml::child(env.bodyFirst(), "a"));
}

void TestSoapClient::callFailures_data()
{
    QTest::addColumn<int>("ctid");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("message");
    // A 300 ms time-out is shown as "0.3 s".
    QTest::newRow("slow reply") << 9001 << 300 << qint64(1 << 20)
                                << QStringLiteral(
                                       "Oeps, an error occurred: 4 - No answer within 0.3 s");
    QTest::newRow("connection reset")
        << 9002 << 5000 << qint64(1 << 20) << QStringLiteral("Oeps, an error occurred: 2 - ");
    // A 512-byte limit refuses the normal reply for county 1.
    QTest::newRow("reply too large") << 1 << 5000 << qint64(512)
                                     << QStringLiteral("Oeps, an error occurred: 9001 - The reply "
                                                       "is larger than 512 bytes and was refused");
}

void TestSoapClient::callFailures()
{
    QFETCH(int, ctid);
    QFETCH(int, timeoutMs);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, message);

    RRTestService service;
    QVERIFY(service.start());
    QTemporaryDir dir;
    SoapConfig c = testConfig(service, dir);
    c.timeoutMs = timeoutMs;
    c.maxReplyBytes = maxBytes;
    writeFile(c.dataFolder + QStringLiteral("/RR_Soap.wsdl"), fixtureWsdl());
    SoapClient client(c);
    client.setLogin(service.user, service.password);
    QVERIFY(client.InitSoap());
    RRService rr(client);
    // A marker value shows that the failed call does not overwrite countyInfo.
    rr.countyInfo.countyName = QStringLiteral("before");

    QVERIFY(!rr.getCountyInfo(ctid));
    QCOMPARE(client.messages().size(), 1);
    QVERIFY2(client.messages().first().startsWith(message), qPrintable(client.messages().first()));
    QCOMPARE(rr.countyInfo.countyName, QStringLiteral("before"));
    // These transport failures write no fault log.
    QVERIFY(!QFile::exists(client.faultLogFile()));
}

// A reply that came in time for the transport but was read after the call's time-out is reported
// as the time-out, with the configured waiting time.
void TestSoapClient::answerReadAfterTheTimeOutIsATimeOut()
{
    RRTestService service;
    QTemporaryDir dir;
    SoapConfig c = testConfig(service, dir);
    // Port 1 is never contacted because LateTransport replaces the network, and the cached
    // description makes a download unnecessary.
    c.endpoint = QStringLiteral("http://127.0.0.1:1/soap2/");
    c.timeoutMs = 200;
    writeFile(c.dataFolder + QStringLiteral("/RR_Soap.wsdl"), fixtureWsdl());
    LateTransport late;
    SoapClient client(c, &late);
    QVERIFY(client.InitSoap());
    RRService rr(client);

    QVERIFY(!rr.getUserData());
    // The configured 200 ms shows as "0.2 s", the same wording as a transport time-out.
    QCOMPARE(client.messages(),
             QStringList{QStringLiteral("Oeps, an error occurred: 4 - No answer within 0.2 s")});
}

void TestSoapClient::unexpectedReturnKeepsTarget()
{
    RRTestService service;
    QVERIFY(service.start());
    QTemporaryDir dir;
    SoapClient client(testConfig(service, dir));
    client.setLogin(service.user, service.password);
    QVERIFY(client.InitSoap());
    RRService rr(client);

    QVERIFY(rr.getAgencyInfo(5));
    // For 9004 the service answers getAgencyInfo with a getCountyInfoResponse; the client rejects
    // it, and aid keeps 5 from the successful call.
    QVERIFY(!rr.getAgencyInfo(9004));
    QCOMPARE(client.messages(), QStringList{QStringLiteral(
                                    "Unexpected Return:getCountyInfoResponse - getAgencyInfo")});
    QCOMPARE(rr.agencyInfo.aid, 5);

    // A reply that is no XML at all.
    QVERIFY(rr.getTrsDetails(100));
    // For system 9005 the reply is not XML; the details from system 100 stay in place.
    QVERIFY(!rr.getTrsDetails(9005));
    QCOMPARE(client.messages().size(), 2);
    QVERIFY(client.messages().last().startsWith(
        QLatin1String("Oeps, an error occurred: 9004 - The reply is not XML")));
    QCOMPARE(rr.trsDetails.sName, QStringLiteral("East Bay Regional"));
}

void TestSoapClient::missingOperationSendsNothing()
{
    RRTestService service;
    QVERIFY(service.start());
    QTemporaryDir dir;
    SoapConfig c = testConfig(service, dir);
    QByteArray wsdl = fixtureWsdl();
    // Renaming the operation in the cached description leaves InitSoap working but removes
    // getUserData from it.
    wsdl.replace("<operation name=\"getUserData\">", "<operation name=\"getUserDataOld\">");
    writeFile(c.dataFolder + QStringLiteral("/RR_Soap.wsdl"), wsdl);
    SoapClient client(c);
    client.setLogin(service.user, service.password);
    QVERIFY(client.InitSoap());
    RRService rr(client);

    QVERIFY(!rr.getUserData());
    QCOMPARE(client.messages(),
             QStringList{QStringLiteral("Oeps, an error occurred: 9005 - The service description "
                                        "has no operation \"getUserData\"")});
    // The missing operation is found before sending, so the service receives nothing.
    QVERIFY(service.requests.isEmpty());
}

// While a call waits for its answer the event loop runs; a timer that starts another call then
// must not disturb the waiting one.
void TestSoapClient::overlappingCallsAreRefused()
{
    RRTestService service;
    // Slows the service's replies so that the 100 ms timer fires while the county call is still
    // waiting.
    service.slowMs = 400;
    QVERIFY(service.start());
    QTemporaryDir dir;
    SoapClient client(testConfig(service, dir));
    client.setLogin(service.user, service.password);
    QVERIFY(client.InitSoap());
    RRService rr(client);

    // Both flags start true, so the checks also fail if the timer never ran.
    bool nestedCall = true;
    bool nestedInit = true;
    QTimer::singleShot(100, this, [&] {
        QList<RRFrequency> freqs;
        nestedCall = rr.getSubcatFreqs(100, freqs);
        nestedInit = client.InitSoap();
    });
    // The outer call still succeeds and fills the county record.
    QVERIFY(rr.getCountyInfo(9001));
    QVERIFY(!nestedCall);
    QVERIFY(!nestedInit);
    const QString busy = QStringLiteral(
        "Oeps, an error occurred: 9007 - Another call to the service is still running");
    // One busy message for each refused nested attempt: the call and the InitSoap.
    QCOMPARE(client.messages(), (QStringList{busy, busy}));
    QCOMPARE(rr.countyInfo.ctid, 9001);
    QCOMPARE(rr.countyInfo.cats.size(), 2);
    // The nested call never reached the service.
    QCOMPARE(service.countOf(QStringLiteral("getSubcatFreqs")), 0);

    // Afterwards calls run again.
    client.takeMessages();
    QList<RRFrequency> freqs;
    QVERIFY(rr.getSubcatFreqs(100, freqs));
    // After the outer call has finished, both the call and InitSoap run again.
    QVERIFY(client.InitSoap());
    QVERIFY(client.messages().isEmpty());
}

void TestSoapClient::traceLog()
{
    RRTestService service;
    QVERIFY(service.start());
    QTemporaryDir dir;
    SoapConfig c = testConfig(service, dir);
    c.debug = true;
    // The documents folder is created before tracing starts, as passwordNeverReachesTheFaultLog
    // also does.
    QDir().mkpath(c.documentsFolder);
    SoapClient client(c);
    client.setLogin(service.user, service.password);
    QVERIFY(client.InitSoap());
    RRService rr(client);
    // Whoever traces the login, the password is masked.
    client.SoapLog(QStringLiteral("Login ") + service.user + u' ' + service.password);
    QVERIFY(rr.getUserData());
    // Key 1 is refused, so the trace also gets the fault of the call that follows.
    client.config().appKey = 1; // refused: the fault goes to the trace as well
    QVERIFY(client.InitSoap());
    QVERIFY(!rr.getUserData());

    const QByteArray trace = readAll(client.traceFile());
    const QList<QByteArray> lines = trace.split('\n');
    QVERIFY(lines.size() > 20);
    // Entries are a blank line and the text, CR LF.
    QCOMPARE(lines.at(0), QByteArray(" \r"));
    QCOMPARE(lines.at(1), QByteArray("INITSOAP\r"));
    for (const char *word : {"INITSOAP1 ", "HTML_GETSOURCE_EXIT", "INITSOAP8 calling ParseWSDL",
                             "PARSEWSDL EXIT", "INITSOAP4 FILE EXISTS", "SET_HTTP RESPONSE:",
                             "PLAIN HTTP ENDPOINT", "SET_HTTP ERROR Application: 250",
                             "SET_HTTP ERROR USer:scanfan", "SET_HTTP ERROR PW:********"})
        QVERIFY2(trace.contains(word), word);
    QVERIFY(!trace.contains(service.password.toUtf8()));
    QVERIFY(trace.contains("\r\nLogin scanfan ********\r\n"));
    QVERIFY(trace.contains("subExpireDate"));

    // Tracing off: nothing more is written. Clearing deletes the file and says so.
    client.config().debug = false;
    // The file size before the write shows that nothing is added while tracing is off.
    const qint64 size = QFileInfo(client.traceFile()).size();
    client.SoapLog(QStringLiteral("not written"));
    QCOMPARE(QFileInfo(client.traceFile()).size(), size);
    client.takeMessages();
    // Empty text with the flag set deletes the trace file and adds the message that says so.
    client.SoapLog(QString(), true);
    QVERIFY(!QFile::exists(client.traceFile()));
    QCOMPARE(client.messages(), QStringList{QStringLiteral("Log file deleted.")});
}

// The same GUI-less main as for the RR service tests.
QTEST_GUILESS_MAIN(TestSoapClient)
#include "tst_soap_client.moc"
