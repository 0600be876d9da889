#pragma once

#include "rr_test_service.h"
#include "webimport/soap_config.h"

#include <QFile>
#include <QTemporaryDir>

// A client configuration for the local test service, with its folders in a temporary folder.
inline jov::SoapConfig testConfig(const RRTestService &service, const QTemporaryDir &dir)
{
    jov::SoapConfig c;
    c.endpoint = service.endpoint();
    c.allowPlainHttp = true;
    c.appKey = 12345678;
    c.timeoutMs = 5000;
    c.dataFolder = dir.path() + QStringLiteral("/vemarsoap/JOV433");
    c.documentsFolder = dir.path() + QStringLiteral("/documents");
    return c;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
