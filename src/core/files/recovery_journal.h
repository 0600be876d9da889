#pragma once

#include "core/document.h"
#include "core/files/file_stamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class QLockFile;

namespace jov {

// The recovery journal: the unsaved tables of a running copy of the program, kept in the settings
// folder so a crash loses nothing that was typed.
//
// File layout: four header lines and the body.
//   "JOV433 recovery journal 1\n"   what the file is and its format version
//   "length <n>\n"                  the body's size in bytes
//   "blake2b <hex>\n"               the BLAKE2b-256 of the body
//   "\n"
//   body: QDataStream (Qt 6.0 format) of the fields below, every table at its full size.
// A journal whose body is shorter, longer or other than its header says is refused as a whole: a
// half-written journal must never be opened half.
struct JournalContents
{
    Memory mem; // banks 1..10 with their names, talkgroups and trunk data, search ranges
                // (the Dummy bank is never journalled: it is never saved either)
    int subModel = 0;
    QString fileName;    // the document's file name ("Untitled" when it has none)
    bool unsaved = true; // recovered tables count as unsaved
    QDateTime written;   // when this journal was written
    FileStamp original;  // the file on disk as the document last read or wrote it
};

QByteArray journal_bytes(const JournalContents &contents);
// Strict: anything but a whole, unchanged journal of this format is refused with `error` set;
// `out` is only assigned on success.
bool parse_journal(const QByteArray &bytes, JournalContents *out, QString *error);
// Through the program's safe write: a failed write leaves the previous journal as it was.
bool write_journal(const QString &path, const JournalContents &contents, QString *error);
bool read_journal(const QString &path, JournalContents *out, QString *error);

// The journal of this run: "recovery-<pid>.jov" in the settings folder, held by the lock
// "recovery-<pid>.lock" that names the process. While the lock is held no other copy takes the
// journal; a lock whose process is not running any more is stale, and the journal beside it is
// left over from a run that did not end normally.
class JournalSlot
{
public:
    JournalSlot();
    ~JournalSlot(); // gives up the lock; the journal itself stays where it is
    JournalSlot(const JournalSlot &) = delete;
    JournalSlot &operator=(const JournalSlot &) = delete;

    // Takes the lock of a free slot in `folder`; false with `error` when none can be taken.
    bool claim(const QString &folder, QString *error);
    bool claimed() const { return bool(m_lock); }
    QString journalPath() const { return m_journal; }
    bool write(const JournalContents &contents, QString *error);
    // Removes the journal (nothing unsaved is left); a journal that is not there is fine.
    bool remove(QString *error = nullptr);
    void release(); // remove() and give up the lock

private:
    std::shared_ptr<QLockFile> m_lock;
    QString m_journal;
};

// A journal left over from a run that did not end normally, locked for the caller until it is
// destroyed, so two copies starting together do not both offer it.
struct LeftJournal
{
    QString path;
    QDateTime time; // the file's last write
    std::shared_ptr<QLockFile> lock;
};

// The left-over journals in `folder`, newest first. Journals of copies still running are not
// among them; stale locks without a journal are cleared on the way.
std::vector<LeftJournal> left_journals(const QString &folder);

// Moves a journal into `backupFolder` (created when missing) as
// "recovery <dd_MM_yyyy_HH_mm_ss>.jov" with the time `when` (" (2)" ... when taken).
bool set_journal_aside(const QString &path, const QString &backupFolder, const QDateTime &when,
                       QString *asidePath, QString *error);

} // namespace jov
