/*
 * Moves one bank between the channel table and the text grid, and runs the grid commands on that
 * text. bank_words renders every channel through display_text into a BankWords copy. Paste, clear,
 * fill and the frequency paste edit only that copy. store_changed_words then compares it with the
 * copy taken before the edit and writes back just the differing cells, re-encoding each touched
 * channel once. Callers therefore take a snapshot with bank_words before editing and pass both
 * snapshots in.
 */
#include "core/memory/grid_words.h"

#include "core/memory/channel_words.h"
#include "core/memory/clip_rows.h"
#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"
#include "core/memory/value_tables.h"

namespace jov {

int grid_column_of(int field)
{
    const qsizetype i = grid_fields().indexOf(field);
    // The index in grid_fields is 0-based, while grid columns are 1-based.
    return i < 0 ? 0 : int(i) + 1;
}

int grid_field_of(int col)
{
    // A column outside 1..Cols gives 0.
    return col >= 1 && col <= BankWords::Cols ? grid_fields().at(col - 1) : 0;
}

BankWords bank_words(const Memory &mem, int bank)
{
    BankWords w;
    // An invalid bank yields all-empty words.
    if (!valid_bank(bank))
        return w;
    const Bank &b = mem.banks[size_t(bank)];
    for (int row = 1; row <= BankWords::Rows; ++row)
        for (int col = 1; col <= BankWords::Cols; ++col)
            w.at(row, col) = display_text(b.channels[size_t(row)], grid_field_of(col));
    return w;
}

bool store_changed_words(Memory &mem, int bank, const BankWords &before, const BankWords &after,
                         int zeroSetting)
{
    if (!valid_bank(bank))
        return false;
    bool any = false;
    Bank &b = mem.banks[size_t(bank)];
    for (int row = 1; row <= BankWords::Rows; ++row) {
        bool touched = false;
        for (int col = 1; col <= BankWords::Cols; ++col) {
            if (before.at(row, col) == after.at(row, col))
                continue;
            // The raw word is written into the field first; conversion to the stored code comes
            // after the row is done.
            b.channels[size_t(row)][grid_field_of(col)] = after.at(row, col);
            touched = true;
        }
        // store_channel_words runs once per touched row, after all its cells are written. A row
        // with several edited columns is therefore converted once, and untouched rows keep their
        // stored codes.
        if (touched) {
            store_channel_words(b.channels[size_t(row)], zeroSetting);
            any = true;
        }
    }
    return any;
}

QString clip_text(const BankWords &w, const GridRect &r)
{
    QString out;
    for (int row = r.top; row <= r.bottom; ++row) {
        // No separator comes before the first row or cell, and none follows the last: a 2×2
        // rectangle gives "a\tb\rc\td".
        if (row > r.top)
            out += u'\r';
        for (int col = r.left; col <= r.right; ++col) {
            if (col > r.left)
                out += u'\t';
            out += w.at(row, col);
        }
    }
    return out;
}

QList<QStringList> parse_clip(const QString &text)
{
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() <= 126)
            t += c;
    QList<QStringList> rows;
    // Clipboard text made only of characters above 126 still pastes, as one empty cell that clears
    // the target.
    if (t.isEmpty() && !text.isEmpty())
        return {QStringList{QString()}};
    for (const QString &line : clip_rows(t))
        rows << line.split(u'\t');
    return rows;
}

GridRect paste_clip(BankWords &w, int row, int col, const QString &text)
{
    const QList<QStringList> rows = parse_clip(text);
    GridRect area{row, col, row, col};
    // Rows past 100 and cells past column 6 are dropped. Rows may differ in length; the area grows
    // to the furthest cell written and stays at the anchor when nothing is written.
    for (int i = 0; i < rows.size() && row + i <= BankWords::Rows; ++i) {
        const QStringList &cells = rows[i];
        for (int j = 0; j < cells.size() && col + j <= BankWords::Cols; ++j) {
            w.at(row + i, col + j) = cells[j];
            area.bottom = qMax(area.bottom, row + i);
            area.right = qMax(area.right, col + j);
        }
    }
    return area;
}

void clear_cells(BankWords &w, const GridRect &r)
{
    for (int row = r.top; row <= r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col)
            w.at(row, col).clear();
}

