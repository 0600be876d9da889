#pragma once

#include <QString>

namespace jov {

// Where and how the web-service client talks. Everything here is a setting: the import window and
// the command-line tool fill it; the defaults are the values the program ships with.
struct SoapConfig
{
    // Base URL of the service, ending in "/". The WSDL is endpoint + "?wsdl&v=4", every call goes
    // to endpoint + "index.php".
    QString endpoint = QStringLiteral("https://api.radioreference.com/soap2/");
    // Plain http sends the credentials readable on the wire; it is only used when asked for.
    bool allowPlainHttp = false;
    // The key the service operator issued to this application (an 8-digit decimal number).
    quint32 appKey = 0;
    // Waiting time for one HTTP request.
    int timeoutMs = 60000;
    // Replies above this size are refused.
    qint64 maxReplyBytes = 64ll * 1024 * 1024;
    // Web-service data folder: "RR_Soap.wsdl" and "faultlog.txt".
    QString dataFolder;
    // The user's documents folder: "soaplog.txt".
    QString documentsFolder;
    // Trace into "soaplog.txt" (the import window's "debug" box).
    bool debug = false;
};

// The login of one connect: user name and password from the import window, the application key
// and the interface version set on every initialisation.
struct LoginCredentials
{
    QString user;
    QString password;
    QString appKey;
    QString version = QStringLiteral("4");
};

} // namespace jov
