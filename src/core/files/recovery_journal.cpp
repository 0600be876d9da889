/*
 * Writes, reads and guards the recovery journal. body_bytes and parse_body serialise a
 * JournalContents in one fixed field order, and journal_bytes and parse_journal wrap that body in
 * a header of its length and BLAKE2b-256 sum, so only a whole, unchanged journal is accepted.
 * JournalSlot picks a free journal name in a folder and holds its lock file for the run.
 * left_journals collects journals whose lock can be taken, which excludes those held by a running
 * copy. take_lock keeps a process-wide set of held lock paths under a mutex, so this process never
 * takes a lock it already holds, and a path leaves the set when its last shared owner drops it.
 */
#include "core/files/recovery_journal.h"

#include "core/files/safe_write.h"
#include "core/files/transfer_backup.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QSysInfo>

#include <algorithm>

namespace jov {

namespace {

// The first header line. parse_journal refuses any file that does not start with exactly these
// bytes.
const QByteArray Magic = QByteArrayLiteral("JOV433 recovery journal 1\n");
// Writer and reader both pin this stream version, so the body's encoding does not depend on the Qt
// version that runs.
constexpr auto StreamVersion = QDataStream::Qt_6_0;

// Locks this process holds: a second window of the same process must not take them as stale
// because they name its own process id.
QMutex heldMutex;
// A function-local static, so the set exists before the first take_lock whatever the order of
// static initialisation. Every access goes through heldMutex.
QSet<QString> &heldLocks()
{
    static QSet<QString> held;
    return held;
}

// Takes the lock at lockPath without waiting, or returns null. The deleter unlocks, which removes
// the lock file, and then drops the path from the held set. A caller that discards the result
// therefore takes and clears the lock at once.
std::shared_ptr<QLockFile> take_lock(const QString &lockPath)
{
    // The absolute path is the key, so two spellings of the same lock count as one.
    const QString key = QFileInfo(lockPath).absoluteFilePath();
    {
        const QMutexLocker guard(&heldMutex);
        // Checked first so that the own-pid branch below never removes a lock that another part of
        // this process holds.
        if (heldLocks().contains(key))
            return {};
    }
    auto lock = std::make_unique<QLockFile>(lockPath);
    // A lock is stale when its process has gone, never because it is old: a copy may run for days.
    lock->setStaleLockTime(0);
    bool locked = lock->tryLock(0);
    // LockFailedError means a live lock is in the way. Any other error is returned as a failure
    // without this check.
    if (!locked && lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        // A lock naming this very process that this process does not hold is from an earlier run
        // that had the same process id.
        if (lock->getLockInfo(&pid, &host, &app) && pid == QCoreApplication::applicationPid() &&
            (host.isEmpty() || host == QSysInfo::machineHostName()))
            locked = lock->removeStaleLockFile() && lock->tryLock(0);
    }
    if (!locked)
        return {};
    {
        // Recorded only after the lock is taken, so a failed attempt leaves the set unchanged.
        const QMutexLocker guard(&heldMutex);
        heldLocks().insert(key);
    }
    return std::shared_ptr<QLockFile>(lock.release(), [key](QLockFile *l) {
        l->unlock();
        delete l;
        const QMutexLocker guard(&heldMutex);
        heldLocks().remove(key);
    });
}

// Example: "/s/recovery-4711-2.jov" gives "/s/recovery-4711-2.lock". Each caller here passes a
// path ending in ".jov".
QString lock_path_of(const QString &journal)
{
    QString base = journal;
    base.chop(4); // ".jov"
    return base + QStringLiteral(".lock");
}

// Writes every element of a fixed-size array in order. The count is never stored, so get must read
// an array of the same N.
template <typename T, size_t N> void put(QDataStream &out, const std::array<T, N> &values)
{
    for (const T &v : values)
        out << v;
}

template <typename T, size_t N> void get(QDataStream &in, std::array<T, N> &values)
{
    for (T &v : values)
        in >> v;
}

// The field order here is the format, and parse_body must read exactly the same sequence. The bank
// and range counts are written so that a reader with other counts refuses the body rather than
// misreading it.
QByteArray body_bytes(const JournalContents &c)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    // The time goes as milliseconds since the epoch and the sub-model as qint32, so both have a
    // fixed width in the stream.
    out << c.fileName << qint32(c.subModel) << c.unsaved << qint64(c.written.toMSecsSinceEpoch())
        << c.original.exists << c.original.size << c.original.modifiedMs << c.original.hash;
    out << qint32(RealBankCount);
    for (int b = 0; b < RealBankCount; ++b) {
        const Bank &bank = c.mem.banks[size_t(b)];
        out << bank.name;
        for (const Channel &ch : bank.channels) {
            put(out, ch.field);
            out << ch.comment;
        }
        out << bank.trunkType;
        put(out, bank.trunkSettings);
        for (const auto &row : bank.trunkParams)
            put(out, row);
        for (const TalkgroupEntry &tg : bank.talkgroups)
            put(out, tg);
        put(out, bank.scanlistTags);
    }
    out << qint32(SearchRangeCount);
    for (const SearchRange &r : c.mem.searchRanges)
        put(out, r);
    return body;
}

// Reads into a local JournalContents and assigns `out` only after every check passes, so a refused
// body leaves the caller's value as it was.
bool parse_body(const QByteArray &body, JournalContents *out, QString *error)
{
    QDataStream in(body);
    in.setVersion(StreamVersion);
    JournalContents c;
    qint32 subModel = 0, banks = 0, ranges = 0;
    qint64 written = 0;
    in >> c.fileName >> subModel >> c.unsaved >> written >> c.original.exists >> c.original.size >>
        c.original.modifiedMs >> c.original.hash >> banks;
    // The bank count is checked before any table is read, since a different count would make the
    // loops below read the wrong fields.
    if (in.status() != QDataStream::Ok || banks != RealBankCount) {
        *error = QStringLiteral("its tables are incomplete");
        return false;
    }
    for (int b = 0; b < RealBankCount; ++b) {
        Bank &bank = c.mem.banks[size_t(b)];
        in >> bank.name;
        for (Channel &ch : bank.channels) {
            get(in, ch.field);
            in >> ch.comment;
        }
        in >> bank.trunkType;
        get(in, bank.trunkSettings);
        for (auto &row : bank.trunkParams)
            get(in, row);
        for (TalkgroupEntry &tg : bank.talkgroups)
            get(in, tg);
        get(in, bank.scanlistTags);
    }
    in >> ranges;
    // The ranges are read only when their count matches.
    if (in.status() == QDataStream::Ok && ranges == SearchRangeCount)
        for (SearchRange &r : c.mem.searchRanges)
            get(in, r);
    // atEnd rejects trailing bytes: the body must be consumed exactly, as strict as the length
    // check in parse_journal.
    if (in.status() != QDataStream::Ok || ranges != SearchRangeCount || !in.atEnd()) {
        *error = QStringLiteral("its tables are incomplete");
        return false;
    }
    c.subModel = subModel;
    c.written = QDateTime::fromMSecsSinceEpoch(written);
    *out = std::move(c);
    return true;
}

// One header line "<key> <value>\n" at `pos`; the value, or an empty text when it is not there.
QByteArray header_value(const QByteArray &bytes, qsizetype &pos, const QByteArray &key)
{
    // pos moves past the line only when the key matches. On a mismatch the empty value makes
    // parse_journal's number or checksum test fail. Example: at "length 1234\n" with key "length"
    // the value is "1234".
    const qsizetype end = bytes.indexOf('\n', pos);
    if (end < 0 || !bytes.mid(pos, end - pos).startsWith(key + ' '))
        return {};
    const QByteArray value = bytes.mid(pos + key.size() + 1, end - pos - key.size() - 1);
    pos = end + 1;
    return value;
}

} // namespace

