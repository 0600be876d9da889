// jov433-cli: the program's rules without a window, for batch work and headless checks.
#include "cli/cli_common.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace jovcli {
QList<CommandInfo> &commands()
{
    static QList<CommandInfo> list;
    return list;
}
} // namespace jovcli

namespace {

// Commands that draw with fonts (printing to PDF) need a GUI application, though no window: without
// a display they run on the offscreen platform.
bool needs_gui(int argc, char **argv)
{
    if (argc < 2)
        return false;
    const QString name = QString::fromLatin1(argv[1]);
    for (const jovcli::CommandInfo &c : jovcli::commands())
        if (c.name == name)
            return c.needsGui;
    return false;
}

std::unique_ptr<QCoreApplication> make_application(int &argc, char **argv)
{
    if (!needs_gui(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> app = make_application(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLatin1(argv[i]);
    const auto printUsage = [] {
        QString text = QStringLiteral("usage: jov433-cli COMMAND [ARGS...]\ncommands:");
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
    for (const jovcli::CommandInfo &c : jovcli::commands())
        if (c.name == name)
            return c.run(args);
    return jovcli::usage(QStringLiteral("jov433-cli: unknown command \"%1\"\n").arg(name) +
                         printUsage());
}