void fill_down(BankWords &w, const GridRect &r)
{
    // A one-row rectangle changes nothing.
    for (int col = r.left; col <= r.right; ++col)
        for (int row = r.top + 1; row <= r.bottom; ++row)
            w.at(row, col) = w.at(r.top, col);
}

bool series_parts(const QString &text, QString *head, qint64 *value)
{
    QString t = text;
    while (t.endsWith(u' '))
        t.chop(1);
    qsizetype start = t.size();
    // Only ASCII digits count (isDigit alone would also take digits of other scripts), and at most
    // six of them: "AB1234567" gives "AB1" and 234567.
    while (start > 0 && t.size() - start < 6 && t.at(start - 1).isDigit() &&
           t.at(start - 1).unicode() < 128)
        --start;
    if (start == t.size())
        return false;
    *head = t.left(start);
    *value = t.mid(start).toLongLong();
    return true;
}

bool fill_series(BankWords &w, const GridRect &r)
{
    const int tagCol = grid_column_of(FieldTag);
    if (r.left != r.right || r.left != tagCol || r.bottom <= r.top)
        return false;
    QString head;
    qint64 v = 0;
    if (!series_parts(w.at(r.top, tagCol), &head, &v))
        return false;
    for (int row = r.top + 1; row <= r.bottom; ++row)
        w.at(row, tagCol) = head + QString::number(v + (row - r.top));
    return true;
}

QString band_filter_freq(const QString &text, int subModel)
{
    if (text.isEmpty())
        return text;
    // Gaps are tested on the whole MHz, truncated, with inclusive limits: 54.9 reads as 54 and is
    // kept, while 55 falls in the gap.
    const qint64 n = fixed_value(text, 0);
    const int lowest = subModel == 2 ? 25 : 29;
    const int vhfHigh = subModel == 0 ? 216 : 400;
    const bool gap = n < lowest || (n > 54 && n < 108) || (n > 174 && n < vhfHigh) ||
                     (n > 512 && n < 806) || (n > 956 && n < 1240) || n > 1300;
    // A value in a gap becomes the zero frequency, which paste_frequency_values then drops as not
    // above 25 MHz.
    QString s = format_freq_fixed(gap ? QStringLiteral("0") : text, 8, 5);
    if (s.startsWith(QLatin1String("00")))
        s.remove(0, 2);
    else if (s.startsWith(u'0'))
        s.remove(0, 1);
    return s;
}

QStringList paste_frequency_values(const QString &clip, int subModel)
{
    QString t;
    t.reserve(clip.size());
    for (QChar c : clip) {
        const char16_t u = c.unicode();
        // Control codes, "!" to "-" and "/" become separators, so only space, digits and "."
        // remain. Letters and every code from ":" on are removed without separating, so "146.5MHz"
        // gives "146.5" and "1a2.5" gives "12.5".
        if ((u >= 1 && u <= 31) || (u >= 33 && u <= 45) || u == 47)
            t += u' ';
        else if (u == 0 || u >= 58)
            continue;
        else
            t += c;
    }
    QStringList kept;
    QList<qint64> keptValues;
    for (const QString &token : t.split(u' ', Qt::SkipEmptyParts)) {
        // A token needs a point: "146" alone is skipped.
        if (!token.contains(u'.') || fixed_value(token, 5) <= 0)
            continue;
        const QString f = band_filter_freq(token.trimmed(), subModel);
        const qint64 v = fixed_value(f, 5);
        // Duplicates are found by exact value at five decimals, so "146.52" after "0146.5200" is
        // dropped.
        if (v <= 25 * 100000 || keptValues.contains(v))
            continue;
        kept << f;
        keptValues << v;
    }
    QList<qint64> tones;
    for (const QString &tone : ctcss_tones())
        tones << fixed_value(tone, 5);
    QStringList out;
    // Tone values are removed only after the duplicate check, over the kept list.
    for (qsizetype i = 0; i < kept.size(); ++i)
        if (!tones.contains(keptValues[i]))
            out << kept[i];
    return out;
}

int paste_frequencies(BankWords &w, int row, const QStringList &values)
{
    const int col = grid_column_of(FieldFreq);
    int r = row;
    for (const QString &v : values) {
        if (r > BankWords::Rows)
            break;
        w.at(r++, col) = v;
    }
    // Starting at row 99 with five values writes rows 99 and 100 and returns 100.
    return r - 1;
}

} // namespace jov
