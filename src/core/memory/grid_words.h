#pragma once

#include "core/document.h"

#include <QString>
#include <QStringList>

#include <array>

namespace jov {

// The words of one bank as the grid holds them: rows 1..100 (channels), columns 1..6 in the grid's
// column order (Freq, Trunk, Delay, Lock Out, Tag, Priority); row 0 and column 0 are unused.
// The grid commands (cut, paste, fill, delete, shift) work on these words; the result reaches the
// memory table the way storing the grid does.
struct BankWords
{
    static constexpr int Rows = ChannelsPerBank;
    static constexpr int Cols = 6;
    std::array<std::array<QString, Cols + 1>, Rows + 1> cell;

    QString &at(int row, int col) { return cell[size_t(row)][size_t(col)]; }
    const QString &at(int row, int col) const { return cell[size_t(row)][size_t(col)]; }
    bool operator==(const BankWords &) const = default;
};

// A rectangle of grid cells, corners included.
struct GridRect
{
    int top = 1, left = 1, bottom = 1, right = 1;
    bool operator==(const GridRect &) const = default;
};

// The grid column of a field (1..6), 0 when the grid does not show it.
int grid_column_of(int field);
// The field shown in grid column 1..6.
int grid_field_of(int col);

// The words the grid shows for a bank (the drawing rules).
BankWords bank_words(const Memory &mem, int bank);

// Stores the cells that differ between `before` and `after` into the bank (word to code, as
// storing the grid does) and returns whether any did.
bool store_changed_words(Memory &mem, int bank, const BankWords &before, const BankWords &after,
                         int zeroSetting);

// The clipboard text of a rectangle: cells separated by a tab, rows by a carriage return.
QString clip_text(const BankWords &w, const GridRect &r);

// Clipboard text as rows of cells: characters above code 126 removed; rows split by clip_rows
// (CR LF, CR and LF each end a row; a final line end starts no empty row), cells at tabs.
QList<QStringList> parse_clip(const QString &text);

// Paste at (row, col): writes the clipboard cells from there, clipped at row 100 and column 6.
// Returns the area written (the selection after the paste).
GridRect paste_clip(BankWords &w, int row, int col, const QString &text);

// Empties every cell of the rectangle.
void clear_cells(BankWords &w, const GridRect &r);

// Fill Down: each column's text of the top row into the rows below it.
void fill_down(BankWords &w, const GridRect &r);

// A tag that ends in a digit splits into head and the value of its trailing digits (at most the
// last six), after trailing blanks are dropped: "CH09" -> "CH", 9. False when it does not end in a
// digit.
bool series_parts(const QString &text, QString *head, qint64 *value);

// Fill Series: only for a one-column selection of the Tag column; the rows below the top one get
// head + (v + 1), head + (v + 2) ... False when nothing was filled.
bool fill_series(BankWords &w, const GridRect &r);

// Frequencies from the clipboard for Paste Frequencies: blanks for every character but digits and
// ".", tokens with a "." and a value above 0 through band_filter_freq; kept when above 25 and not
// equal to one kept earlier; CTCSS tone values dropped.
QStringList paste_frequency_values(const QString &clip, int subModel);

// band_filter_freq: "0" for whole MHz in a gap of the sub-model, then the fixed form without its
// leading zeros ("0" gives 0.0000); an empty text stays empty.
QString band_filter_freq(const QString &text, int subModel);

// Writes values one per row into the frequency column from `row` down, stopping after row 100.
// Returns the last row written (row - 1 when none).
int paste_frequencies(BankWords &w, int row, const QStringList &values);

} // namespace jov
