#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A local stand-in for the RadioReference SOAP service: a real HTTP server on 127.0.0.1 (free
// port) that serves the fixture WSDL behind Basic authentication and answers SOAP calls with the
// canned replies under tests/fixtures/rr-service/replies.
//
// Every request is checked the way a strict server would, with its own reading of the XML
// (QXmlStreamReader, nothing the client uses): the headers (Content-Type "text/xml;
// charset=utf-8" and a SOAPAction), a well-formed document with at most one XML declaration at its
// very start and no DTD, declared namespace prefixes (also those inside xsi:type values), a SOAP
// 1.1 Envelope with a Body; then SOAPAction, method namespace, parameter names and order (from the
// WSDL) and "authInfo" (last, with the expected user, password, key and version). Every refusal is
// HTTP 500 with a SOAP fault whose faultstring names the problem.
//
// Reply files: "<op>_<p1>_<p2>....xml", else "<op>_<p1>.xml", else "<op>.xml", where p are the
// call's parameter values. A first parameter of 9001 answers after slowMs, 9002 drops the
// connection without an answer. A reply file holding a Fault is sent with status 500.
class RRTestService : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;
        QByteArray soapAction;
        QByteArray authorization;
        QByteArray contentType;
        bool hasSoapAction = false;
        QByteArray body;
        // What the service read from the body (empty when it was refused before that).
        QString operation; // local name of the SOAP method element
        QString methodNamespace;
        QList<QPair<QString, QString>> params; // parameter name and text, in order
        QString authType;                      // xsi:type of "authInfo", prefix resolved
        QHash<QString, QString> auth;          // fields of "authInfo"
        QString refusal;                       // faultstring of a refused request
    };

    explicit RRTestService(QObject *parent = nullptr);
    ~RRTestService() override;

    bool start();
    void stop();
    quint16 port() const;
    QString endpoint() const; // "http://127.0.0.1:<port>/soap2/"
    static QString fixtureDir();

    // What the service accepts.
    QString user = QStringLiteral("scanfan");
    QString password = QStringLiteral("pa55:word&<x>");
    QString appKey = QStringLiteral("12345678");
    int slowMs = 1500;
    // When set, a refused login is answered with a fault that repeats what was given: the
    // password as text, as an attribute, percent-encoded and as a Basic login (like a service
    // that echoes the request into its error report).
    bool echoRefusedLogin = false;
    // When set, served instead of the fixture WSDL.
    QByteArray wsdlOverride;

    QList<Request> requests;
    // The refusals of malformed requests (faultstrings), in order.
    QStringList refusals() const;
    int countOf(const QString &operation) const;
    int wsdlRequests() const;

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, Request &req);
    QByteArray soapReply(Request &req, int *status, int *delayMs, bool *drop);
    static void send(QTcpSocket *socket, int status, const QByteArray &body,
                     const QByteArray &extraHeaders = QByteArray());

    QTcpServer *m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QByteArray m_wsdl;
    QString m_targetNamespace;
    QHash<QString, QStringList> m_parts;   // operation -> parameter names in order
    QHash<QString, QString> m_soapActions; // operation -> soapAction
};
