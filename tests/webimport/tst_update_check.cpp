// The update check: the status page rule, and the check against a local HTTP server.
#include "webimport/update_check.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace jov;

namespace {

// Answers every request with one status and body; records the request lines.
class StatusPageServer : public QTcpServer
{
public:
    // Goes into the reply's status line, and any value other than 200 is sent with the reason
    // phrase "Not Found".
    int status = 200;
    QByteArray body;
    // Holds one entry per readyRead, the text up to the first CRLF. The test counts these entries
    // to tell whether the check reached the server at all.
    QList<QByteArray> requestLines;

    StatusPageServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Loops until no socket is left, because one newConnection signal can stand for
            // several waiting connections.
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    // If no CRLF has arrived, indexOf gives -1 and left(-1) keeps the whole chunk.
                    requestLines << request.left(request.indexOf("\r\n"));
                    // Content-Length and Connection: close tell the client where the body ends.
                    // The reply goes out as soon as any data arrives, without waiting for the full
                    // request.
                    s->write("HTTP/1.1 " + QByteArray::number(status) +
                             (status == 200 ? " OK" : " Not Found") +
                             "\r\nContent-Type: text/plain\r\nConnection: close\r\n"
                             "Content-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closing after one reply makes disconnected fire, and the connection above
                    // then frees the socket with deleteLater.
                    s->disconnectFromHost();
                });
            }
        });
    }
};

// Listens on a port the system picks and returns that number. The QTcpServer is destroyed on
// return, so nothing listens there any more, which gives the "nobody listening" row an address
// with no server.
quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void readsTheStatusPage_data();
    void readsTheStatusPage();
    void checksAgainstAServer_data();
    void checksAgainstAServer();
};

void TestUpdateCheck::readsTheStatusPage_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("latest");
    // Every row is read against our version 1.22.01, so only an exact match counts as up to date.
    QTest::newRow("this version") << QByteArray("PRODUCT=JOV433\r\nLATESTVERSION=1.22.01\r\n")
                                  << int(UpdateCheckResult::UpToDate) << "1.22.01";
    QTest::newRow("on one line with others")
        << QByteArray("PRODUCT=JOV433 LATESTVERSION=1.22.01 DATE=2026")
        << int(UpdateCheckResult::UpToDate) << "1.22.01";
    QTest::newRow("newer") << QByteArray("LATESTVERSION=1.23.00\n")
                           << int(UpdateCheckResult::NewVersion) << "1.23.00";
    // Our version as the start of a longer one is not ours.
    QTest::newRow("longer version")
        << QByteArray("LATESTVERSION=1.22.015") << int(UpdateCheckResult::NewVersion) << "1.22.015";
    // An empty value still differs from 1.22.01, so it is reported as a new version with an empty
    // version text.
    QTest::newRow("key without value")
        << QByteArray("LATESTVERSION=\r\n") << int(UpdateCheckResult::NewVersion) << "";
    // A page without the LATESTVERSION key yields NoVersion, and latest stays empty.
    QTest::newRow("no version") << QByteArray("<html>Not here</html>")
                                << int(UpdateCheckResult::NoVersion) << "";
    QTest::newRow("empty") << QByteArray() << int(UpdateCheckResult::NoVersion) << "";
}

void TestUpdateCheck::readsTheStatusPage()
{
    QFETCH(QByteArray, page);
    QFETCH(int, outcome);
    QFETCH(QString, latest);
    QString got;
    // The enum is cast to int so it compares against the int column.
    QCOMPARE(int(read_update_page(page, QStringLiteral("1.22.01"), &got)), outcome);
    QCOMPARE(got, latest);
}

