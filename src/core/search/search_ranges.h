#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

namespace jov {

// The preset search ranges read from SRC.TXT in the program's folder.
constexpr int MaxSearchPresets = 132;
constexpr int ListedSearchPresets = 100; // the window lists the valid ones among the first 100
inline constexpr char SearchPresetFileName[] = "SRC.TXT";

struct SearchPreset
{
    QString start; // fixed form 0000.0000
    QString end;
    QString name;
    bool operator==(const SearchPreset &) const = default;
};

// search_presets: records 1..132 (index 0 unused). Kept for the whole run: a reading overwrites
// only the records the file holds.
using SearchPresets = std::array<SearchPreset, MaxSearchPresets + 1>;

// The values of comma-delimited text: separated by commas or line ends, a value in double quotes
// may hold commas, blanks around unquoted values are ignored. Blank lines hold no value. Reading
// stops after `maxValues` values (all when negative).
QStringList delimited_values(const QByteArray &bytes, qsizetype maxValues = -1);

// Reads SRC.TXT content three values at a time (start, end, name) into records 1..132; a short last
// record replaces only the values it has. Returns the number of records touched.
int read_search_presets(const QByteArray &bytes, SearchPresets &presets);
// The same from a file; false with an error text when it cannot be read (the table is unchanged).
bool read_search_preset_file(const QString &path, SearchPresets &presets, QString *error = nullptr);

// The preset list items: records 1..100 whose start is above 0, in file order, as the record
// number and "start - end - name".
QList<std::pair<int, QString>> search_preset_items(const SearchPresets &presets);

// "Ok" of the range editor for one range: a range is complete (both ends normalised) or cleared
// (start "000.0000", end a zero text).
std::pair<QString, QString> stored_search_range(const QString &start, const QString &end,
                                                int subModel);

// Keys the start and end boxes accept: digits, "-", "." and control codes below 10.
bool search_char_allowed(QChar c);

} // namespace jov
