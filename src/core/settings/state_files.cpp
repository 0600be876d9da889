/*
 * Reads and writes small state files as lines of numbers or text, each write going whole through
 * write_file_safely. read_lines is the shared reader: it reports whether the file opened, strips
 * CRs and drops the empty piece after a final line end. read_state_numbers builds on it with a
 * fixed count, and the window, column-width and default-data readers then correct its numbers.
 * RecentFiles reads its INI file with read_profile_string and rewrites the whole section on add.
 */
#include "core/settings/state_files.h"

#include "core/files/safe_write.h"
#include "core/memory/numbers.h"
#include "core/settings/setting_ranges.h"
#include "core/settings/settings.h"

#include <QFile>

#include <algorithm>

namespace jov {

namespace {

bool write_bytes(const QString &path, const QByteArray &bytes)
{
    return write_file_safely(path, bytes, nullptr, nullptr);
}

QList<QByteArray> read_lines(const QString &path, bool *exists)
{
    QFile f(path);
    *exists = f.open(QIODevice::ReadOnly);
    if (!*exists)
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray &l : lines)
        l.replace('\r', QByteArray());
    // A file ending with a line end would otherwise yield an extra empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// For example, {5, -3} gives " 5 \r\n-3 \r\n".
QByteArray state_number_lines(const QList<int> &numbers)
{
    QByteArray out;
    for (int n : numbers)
        out += (n < 0 ? QByteArray::number(n) : ' ' + QByteArray::number(n)) + " \r\n";
    return out;
}

// A missing file gives an empty list, but an existing file always gives exactly count numbers,
// with missing lines reading 0. An empty file therefore gives count zeros, not an empty list.
QList<int> read_state_numbers(const QString &path, int count)
{
    bool exists = false;
    const QList<QByteArray> lines = read_lines(path, &exists);
    QList<int> numbers;
    if (!exists)
        return numbers;
    for (int i = 0; i < count; ++i)
        numbers << (i < lines.size() ? int_value(QString::fromLatin1(lines[i]).trimmed()) : 0);
    return numbers;
}

bool write_state_numbers(const QString &path, const QList<int> &numbers)
{
    return write_bytes(path, state_number_lines(numbers));
}

WindowPlacement read_window_dat(const QString &path)
{
    WindowPlacement p;
    // Indexing 0..4 is within range because a non-empty result always has five entries. state is
    // neither checked nor clamped.
    const QList<int> n = read_state_numbers(path, 5);
    if (n.isEmpty())
        return p;
    p.present = true;
    // A left of -5 becomes 100, and a width of 600000 is held at 32767 * 15 = 491505.
    p.left = WindowTwipsRange.clamp(n[0] < 0 ? 100 : n[0]);
    p.top = WindowTwipsRange.clamp(n[1] < 0 ? 100 : n[1]);
    p.width = WindowTwipsRange.clamp(n[2] < 0 ? 1000 : n[2]);
    p.height = WindowTwipsRange.clamp(n[3] < 0 ? 1000 : n[3]);
    p.state = n[4];
    return p;
}

bool write_window_dat(const QString &path, const WindowPlacement &p)
{
    return write_state_numbers(path, {p.left, p.top, p.width, p.height, p.state});
}

QList<int> read_column_widths(const QString &path)
{
    // Each width is held in 100..7000, so a missing line, which reads 0, becomes 100.
    QList<int> w = read_state_numbers(path, 6);
    for (int &v : w)
        v = std::clamp(v, 100, 7000);
    return w;
}

bool write_column_widths(const QString &path, const QList<int> &widths)
{
    return write_state_numbers(path, widths);
}

// The number of names is not checked; each name is written as Latin-1 on its own line.
bool write_names_dat(const QString &path, const QStringList &names)
{
    QByteArray out;
    for (const QString &n : names)
        out += n.toLatin1() + "\r\n";
    return write_bytes(path, out);
}

DefaultData::DefaultData()
{
    // Switches 0, 1, 2, 4 and 5 start at 1, and value 1 starts at 1; all others start at 0.
    sw = {1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0};
    val = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

DefaultData read_defdata(const QString &path)
{
    DefaultData d;
    const QList<int> n = read_state_numbers(path, 22);
    if (n.isEmpty())
        return d;
    for (int i = 0; i < 11; ++i) {
        // A switch other than 0 or 1 reads as 0; values are taken as read, with no range check.
        d.sw[size_t(i)] = (n[i] == 0 || n[i] == 1) ? n[i] : 0;
        d.val[size_t(i)] = n[11 + i];
    }
    return d;
}

bool write_defdata(const QString &path, const DefaultData &d)
{
    // Eleven switches and then eleven values, the same 22-line order that read_defdata expects.
    QList<int> n(d.sw.begin(), d.sw.end());
    n.append(QList<int>(d.val.begin(), d.val.end()));
    return write_state_numbers(path, n);
}

// Only the first line is used, with one pair of surrounding double quotes removed; a missing or
// empty file gives empty text.
QString read_lastfile(const QString &path)
{
    bool exists = false;
    const QList<QByteArray> lines = read_lines(path, &exists);
    if (lines.isEmpty())
        return {};
    QString v = QString::fromLatin1(lines.first()).trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

bool write_lastfile(const QString &path, const QString &file)
{
    return write_bytes(path, file.toLatin1() + "\r\n");
}

RecentFiles::RecentFiles(QString iniPath) : m_path(std::move(iniPath)) {}

QStringList RecentFiles::entries() const
{
    QByteArray bytes;
    QFile f(m_path);
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    QStringList e;
    // An unreadable file leaves bytes empty, so all four entries read "Not Used".
    for (int i = 1; i <= 4; ++i)
        e << read_profile_string(bytes, QStringLiteral("Recent Files"),
                                 QStringLiteral("RecentFile%1").arg(i), QStringLiteral("Not Used"));
    return e;
}

QStringList RecentFiles::shown() const
{
    QStringList s;
    for (const QString &e : entries())
        if (!e.isEmpty() && !e.startsWith(QLatin1String("Not Used")))
            s << e;
    return s;
}

void RecentFiles::add(const QString &path)
{
    QStringList e = entries();
    // QStringList::contains compares case-sensitively here, so a path differing only in case is
    // added again.
    if (e.contains(path))
        return;
    // After prepend the list has five entries and the loop writes only the first four, so the
    // oldest entry drops. Entries beginning with "Not Used" are not written, and they read back as
    // "Not Used". The write's result is ignored.
    e.prepend(path);
    QByteArray out("[Recent Files]\r\n");
    for (int i = 0; i < 4; ++i)
        if (!e[i].startsWith(QLatin1String("Not Used")))
            out += QStringLiteral("RecentFile%1=%2").arg(i + 1).arg(e[i]).toLatin1() + "\r\n";
    write_bytes(m_path, out);
}

} // namespace jov
