// jov433-cli rr against the local test service: the record as JSON, faults and usage errors.
#include "../cli/cli_run.h"
#include "test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

class TestRRCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsRecords_data();
    void printsRecords();
    void reportsFailures_data();
    void reportsFailures();
    void echoedPasswordIsMasked();

private:
    // Options shared by every call: plain HTTP to the local service, the password from a file, and
    // a cache under the temporary folder.
    QStringList common() const;

    RRTestService m_service;
    QTemporaryDir m_dir;
    QString m_passwordFile;
};

void TestRRCli::initTestCase()
{
    QVERIFY(m_service.start());
    m_passwordFile = m_dir.path() + QStringLiteral("/pw.txt");
    QFile f(m_passwordFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The password file ends with a newline, and the calls that log in still succeed with it.
    f.write(m_service.password.toUtf8() + "\n");
}

QStringList TestRRCli::common() const
{
    return {QStringLiteral("rr"),
            QStringLiteral("--endpoint"),
            m_service.endpoint(),
            QStringLiteral("--allow-http"),
            QStringLiteral("--user"),
            m_service.user,
            QStringLiteral("--password-file"),
            m_passwordFile,
            QStringLiteral("--appkey"),
            m_service.appKey,
            QStringLiteral("--cache"),
            m_dir.path() + QStringLiteral("/cache")};
}

void TestRRCli::printsRecords_data()
{
    QTest::addColumn<QStringList>("call");
    // Segments are split on '/': a segment that is a whole number indexes an array, any other is
    // an object key.
    QTest::addColumn<QString>("path"); // a value in the JSON, as keys and indexes
    QTest::addColumn<QString>("value");
    QTest::newRow("structure with nested lists")
        << QStringList{QStringLiteral("getCountyInfo"), QStringLiteral("ctid=1")}
        << QStringLiteral("cats/0/subcats/0/scName") << QStringLiteral("Sheriff, Dispatch");
    QTest::newRow("user") << QStringList{QStringLiteral("getUserData")}
                          << QStringLiteral("subExpireDate") << QStringLiteral("2027-01-31");
    // No parameter is given, and the reply is an array whose element 3 is expected to describe
    // Project 25.
    QTest::newRow("array, default id")
        << QStringList{QStringLiteral("getTrsType")} << QStringLiteral("3/sTypeDescr")
        << QStringLiteral("Project 25");
    QTest::newRow("two parameters")
        << QStringList{QStringLiteral("getTrsTalkgroups"), QStringLiteral("sid=100"),
                       QStringLiteral("tgCid=1")}
        << QStringLiteral("0/tgAlpha") << QStringLiteral("SO DISP; 1");
    QTest::newRow("band plan") << QStringList{QStringLiteral("getTrsDetails"),
                                              QStringLiteral("sid=100")}
                               << QStringLiteral("bandplan/0/offset") << QStringLiteral("0");
    QTest::newRow("frequencies") << QStringList{QStringLiteral("getSubcatFreqs"),
                                                QStringLiteral("scid=100")}
                                 << QStringLiteral("0/out") << QStringLiteral("851.0125");
}

void TestRRCli::printsRecords()
{
    QFETCH(QStringList, call);
    QFETCH(QString, path);
    QFETCH(QString, value);

    const jovtest::CliRun r = jovtest::run_cli_bytes(common() + call);
    QVERIFY2(r.code == 0, r.err.constData());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, r.out.constData());
    QJsonValue v = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    // "cats/0/subcats/0/scName" walks key cats, element 0, key subcats, element 0, then key
    // scName.
    for (const QString &key : path.split(u'/')) {
        bool isIndex = false;
        const int index = key.toInt(&isIndex);
        v = isIndex ? v.toArray().at(index) : v.toObject().value(key);
    }
    // Numbers are compared as text with up to 12 significant digits, so a JSON offset of 0 prints
    // as "0".
    QCOMPARE(v.isDouble() ? QString::number(v.toDouble(), 'g', 12) : v.toString(), value);
}

void TestRRCli::reportsFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrText");
    // Exit code 1 is a fault from the service; exit code 2 is a usage error caught before anything
    // is sent.
    QTest::newRow("fault") << QStringList{QStringLiteral("getCountyInfo"),
                                          QStringLiteral("ctid=9003")}
                           << 1 << QStringLiteral("FaultString: Invalid county");
    QTest::newRow("unknown operation")
        << QStringList{QStringLiteral("getEverything")} << 2 << QStringLiteral("unknown operation");
    QTest::newRow("missing parameter")
        << QStringList{QStringLiteral("getCountyInfo")} << 2 << QStringLiteral("ctid=NUMBER");
    QTest::newRow("not a number") << QStringList{QStringLiteral("getCountyInfo"),
                                                 QStringLiteral("ctid=x")}
                                  << 2 << QStringLiteral("whole number");
    QTest::newRow("unknown parameter")
        << QStringList{QStringLiteral("getCountyInfo"), QStringLiteral("stid=1")} << 2
        << QStringLiteral("no parameter");
    QTest::newRow("password on the command line")
        << QStringList{QStringLiteral("--password"), QStringLiteral("x"),
                       QStringLiteral("getUserData")}
        << 2 << QStringLiteral("never from the command line");
    // Both web commands take the same connection options with the same bounds.
    QTest::newRow("time-out beyond an hour")
        << QStringList{QStringLiteral("--timeout"), QStringLiteral("3601"),
                       QStringLiteral("getUserData")}
        << 2 << QStringLiteral("--timeout needs a number of seconds");
}

void TestRRCli::reportsFailures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrText);

    const jovtest::CliRun r = jovtest::run_cli_bytes(common() + args);
    QCOMPARE(r.code, exitCode);
    QVERIFY2(QString::fromUtf8(r.err).contains(stderrText), r.err.constData());
    // On every failure stdout stays empty, so nothing partial is printed.
    QVERIFY(r.out.isEmpty());
}

void TestRRCli::echoedPasswordIsMasked()
{
    // A refused login whose fault repeats the password given: stderr shows the mask instead.
    const QString wrong = QStringLiteral("s3cr&t<pw");
    const QString file = m_dir.path() + QStringLiteral("/wrong.txt");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(wrong.toUtf8() + "\n");
    f.close();
    // A first call with the right password leaves the service description in the cache: the
    // description is fetched with the login, which the wrong password would not pass.
    QCOMPARE(jovtest::run_cli_bytes(common() + QStringList{QStringLiteral("getUserData")}).code, 0);
    QStringList args = common();
    // Only the password file changes; every other option stays as in common().
    args[args.indexOf(m_passwordFile)] = file;
    m_service.echoRefusedLogin = true;
    const jovtest::CliRun r =
        jovtest::run_cli_bytes(args + QStringList{QStringLiteral("getUserData")});
    // Reset before any check, so a failing QCOMPARE cannot leave the echo on for later tests.
    m_service.echoRefusedLogin = false;
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("Invalid login for password ********"), r.err.constData());
    for (const QByteArray &form :
         {wrong.toUtf8(), QByteArray("s3cr&amp;t&lt;pw"), QUrl::toPercentEncoding(wrong)})
        QVERIFY2(!r.err.contains(form) && !r.out.contains(form), r.err.constData());
}

// Runs the CLI only, so no GUI application is created.
QTEST_GUILESS_MAIN(TestRRCli)
#include "tst_rr_cli.moc"
