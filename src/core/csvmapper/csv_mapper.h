#pragma once

#include "core/csvmapper/csv_layouts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace jov {

// The CSV mapper's table: text cells, Rows by Cols, with row 0 the header row (column numbers or
// role names) and column 0 the row numbers. Every operation of the mapper window works on this.
class CsvTable
{
public:
    CsvTable() = default;
    CsvTable(int rows, int cols) { resize(rows, cols); }

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // The last data row and column (Rows - 1, Cols - 1).
    int lastRow() const { return m_rows - 1; }
    int lastCol() const { return m_cols - 1; }

    // Out-of-range reads give an empty text, out-of-range writes are ignored.
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    const QString &at(int row, int col) const { return m_cells[qsizetype(row) * m_cols + col]; }
    QString &at(int row, int col) { return m_cells[qsizetype(row) * m_cols + col]; }
    bool valid(int row, int col) const
    {
        return row >= 0 && col >= 0 && row < m_rows && col < m_cols;
    }

    // Resizing keeps the text of the remaining cells.
    void resize(int rows, int cols);
    // Empties every cell, keeps the size.
    void clear();

    bool operator==(const CsvTable &) const = default;

private:
    int m_rows = 0;
    int m_cols = 0;
    QList<QString> m_cells;
};

// The current cell (row, col) and the selection's other corner (rowSel, colSel), as the grid
// reports them: either corner may be the larger.
struct CsvSelection
{
    int row = 1;
    int col = 1;
    int rowSel = 1;
    int colSel = 1;

    int top() const { return qMin(row, rowSel); }
    int bottom() const { return qMax(row, rowSel); }
    int left() const { return qMin(col, colSel); }
    int right() const { return qMax(col, colSel); }
    // Extended rightwards and downwards from the current cell (or a single cell).
    bool forward() const { return rowSel >= row && colSel >= col; }
    bool operator==(const CsvSelection &) const = default;
};

// ---- Roles ------------------------------------------------------------------------------------

// The role names in their list order ("Unknown", "Frequency (MHz)", ... "Subtone").
const QStringList &csv_role_names();
// Data columns 1..21 have a role choice; columns beyond are never labelled.
constexpr int CsvLabelledColumns = 21;
// Rows 1..20 are looked at when a column is labelled.
constexpr int CsvLabelRows = 20;

// The role a cell's text points to ("" when none): the first of the key texts, tested in order
// and case-sensitively, that the text contains.
QString csv_role_of_text(const QString &text);
// Writes the detected role name into the header of every data column 1..21 whose rows 1..20
// hold a key text; other headers are kept.
void csv_label_columns(CsvTable &table);
// Writes a known layout's roles into the headers of the data columns (blank where it has none).
void csv_label_by_layout(CsvTable &table, const CsvLayout &layout);

// ---- Open -------------------------------------------------------------------------------------

constexpr int CsvMaxLines = 14500;
// A line's fields beyond this many columns stay together (commas and all) in the last column, so
// one odd line cannot blow the table up.
constexpr int CsvMaxDataColumns = 100;

// The message shown when a file has more lines than the mapper holds.
QString csv_too_large_message(); // "File too large, quiting import."

struct CsvLines
{
    QStringList lines;
    bool tooLarge = false; // reading stopped after CsvMaxLines + 1 lines
};

// Splits file bytes into lines (records): control characters 0..9, 14..29 and bytes above 127
// are dropped, any run of CR and LF ends one line (so empty lines vanish), a last line without a
// line end counts too. A line end inside a quoted field (RFC 4180) does not end the line: it
// stays in the field as one blank. Quotes are kept in the line for csv_split_line. Reading stops
// once more than CsvMaxLines lines are stored.
CsvLines csv_read_lines(const QByteArray &bytes);

struct CsvFilters
{
    bool comma = true;      // "Line must have at least one comma"
    bool frequency = false; // "Line must include a frequency"
    bool digits = false;    // "Line must include a number of at least" N "digits."
    int digitCount = 2;     // 2, 3 or 4
    bool dash = false;      // "Line must include a dash"
    bool string = false;    // "Line must include following string:"
    QString text;           // the string (the filter is off while it is empty)
};

// True when the line passes every ticked filter.
bool csv_line_accepted(const QString &line, const CsvFilters &filters);

// The cells of one accepted line, read as RFC 4180 fields: a field that starts with a quote runs
// to its closing quote, commas included, and "" in it is one quote; the enclosing quotes are not
// part of the cell, and a quote inside an unquoted field is kept. After every comma that separates
// fields the mode and on/off words are fixed up (",fm," -> ",FM,", ",am," -> ",AM,",
// ",wfm," -> ",WFM,", ",OFF" -> ",Off", ",ON" -> ",On"). Control characters are removed from each
// cell. Past CsvMaxDataColumns the rest of the line stays in the last cell as it stands.
QStringList csv_split_line(const QString &line);

// Writes 1, 2, 3 ... into column 0 of rows 1..last.
void csv_number_rows(CsvTable &table);

