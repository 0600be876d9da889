/*
 * Handles the command line in two passes. A raw scan of argv only spots help or version requests,
 * before any GUI application is built. A QCommandLineParser pass then gives at most one file, as
 * an absolute path. openStartFile opens that file after start-up in place of the last-file load,
 * and it keeps both recovered work and the loadlast setting intact.
 */
#include "gui/shell/command_line.h"

#include "gui/files/file_commands.h"
#include "gui/files/recovery.h"
#include "gui/shell/main_window.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace jov {

bool asksForHelpOrVersion(int argc, const char *const *argv)
{
    static const char *const asks[] = {"-h", "--help", "-?", "--help-all", "-v", "--version"};
    for (int i = 1; i < argc; ++i) {
        // Everything after "--" counts as a file name, so a "--help" there is not a request.
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        for (const char *a : asks)
            if (std::strcmp(argv[i], a) == 0)
                return true;
    }
    return false;
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Keeps the programming of a PRO-433 family scanner on the PC."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("Channel data file (.rsm) to open."),
                                 QStringLiteral("[file]"));
    parser.process(arguments);

    const QStringList files = parser.positionalArguments();
    // Two or more file arguments end the program with code 1 before any window exists; exactly one
    // file or none goes on.
    if (files.size() > 1) {
        const QByteArray text = QStringLiteral("%1: one file at a time, not %2\n")
                                    .arg(QCoreApplication::applicationName())
                                    .arg(files.size())
                                    .toLocal8Bit();
        std::fputs(text.constData(), stderr);
        std::exit(1);
    }
    CommandLine result;
    if (!files.isEmpty())
        result.file = QFileInfo(files.first()).absoluteFilePath();
    return result;
}

void openStartFile(MainWindow &window, const QString &path)
{
    if (path.isEmpty())
        return;
    // The timer is stopped first, so the last file does not load over the named one.
    window.files().loadLastTimer().stop();
    // Recovered work at start-up is not replaced unasked.
    if (window.files().recovery().recovered() && !window.files().askSaveBeforeClearing())
        return;
    // The reader stops loading the last file at start-up when a file is missing; a wrong name
    // typed on the command line is no reason for that.
    const QString loadLast = QStringLiteral("loadlast");
    // The value is saved before the read and written back after it, so a failed open of the named
    // file leaves loadlast as it was.
    const int keepLoadLast = window.settings().value(loadLast);
    window.files().readFile(path);
    window.settings().set(loadLast, keepLoadLast);
}

} // namespace jov
