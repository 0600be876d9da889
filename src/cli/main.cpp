// jov433-cli: the program's rules without a window, for batch work and headless checks.
#include "cli/cli_common.h"
#include "core/version.h"

#include <QCoreApplication>

namespace jovcli {
QList<CommandInfo> &commands()
{
    static QList<CommandInfo> list;
    return list;
}
} // namespace jovcli

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLatin1(argv[i]);
    const auto printUsage = [] {
        QString text = QStringLiteral(
            "usage: jov433-cli COMMAND [ARGS...]\n       jov433-cli --version\ncommands:");
        for (const jovcli::CommandInfo &c : jovcli::commands())
            text += QStringLiteral("\n  ") + c.usage;
        return text;
    };
    if (args.isEmpty())
        return jovcli::usage(printUsage());
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("help")) {
        jovcli::out(printUsage());
        return jovcli::ExitOk;
    }
    if (name == QLatin1String("--version")) {
        jovcli::out(QStringLiteral("jov433-cli " JOV_VERSION));
        return jovcli::ExitOk;
    }
    for (const jovcli::CommandInfo &c : jovcli::commands())
        if (c.name == name)
            return c.run(args);
    return jovcli::usage(QStringLiteral("jov433-cli: unknown command \"%1\"\n").arg(name) +
                         printUsage());
}
