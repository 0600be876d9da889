#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QUrl;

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
    // Opens Manual/jov433.pdf beside the program, else Manual/jov433.html; when neither opens,
    // tells where they belong.
    void openManual();
    // How a file is handed to the desktop (tests put their own in).
    void setOpener(std::function<bool(const QUrl &)> open) { m_open = std::move(open); }
    QTimer &updateTimer() { return m_updateTimer; }

signals:
    // The update check finished (found or not).
    void updateCheckFinished();

private:
    CommandHost &m_host;
    QTimer m_updateTimer;
    bool m_updateRunning = false; // a check waits for its answer
    std::function<bool(const QUrl &)> m_open;
};

HelpCommands *installHelp(CommandHost &host);

} // namespace jov
