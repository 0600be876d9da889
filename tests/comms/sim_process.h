#pragma once

// Starts pro433-sim for a test and hands out the pseudo-terminal it serves.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// pro433-sim needs pseudo-terminals: there is none on Windows.
#ifdef Q_OS_WIN
#define JOV_NEEDS_SIMULATOR() QSKIP("pro433-sim is not available on Windows")
#else
#define JOV_NEEDS_SIMULATOR() (void)0
#endif

namespace jovtest {

inline QString sim_program()
{
    return QStringLiteral(JOV_BINARY_DIR "/tools/scanner-sim/pro433-sim");
}
inline QString cli_program()
{
    return QStringLiteral(JOV_BINARY_DIR "/src/cli/jov433-cli");
}

class SimProcess
{
public:
    explicit SimProcess(const QStringList &args = {}, const QString &logFile = QString())
    {
        QStringList a = args;
        if (!logFile.isEmpty())
            a << QStringLiteral("--log") << logFile;
        m_proc.setProgram(sim_program());
        m_proc.setArguments(a);
        m_proc.setProcessChannelMode(QProcess::SeparateChannels);
        m_proc.start();
        if (!m_proc.waitForStarted(5000))
            return;
        QElapsedTimer t;
        t.start();
        while (!m_proc.canReadLine() && t.elapsed() < 5000)
            m_proc.waitForReadyRead(100);
        m_device = QString::fromLocal8Bit(m_proc.readLine()).trimmed();
    }
    ~SimProcess() { kill(); }

    QString device() const { return m_device; }
    bool ok() const { return !m_device.isEmpty(); }
    QProcess &process() { return m_proc; }

    // Ends the simulator the polite way (it saves its memory file).
    bool terminate()
    {
        if (m_proc.state() == QProcess::NotRunning)
            return true;
        m_proc.terminate();
        return m_proc.waitForFinished(5000);
    }
    void kill()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }

private:
    QProcess m_proc;
    QString m_device;
};

struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs jov433-cli to its end. Its home, data and configuration folders are a temporary folder of
// this test run, so its default settings and backups never touch the user's.
inline CliResult run_cli(const QStringList &args, int timeoutMs = 120000)
{
    static QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(cli_program(), args);
    CliResult r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

inline QString read_text_file(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

} // namespace jovtest
