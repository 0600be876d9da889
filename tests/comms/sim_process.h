#pragma once

// Starts pro433-sim for a test and hands out the pseudo-terminal it serves.

#include "../cli/cli_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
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

inline QString read_text_file(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

} // namespace jovtest