// Layout example: the magic line, "length 1234\n", "blake2b " with 64 hex digits, an empty line,
// then the 1234 body bytes. The checksum covers the body only.
QByteArray journal_bytes(const JournalContents &contents)
{
    const QByteArray body = body_bytes(contents);
    QByteArray bytes = Magic;
    bytes += "length " + QByteArray::number(body.size()) + '\n';
    bytes +=
        "blake2b " + QCryptographicHash::hash(body, QCryptographicHash::Blake2b_256).toHex() + '\n';
    bytes += '\n';
    bytes += body;
    return bytes;
}

bool parse_journal(const QByteArray &bytes, JournalContents *out, QString *error)
{
    QString why;
    const auto refuse = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!bytes.startsWith(Magic))
        return refuse(QStringLiteral("it is not a recovery journal of this program"));
    // The header lines must come in this order, because header_value only looks at the line at
    // pos.
    qsizetype pos = Magic.size();
    bool numberOk = false;
    const QByteArray lengthText = header_value(bytes, pos, "length");
    const qint64 length = lengthText.toLongLong(&numberOk);
    const QByteArray sum = QByteArray::fromHex(header_value(bytes, pos, "blake2b"));
    // A BLAKE2b-256 sum is 32 bytes, and a missing or non-hex value decodes to fewer. The empty
    // line must follow directly.
    if (!numberOk || length < 0 || sum.size() != 32 || bytes.mid(pos, 1) != "\n")
        return refuse(QStringLiteral("its header is damaged"));
    ++pos;
    const QByteArray body = bytes.mid(pos);
    // Example: a header length of 2048 with 100 body bytes gives "it was cut short (100 of 2048
    // bytes)".
    if (body.size() < length)
        return refuse(
            QStringLiteral("it was cut short (%1 of %2 bytes)").arg(body.size()).arg(length));
    if (body.size() > length)
        return refuse(QStringLiteral("it is longer than its header says"));
    // The sum is compared only after the size matches, so a truncated file is reported as cut
    // short rather than as damaged.
    if (QCryptographicHash::hash(body, QCryptographicHash::Blake2b_256) != sum)
        return refuse(QStringLiteral("its contents are damaged (the checksum does not match)"));
    if (!parse_body(body, out, &why))
        return refuse(why);
    return true;
}

