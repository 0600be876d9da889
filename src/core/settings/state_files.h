#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace jov {

// Small state files in the settings folder. Numbers are written one per line as a blank, the
// number and a blank ("-" takes the leading blank's place for a negative number); readers skip the
// blanks. Every read falls back silently; every write returns false on failure (callers that must
// stay silent ignore it).

QByteArray state_number_lines(const QList<int> &numbers);
// Reads up to `count` numbers, one per line; nullopt-like: returns an empty list when the file is
// missing.
QList<int> read_state_numbers(const QString &path, int count);
bool write_state_numbers(const QString &path, const QList<int> &numbers);

// "window.dat": left, top, width, height (twips), state (0 normal, 1 minimised, 2 maximised).
struct WindowPlacement
{
    bool present = false; // false: no file, open maximised
    int left = 0, top = 0, width = 0, height = 0, state = 0;
};
// Reads and applies the start-up corrections: a negative left/top becomes 100, a negative
// width/height 1000; then left, top, width and height are held in WindowTwipsRange.
WindowPlacement read_window_dat(const QString &path);
bool write_window_dat(const QString &path, const WindowPlacement &p);

// "tabw785.ini": widths in twips of grid columns 1..6, each clamped to 100..7000 on reading.
// Returns an empty list when the file is missing.
QList<int> read_column_widths(const QString &path);
bool write_column_widths(const QString &path, const QList<int> &widths);

// "names.dat": eleven lines, the bank names of banks 0..10.
bool write_names_dat(const QString &path, const QStringList &names);

// The default data ("defdata.ini"): 22 lines, switches 0..10 then values 0..10.
struct DefaultData
{
    std::array<int, 11> sw{};
    std::array<int, 11> val{};
    DefaultData(); // the missing-file defaults
    bool operator==(const DefaultData &) const = default;
};
DefaultData read_defdata(const QString &path);
bool write_defdata(const QString &path, const DefaultData &d);

// "lastfile.ini": one line, the file open at the last shutdown.
QString read_lastfile(const QString &path);
bool write_lastfile(const QString &path, const QString &file);

// "lastfiles.ini": section "Recent Files", keys RecentFile1 (newest) .. RecentFile4; a missing key
// reads as "Not Used".
class RecentFiles
{
public:
    explicit RecentFiles(QString iniPath = QString());
    void setPath(const QString &iniPath) { m_path = iniPath; }
    // The four entries as stored ("Not Used" for a missing key).
    QStringList entries() const;
    // The paths to show as menu items (entries present that do not begin with "Not Used").
    QStringList shown() const;
    // Adds a path opened by the reader: nothing when it is already one of the four, else it
    // becomes RecentFile1 and the others move down one (the fourth drops out).
    void add(const QString &path);

private:
    QString m_path;
};

} // namespace jov
