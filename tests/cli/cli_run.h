#pragma once

// Runs the built jov433-cli and collects what it printed.

#include <QByteArray>
#include <QProcess>
#include <QStringList>

struct CliRun
{
    int code = -1; // -1: it did not end within 30 s
    QByteArray out;
    QByteArray err;
};

inline CliRun runCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(JOV_BINARY_DIR "/src/cli/jov433-cli"), args);
    CliRun r;
    if (!p.waitForFinished(30000))
        return r;
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
