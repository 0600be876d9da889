#pragma once

#include <QObject>
#include <QTimer>

namespace jov {

class CommandHost;

// The Help menu: the update check (from the menu, and once after start-up with the setting
// vstart), the user manual, the keyboard shortcuts and About.
class HelpCommands : public QObject
{
    Q_OBJECT
public:
    explicit HelpCommands(CommandHost &host);

    // With vstart = 1 the update check runs on its own one second after start-up.
    void startUp();
    void stopTimers() { m_updateTimer.stop(); }

    // Waits for the answer (within the check's time-out) and reports it; `fromMenu` also says
    // that checking is not set up when no address is configured.
    void checkForUpdates(bool fromMenu);
    void showKeyboardShortcuts();
    void showAbout();
    void openManual();
    QTimer &updateTimer() { return m_updateTimer; }

signals:
    // The update check finished (found or not).
    void updateCheckFinished();

private:
    CommandHost &m_host;
    QTimer m_updateTimer;
    bool m_updateRunning = false; // a check waits for its answer
};

HelpCommands *installHelp(CommandHost &host);

} // namespace jov