void TestUpdateCheck::checksAgainstAServer_data()
{
    QTest::addColumn<QString>("address"); // %1: the server's port
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("downloadSite"); // or a word of the error
    // The number of request lines the server should see: 1 when the check fetches the page, 0 when
    // it stops before connecting.
    QTest::addColumn<int>("requests");

    // The test replaces %1 with the server's port. The query string is kept so the request line
    // can be checked with it included.
    const QString page = QStringLiteral("http://127.0.0.1:%1/jov433/status.txt?p=1");
    const QByteArray newer = "LATESTVERSION=1.23.00\r\n";
    QTest::newRow("up to date") << page << "" << 200 << QByteArray("LATESTVERSION=1.22.01")
                                << int(UpdateCheckResult::UpToDate) << "" << 1;
    // The configured site has spaces around it, and the expected download site is the same text
    // without them.
    QTest::newRow("newer, site configured")
        << page << " http://maker.example/downloads " << 200 << newer
        << int(UpdateCheckResult::NewVersion) << "http://maker.example/downloads" << 1;
    // With no site set, the expected download site is the status page's scheme, host and port
    // followed by "/".
    QTest::newRow("newer, the page's own site")
        << page << "" << 200 << newer << int(UpdateCheckResult::NewVersion)
        << "http://127.0.0.1:%1/" << 1;
    QTest::newRow("page without version") << page << "" << 200 << QByteArray("maintenance")
                                          << int(UpdateCheckResult::NoVersion) << "" << 1;
    // A 404 reply counts as Failed, and the error must contain "404".
    QTest::newRow("page missing") << page << "" << 404 << QByteArray("no such page")
                                  << int(UpdateCheckResult::Failed) << "404" << 1;
    // %2 becomes closedPort(), so the connection fails before any request reaches the server.
    QTest::newRow("nobody listening") << QStringLiteral("http://127.0.0.1:%2/status.txt") << ""
                                      << 200 << newer << int(UpdateCheckResult::Failed) << "" << 0;
    // Blank text, text that is not a URL, and a file URL all give NotSetUp with no request made.
    QTest::newRow("no address") << "  "
                                << "" << 200 << newer << int(UpdateCheckResult::NotSetUp) << ""
                                << 0;
    QTest::newRow("not an address")
        << "status page"
        << "" << 200 << newer << int(UpdateCheckResult::NotSetUp) << "" << 0;
    QTest::newRow("a local file") << "file:///etc/hostname"
                                  << "" << 200 << newer << int(UpdateCheckResult::NotSetUp) << ""
                                  << 0;
}

void TestUpdateCheck::checksAgainstAServer()
{
    QFETCH(QString, address);
    QFETCH(QString, site);
    QFETCH(int, status);
    QFETCH(QByteArray, page);
    QFETCH(int, outcome);
    QFETCH(QString, downloadSite);
    QFETCH(int, requests);

    StatusPageServer server;
    server.status = status;
    server.body = page;
    // Port 0 lets the system choose a free port, which serverPort() then reports.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(server.serverPort());
    UpdateCheckConfig config;
    // Both placeholders are replaced on a copy. Each row uses at most one of them.
    config.statusAddress = QString(address)
                               .replace(QLatin1String("%1"), port)
                               .replace(QLatin1String("%2"), QString::number(closedPort()));
    config.siteAddress = site;
    config.version = QStringLiteral("1.22.01");
    config.timeoutMs = 5000;
    QtHttpTransport http(1, 1); // the check sets its own limits

    const UpdateCheckResult r = check_for_update(http, config);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(server.requestLines.size(), requests);
    if (requests > 0)
        QCOMPARE(server.requestLines.first(), QByteArray("GET /jov433/status.txt?p=1 HTTP/1.1"));
    // Only NewVersion carries a download site and a latest version, and every other outcome must
    // leave downloadSite empty.
    if (outcome == UpdateCheckResult::NewVersion) {
        QCOMPARE(r.downloadSite, QString(downloadSite).replace(QLatin1String("%1"), port));
        QCOMPARE(r.latestVersion, QStringLiteral("1.23.00"));
    } else {
        QVERIFY(r.downloadSite.isEmpty());
    }
    // For Failed rows the downloadSite column holds a word of the error. contains("") is true, so
    // the "nobody listening" row only requires that the error is not empty.
    if (outcome == UpdateCheckResult::Failed)
        QVERIFY2(!r.error.isEmpty() && r.error.contains(downloadSite), qPrintable(r.error));
    else
        QVERIFY(r.error.isEmpty());
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"
