#include "core/search/search_ranges.h"

#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"

#include <QFile>

namespace jov {

QStringList delimited_values(const QByteArray &bytes, qsizetype maxValues)
{
    QStringList values;
    const auto full = [&] { return maxValues >= 0 && values.size() >= maxValues; };
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // Line by line, and only as far as the values wanted: a huge file costs no more than its
    // first lines. CR, LF and CR LF all end a line; the empty line between CR and LF is blank.
    const qsizetype total = bytes.size();
    qsizetype start = 0;
    while (start <= total && !full()) {
        qsizetype end = start;
        while (end < total && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        const QString line = QString::fromLatin1(bytes.constData() + start, end - start);
        start = end + 1;
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype n = line.size();
        qsizetype i = 0;
        while (!full()) {
            while (i < n && isBlank(line.at(i)))
                ++i;
            QString value;
            if (i < n && line.at(i) == u'"') {
                const qsizetype close = line.indexOf(u'"', i + 1);
                value = line.mid(i + 1, close < 0 ? -1 : close - i - 1);
                // Anything between the closing quote and the next comma is dropped.
                i = close < 0 ? n : line.indexOf(u',', close);
                if (i < 0)
                    i = n;
            } else {
                qsizetype comma = line.indexOf(u',', i);
                if (comma < 0)
                    comma = n;
                value = line.mid(i, comma - i);
                while (!value.isEmpty() && isBlank(value.back()))
                    value.chop(1);
                i = comma;
            }
            values << value;
            if (i >= n)
                break;
            ++i; // the comma; a comma at the end of the line leaves an empty last value
        }
    }
    return values;
}

int read_search_presets(const QByteArray &bytes, SearchPresets &presets)
{
    // Three values a record: the values past the last record are never read.
    const QStringList values = delimited_values(bytes, qsizetype(MaxSearchPresets) * 3);
    int record = 0;
    for (qsizetype v = 0; v < values.size() && record < MaxSearchPresets; v += 3) {
        ++record;
        SearchPreset &p = presets[size_t(record)];
        p.start = format_freq_fixed(values.at(v), 8, 5);
        if (v + 1 < values.size())
            p.end = format_freq_fixed(values.at(v + 1), 8, 5);
        if (v + 2 < values.size())
            p.name = values.at(v + 2);
    }
    return record;
}

bool read_search_preset_file(const QString &path, SearchPresets &presets, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    read_search_presets(bytes, presets);
    return true;
}

QList<std::pair<int, QString>> search_preset_items(const SearchPresets &presets)
{
    QList<std::pair<int, QString>> items;
    for (int n = 1; n <= ListedSearchPresets; ++n) {
        const SearchPreset &p = presets[size_t(n)];
        if (num_value(p.start) > 0)
            items.append(
                {n, p.start + QStringLiteral(" - ") + p.end + QStringLiteral(" - ") + p.name});
    }
    return items;
}

std::pair<QString, QString> stored_search_range(const QString &start, const QString &end,
                                                int subModel)
{
    QString s = num_text(start);
    QString e = num_text(end);
    // A negative end counts as missing too: a range is either complete or cleared.
    if (num_value(s) <= 0)
        e = QStringLiteral("0");
    if (num_value(e) <= 0)
        s = QStringLiteral("0");
    s = format_freq_fixed(s, 7, 4);
    e = format_freq_fixed(e, 7, 4);
    if (num_value(s) > 0)
        s = normalise_freq(s, subModel);
    if (num_value(e) > 0)
        e = normalise_freq(e, subModel);
    return {s, e};
}

bool search_char_allowed(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c.unicode() < 10;
}

} // namespace jov
