#pragma once

// Runs a built program (jov433-cli, or a tool a test reads its output with) to its end and collects
// what it printed. Its home, data and configuration folders are a temporary folder of this test
// run, so default settings and backups never touch the user's. The wait runs this process's event
// loop: a test service the test itself serves keeps answering the program.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace jovtest {

struct CliRun
{
    int code = -1; // -1: it did not start or did not end in time; -2: it crashed
    QByteArray out;
    QByteArray err;
};

// The same run with its output as text.
struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline QString cli_program()
{
    return QStringLiteral(JOV_BINARY_DIR "/src/cli/jov433-cli");
}

// The environment every run of this test process shares (a test that starts the program itself
// uses it too, so that what one run keeps in the settings folder the next one finds).
inline QProcessEnvironment cli_environment()
{
    static QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    return env;
}

inline CliRun run_program(const QString &program, const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessEnvironment(cli_environment());
    QSignalSpy finished(&p, &QProcess::finished);
    p.start(program, args);
    CliRun r;
    if (!p.waitForStarted(10000))
        return r;
    if (!finished.wait(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline CliRun run_cli_bytes(const QStringList &args, int timeoutMs = 120000)
{
    return run_program(cli_program(), args, timeoutMs);
}

inline CliResult run_cli(const QStringList &args, int timeoutMs = 120000)
{
    const CliRun r = run_cli_bytes(args, timeoutMs);
    return {r.code, QString::fromLocal8Bit(r.out), QString::fromLocal8Bit(r.err)};
}

} // namespace jovtest
