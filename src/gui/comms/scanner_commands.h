#pragma once

#include <QObject>

namespace jov {

class CommandHost;
class Document;

// The Scanner menu's "Read Data From Scanner" (F5) and "Send Data To Scanner" (F6): the steps
// before and after the communication window kloon433.
class ScannerCommands : public QObject
{
    Q_OBJECT
public:
    explicit ScannerCommands(CommandHost &host);

    // The communication window is part of this build (it needs the serial-link library).
    static bool available();

    void readFromScanner();
    void sendToScanner();

private:
    // Runs the window on `doc` (the document, or a copy for a send); true when a read changed it.
    bool runWindow(bool read, Document &doc);
    void afterWindow(bool wasRead, bool tablesChanged);

    CommandHost &m_host;
};

// Enables and connects the two commands when the communication window is part of the build.
void installScannerCommands(CommandHost &host);

} // namespace jov
