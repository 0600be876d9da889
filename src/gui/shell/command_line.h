#pragma once

#include <QString>
#include <QStringList>

namespace jov {

class MainWindow;

// What the program's command line asks for: `jov433 [FILE]`.
struct CommandLine
{
    QString file; // absolute path of the channel data file to open, or empty
};

// True when the arguments ask for --help or --version: the caller can answer them with a
// QCoreApplication, before the window system is needed.
bool asksForHelpOrVersion(int argc, const char *const *argv);

// Reads the arguments (program name first). --help and --version print their text and end the
// program with exit code 0, a bad argument prints the error and ends it with 1, all before any
// window exists. Needs the application object with its name and version set.
CommandLine parseCommandLine(const QStringList &arguments);

// Opens the file named on the command line once the start-up has run, as File Open does: the
// reader shows its message for a file it cannot use. It takes the place of the last file the
// start-up would load.
void openStartFile(MainWindow &window, const QString &path);

} // namespace jov
