#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace jovcli {

// Exit codes of jov433-cli.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Arguments and output are in the files' 8-bit code page (Latin-1).
inline void out(const QString &line)
{
    const QByteArray b = line.toLatin1();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fputc('\n', stdout);
}

inline int fail(const QString &message)
{
    const QByteArray b = message.toLatin1();
    std::fprintf(stderr, "%s\n", b.constData());
    return ExitFailure;
}

inline int usage(const QString &message)
{
    const QByteArray b = message.toLatin1();
    std::fprintf(stderr, "%s\n", b.constData());
    return ExitUsage;
}

// One sub-command: the arguments after its name.
using Command = int (*)(const QStringList &args);

struct CommandInfo
{
    QString name;
    Command run;
    QString usage;
    bool needsGui = false; // draws with fonts: runs under a QGuiApplication
};

QList<CommandInfo> &commands();

// Each cmd_*.cpp registers its sub-commands with a static CommandRegistrar.
struct CommandRegistrar
{
    CommandRegistrar(const char *name, Command run, const char *usageText, bool needsGui = false)
    {
        commands().append(
            {QString::fromLatin1(name), run, QString::fromLatin1(usageText), needsGui});
    }
};

} // namespace jovcli