bool write_journal(const QString &path, const JournalContents &contents, QString *error)
{
    return write_file_safely(path, journal_bytes(contents), nullptr, error);
}

bool read_journal(const QString &path, JournalContents *out, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Reads the whole file into memory. parse_journal does all the checking.
    return parse_journal(file.readAll(), out, error);
}

JournalSlot::JournalSlot() = default;

JournalSlot::~JournalSlot() = default;

// Tries "recovery-<pid>.jov", then "-2" up to "-64", and keeps the first name that has no journal
// and whose lock can be taken. Called again while locked, it keeps the current slot.
bool JournalSlot::claim(const QString &folder, QString *error)
{
    if (m_lock)
        return true;
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be created.")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QString base =
        folder + QStringLiteral("/recovery-") + QString::number(QCoreApplication::applicationPid());
    for (int n = 1; n <= 64; ++n) {
        const QString journal =
            (n == 1 ? base : base + u'-' + QString::number(n)) + QStringLiteral(".jov");
        // A journal under this name is left over from an earlier run with the same process id:
        // it waits to be offered, so this run takes another name.
        if (QFileInfo::exists(journal))
            continue;
        // take_lock fails when another copy holds this lock, or when this process holds it through
        // another slot.
        if (auto lock = take_lock(lock_path_of(journal))) {
            m_lock = std::move(lock);
            m_journal = journal;
            return true;
        }
    }
    if (error)
        *error = QStringLiteral("No recovery file can be locked in %1.")
                     .arg(QDir::toNativeSeparators(folder));
    return false;
}

bool JournalSlot::write(const JournalContents &contents, QString *error)
{
    // Without the lock another copy could take this journal as left over, so writing is refused.
    if (!m_lock) {
        if (error)
            *error = QStringLiteral("The recovery file is not locked.");
        return false;
    }
    return write_journal(m_journal, contents, error);
}

bool JournalSlot::remove(QString *error)
{
    // Nothing to remove counts as success, and that includes a slot never claimed.
    if (m_journal.isEmpty() || !QFileInfo::exists(m_journal))
        return true;
    QFile file(m_journal);
    if (file.remove())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

void JournalSlot::release()
{
    // The journal goes before the lock. In the other order another starting copy could take the
    // free lock and offer a journal about to disappear. A failed removal is ignored here.
    remove();
    m_lock.reset();
    m_journal.clear();
}

// Lists journals in name order and keeps each one whose lock can be taken, holding that lock in
// the result.
std::vector<LeftJournal> left_journals(const QString &folder)
{
    std::vector<LeftJournal> found;
    const QDir dir(folder);
    const QStringList journals =
        dir.entryList({QStringLiteral("recovery-*.jov")}, QDir::Files, QDir::Name);
    for (const QString &name : journals) {
        const QString path = dir.filePath(name);
        // A journal held by a running copy, or by this process, fails here and is left out.
        if (auto lock = take_lock(lock_path_of(path)))
            found.push_back({path, QFileInfo(path).lastModified(), std::move(lock)});
    }
    // A lock without a journal: a run that ended before it wrote one. Taking a stale one clears it.
    for (const QString &name : dir.entryList({QStringLiteral("recovery-*.lock")}, QDir::Files)) {
        QString journal = dir.filePath(name);
        // Drops ".lock" to get the journal's base path.
        journal.chop(5);
        // The lock taken below is dropped at once, which removes its file. A lock held by a
        // running copy is not taken and stays.
        if (!QFileInfo::exists(journal + QStringLiteral(".jov")))
            take_lock(dir.filePath(name));
    }
    // Newest last write first. Equal times keep the name order of the listing.
    std::stable_sort(found.begin(), found.end(),
                     [](const LeftJournal &a, const LeftJournal &b) { return a.time > b.time; });
    return found;
}

bool set_journal_aside(const QString &path, const QString &backupFolder, const QDateTime &when,
                       QString *asidePath, QString *error)
{
    if (!QDir().mkpath(backupFolder)) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be created.")
                         .arg(QDir::toNativeSeparators(backupFolder));
        return false;
    }
    // Example: with stamp S the tries are "recovery S.jov", then "recovery S (2).jov", "recovery S
    // (3).jov" while those exist.
    const QString base = backupFolder + QStringLiteral("/recovery ") + backup_stamp(when);
    QString target = base + QStringLiteral(".jov");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QStringLiteral(" (%1).jov").arg(n);
    QFile file(path);
    // A rename moves the file, so the journal leaves its folder rather than being copied.
    if (!file.rename(target)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (asidePath)
        *asidePath = target;
    return true;
}

} // namespace jov