// "Open" after the file was read: the accepted lines from row 1 on, 10 columns or as many as the
// longest line needs, 9 empty rows kept below the last line, blank headers, rows numbered and
// the columns labelled: by the layout when the first line (accepted or not) is the header of a
// known layout, otherwise by their contents. `layout` gets the layout found.
CsvTable csv_open_lines(const QStringList &lines, const CsvFilters &filters,
                        CsvLayout *layout = nullptr);

struct CsvOpenResult
{
    bool ok = false;
    QString error;         // why the file could not be read
    bool tooLarge = false; // the caller shows csv_too_large_message()
    CsvTable table;
    CsvLayout layout; // the known layout the columns were labelled by, if any
};
// Reads a file and runs csv_open_lines on it.
CsvOpenResult csv_open_file(const QString &path, const CsvFilters &filters);

// ---- New, New From Clipboard, Add Column --------------------------------------------------------

// "New": a blank table of 5 rows and 5 columns.
CsvTable csv_new_table();
// The table the window starts with: 10 columns, 10 rows, headers showing the column numbers and
// the rows numbered.
CsvTable csv_start_table();
// Writes the column numbers into the header cells of the data columns.
void csv_number_columns(CsvTable &table);
// "New From Clipboard": each non-empty line becomes a row, its first word in column 1 and the
// rest in column 2; 10 columns, at least 10 rows, headers numbered, rows numbered.
CsvTable csv_from_clipboard(const QString &clipboard);
// "Add Column": one more column at the right.
void csv_add_column(CsvTable &table);

// ---- Save -------------------------------------------------------------------------------------

// The first line of a saved file.
QString csv_save_header(); // "ZuduvUduVurorur,data,<maker>,<country>"
// A cell as Save As writes it: in quotes, its quotes doubled, when it holds a comma, a quote or a
// line end (so the file reads back into the same cells); otherwise as it is.
QString csv_quoted(const QString &text);
// The bytes of "Save As CSV": the first line, then rows 1..last, each the texts of columns
// 0..last (csv_quoted) each followed by ","; CR LF line ends, Latin-1.
QByteArray csv_save_bytes(const CsvTable &table);
// The file name to write: ".csv" is appended when the chosen name has no "." in it.
QString csv_save_path(const QString &chosen);
// Writes the file through QSaveFile: on failure the old file stays and `error` says why.
bool csv_save_file(const CsvTable &table, const QString &path, QString *error = nullptr);

// ---- Editing ----------------------------------------------------------------------------------

// The selection's cells, TAB between cells and CR LF between rows (what Copy puts on the
// clipboard); empty for an empty selection.
QString csv_copy_text(const CsvTable &table, const CsvSelection &sel);
// "Delete" and the second half of "Cut": empties every selected cell.
void csv_clear_cells(CsvTable &table, const CsvSelection &sel);
// The selection a paste of `clip` fills: extended from the current cell by the clipboard's rows
// (clip_rows: CR LF, CR and LF each end one) and columns, stopping at the last row and column.
CsvSelection csv_paste_selection(const CsvTable &table, const CsvSelection &sel,
                                 const QString &clip);
// "Paste": extends the selection (returned) and writes the clipboard's rows of TAB separated
// cells into it from its top-left cell.
CsvSelection csv_paste(CsvTable &table, const CsvSelection &sel, const QString &clip);
// "Select All": rows 1..last, the data columns 1..last.
CsvSelection csv_select_all(const CsvTable &table);
// "Fill Down": for each column from the current one to the other corner, the current row's text
// goes into every row below it down to the other corner. Upward or leftward selections do nothing.
void csv_fill_down(CsvTable &table, const CsvSelection &sel);
// "Remove Selected Line(s)": rows first..last (either order) go; the rows below move up, the
// freed rows at the bottom are emptied; the row count and the numbers in column 0 stay.
void csv_remove_lines(CsvTable &table, int first, int last);
// "Remove Empty Lines": rows whose data columns are all empty go; the table shrinks to the rest
// (it keeps its size when every row is empty), the header stays and the rows are renumbered.
void csv_remove_empty_lines(CsvTable &table);
// Sorts rows top..bottom by a column (numbers as numbers, other texts without regard to case;
// equal rows keep their order) and renumbers the rows.
void csv_sort_rows(CsvTable &table, int top, int bottom, int col, bool ascending);

enum class CsvCellFilter { Replace, Lower, Upper };
// "Apply" on the filter tab, over the cells from the current cell to the other corner (upward or
// leftward selections change nothing): replace every occurrence of `from` by `to`
// (case-sensitive; an empty `from` changes nothing), or convert to lower or upper case.
void csv_apply_filter(CsvTable &table, const CsvSelection &sel, CsvCellFilter filter,
                      const QString &from = QString(), const QString &to = QString());

// The status panels 2..6: "Selection: r Rows x c Cols", "Row:n", "RowSel:n", "Col:n", "ColSel:n".
QStringList csv_selection_status(const CsvSelection &sel);

} // namespace jov
