#pragma once

#include "core/files/recovery_journal.h"

#include <QObject>
#include <QTimer>

#include <vector>

namespace jov {

class CommandHost;
class FileCommands;

// The recovery journal of the open tables: written about two seconds after the last change while
// the tables hold unsaved work, removed when nothing unsaved is left (Save, New, Open, a normal
// end), and offered back at the next start when the program did not end normally.
class Recovery : public QObject
{
    Q_OBJECT
public:
    static constexpr int DelayMs = 2000;

    Recovery(CommandHost &host, FileCommands &files);
    // A normal end: the work was saved or given up; the journal goes.
    ~Recovery() override;

    // Claims this run's journal and finds the journals of runs that did not end normally.
    void startUp();
    bool questionPending() const { return !m_left.empty(); }
    // Asks about each left-over journal, newest first, until one is taken: Yes opens its tables
    // as an unsaved document under the original file name, No sets the journal aside in the
    // backup folder. A journal that cannot be read is told and set aside. True when tables were
    // recovered.
    bool offer();
    // The tables hold recovered work that was not saved or replaced since.
    bool recovered() const { return m_recovered; }

    // The tables changed: the journal is written DelayMs after the last change.
    void tableChanged();
    // The tables were saved or replaced: nothing unsaved is left, the journal goes.
    void discard();
    // Writes the journal now (or removes it when nothing is unsaved); false when it failed.
    bool writeNow();

    QTimer &timer() { return m_timer; }
    QString journalPath() const { return m_slot.journalPath(); }

private:
    void watchChanges();
    void reportFailure(const QString &error);
    bool takeLeftJournal(const LeftJournal &left);

    CommandHost &m_host;
    FileCommands &m_files;
    JournalSlot m_slot;
    std::vector<LeftJournal> m_left;
    QTimer m_timer;
    bool m_written = false; // the journal holds the tables as of the last change
    bool m_failed = false;  // the last write failed; tried again after the next change
    bool m_recovered = false;
    bool m_failureTold = false;
};

} // namespace jov
