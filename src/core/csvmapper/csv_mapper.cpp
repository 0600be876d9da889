/*
 * Backs a spreadsheet-like CSV mapper: it reads files into a CsvTable, labels its columns with
 * roles, edits it and saves it. Row 0 holds the column labels and column 0 the row numbers, so
 * data starts at cell (1,1). Opening a file runs csv_read_lines, which cleans the bytes and joins
 * quoted line ends, then csv_open_lines. That step filters lines with csv_line_accepted, splits
 * them with csv_split_line, and labels the columns by a layout known from the first line, or else
 * by guessing from cell text. The editing functions work on a CsvSelection and renumber rows after
 * moving them, and csv_save_bytes writes a header line and then every row.
 */
#include "core/csvmapper/csv_mapper.h"

#include "core/files/safe_write.h"
#include "core/memory/clip_rows.h"
#include "core/memory/numbers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace jov {

// ---- CsvTable ---------------------------------------------------------------------------------

QString CsvTable::cell(int row, int col) const
{
    // A read outside the table gives "", and setCell drops writes outside it.
    return valid(row, col) ? at(row, col) : QString();
}

void CsvTable::setCell(int row, int col, const QString &text)
{
    if (valid(row, col))
        at(row, col) = text;
}

void CsvTable::resize(int rows, int cols)
{
    // The table keeps at least one row and one column.
    rows = qMax(1, rows);
    cols = qMax(1, cols);
    if (rows == m_rows && cols == m_cols)
        return;
    // With the same width the row-major layout still holds, so a plain resize adds or drops rows
    // at the end. With a new width, the overlapping block is moved into a fresh grid.
    if (cols == m_cols) {
        m_cells.resize(qsizetype(rows) * cols);
    } else {
        QList<QString> cells(qsizetype(rows) * cols);
        for (int r = 0; r < qMin(rows, m_rows); ++r)
            for (int c = 0; c < qMin(cols, m_cols); ++c)
                cells[qsizetype(r) * cols + c] = std::move(at(r, c));
        m_cells = std::move(cells);
    }
    m_rows = rows;
    m_cols = cols;
}

void CsvTable::clear()
{
    // Empties every cell, labels and row numbers included, and keeps the size.
    for (QString &t : m_cells)
        t.clear();
}

// ---- Roles ------------------------------------------------------------------------------------

const QStringList &csv_role_names()
{
    static const QStringList names = {
        QStringLiteral("Unknown"),
        QStringLiteral("Frequency (MHz)"),
        QStringLiteral("Trunk ID"),
        QStringLiteral("Tag/Name"),
        QStringLiteral("Trunk On/Off"),
        QStringLiteral("Trunk Frequency"),
        QStringLiteral("LockOut"),
        QStringLiteral("Delay On/Off"),
        QStringLiteral("Delay Time (Sec.)"),
        QStringLiteral("Mode"),
        QStringLiteral("Step"),
        QStringLiteral("CTCSS"),
        QStringLiteral("DCS"),
        QStringLiteral("Attenuator On/Off"),
        QStringLiteral("Beep On/Off"),
        QStringLiteral("Priority"),
        QStringLiteral("Record On/Off"),
        QStringLiteral("Subtone"),
    };
    return names;
}

QString csv_role_of_text(const QString &text)
{
    struct Key
    {
        const char16_t *text;
        const char16_t *role;
    };
    // Tested in this order; the first key the text contains decides.
    static const Key keys[] = {
        {u"FREQ", u"Frequency (MHz)"},
        {u"Frequency", u"Frequency (MHz)"},
        {u"(MHz)", u"Frequency (MHz)"},
        {u"tgid", u"Trunk ID"},
        {u"ID", u"Trunk ID"},
        {u"DPL", u"Subtone"},
        {u"PL", u"Subtone"},
        {u"CSQ", u"Subtone"},
        {u"TSQL", u"Subtone"},
        {u"TONE", u"Subtone"},
        {u"AM", u"Mode"},
        {u"FM", u"Mode"},
        {u"NFM", u"Mode"},
        {u"WFM", u"Mode"},
        {u"Mode", u"Mode"},
        {u"ATT", u"Attenuator On/Off"},
        {u"TS", u"Step"},
        {u"SKIP", u"LockOut"},
    };
    for (const Key &k : keys)
        if (text.contains(QStringView(k.text)))
            return QString::fromUtf16(k.role);
    return {};
}

void csv_label_columns(CsvTable &table)
{
    // Only the first CsvLabelledColumns columns and CsvLabelRows rows are examined. In each column
    // the first row holding a known word decides, and a column with none keeps its label.
    const int lastCol = qMin(table.lastCol(), CsvLabelledColumns);
    const int lastRow = qMin(table.lastRow(), CsvLabelRows);
    for (int c = 1; c <= lastCol; ++c) {
        for (int r = 1; r <= lastRow; ++r) {
            const QString role = csv_role_of_text(table.at(r, c));
            if (!role.isEmpty()) {
                table.at(0, c) = role;
                break;
            }
        }
    }
}

void csv_label_by_layout(CsvTable &table, const CsvLayout &layout)
{
    // Field i of the layout labels column i + 1; value() gives "" past the end, so any extra
    // columns lose their labels.
    for (int c = 1; c <= table.lastCol(); ++c)
        table.at(0, c) = layout.roles.value(c - 1);
}

// ---- Open -------------------------------------------------------------------------------------

QString csv_too_large_message()
{
    return QStringLiteral("File too large, quiting import.");
}

namespace {

// Bytes the reader drops: controls 0..9 and 14..29 and everything above 127.
inline bool dropped_byte(uchar c)
{
    // Tab is dropped here, while bytes 10 to 13 are kept, so line ends survive.
    return c <= 9 || (c >= 14 && c <= 29) || c > 127;
}

} // namespace

CsvLines csv_read_lines(const QByteArray &bytes)
{
    CsvLines result;
    // Dropped bytes go first, so a quote pair split by one still reads as a doubled quote.
    QByteArray kept;
    // When there is nothing to drop, the input is read in place without a copy.
    const bool clean =
        std::none_of(bytes.begin(), bytes.end(), [](char c) { return dropped_byte(uchar(c)); });
    if (!clean) {
        kept.reserve(bytes.size());
        for (char c : bytes)
            if (!dropped_byte(uchar(c)))
                kept += c;
    }
    const QByteArray &in = clean ? bytes : kept;
    const char *p = in.constData();
    const qsizetype n = in.size();

    // Quotes are tracked as csv_split_line reads them: a quote opens a quoted field only as the
    // field's first character, and inside one a doubled quote stands for a quote. A line end
    // inside a quoted field is part of the field; it is kept as one blank, so a record stays one
    // line of text for the filters.
    QByteArray line;
    bool quoted = false, fieldStart = true;
    // Empty lines are not stored. Once more than CsvMaxLines lines are stored, this returns true
    // and reading stops with tooLarge set.
    const auto endLine = [&] {
        if (!line.isEmpty())
            result.lines << QString::fromLatin1(line);
        line.clear();
        fieldStart = true;
        return result.lines.size() > CsvMaxLines;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\r' || c == '\n') {
            // A run of line ends counts once, so empty lines vanish.
            while (i + 1 < n && (p[i + 1] == '\r' || p[i + 1] == '\n'))
                ++i;
            // Inside quotes the run of line ends becomes one blank within the record.
            if (quoted) {
                line += ' ';
                continue;
            }
            if (endLine()) {
                result.tooLarge = true;
                return result;
            }
            continue;
        }
        line += c;
        if (c == '"') {
            // A doubled quote inside a quoted field is kept whole and leaves the state alone. A
            // quote in the middle of an unquoted field is ordinary text.
            if (quoted && i + 1 < n && p[i + 1] == '"')
                line += p[++i];
            else if (quoted || fieldStart)
                quoted = !quoted;
        }
        // A new field starts only right after a separating comma, or at a new line.
        fieldStart = !quoted && c == ',';
    }
    // Flushes a last line that has no line end.
    if (endLine())
        result.tooLarge = true;
    return result;
}

namespace {

// The filters look at a test copy of the line in which everything but digits, "," and "." is a
// blank; these helpers read the line as that copy without building it.
inline bool is_digit(QChar ch)
{
    return ch.unicode() >= u'0' && ch.unicode() <= u'9';
}

bool has_digit_run(QStringView text, int n)
{
    int run = 0;
    for (QChar ch : text) {
        // With n = 3, "12a345" gives runs 1, 2, 0, 1, 2, 3 and returns true.
        run = is_digit(ch) ? run + 1 : 0;
        if (run >= n)
            return true;
    }
    return false;
}

bool has_frequency(QStringView line)
{
    // Only comma fields with a point are tested; "146.520" passes, "12.5" does not, and 1300
    // itself is out.
    for (QStringView field : line.split(u',')) {
        if (!field.contains(u'.'))
            continue;
        // Leading blanks of the copy are skipped; the number starts at the first digit or point.
        qsizetype i = 0;
        while (i < field.size() && !is_digit(field[i]) && field[i] != u'.')
            ++i;
        const double v = num_value(field.mid(i));
        if (v > 25 && v < 1300)
            return true;
    }
    return false;
}

// A field's text without control characters.
QString without_controls(QStringView field)
{
    // Everything below code 32 is removed, tab and line ends included.
    const auto control = [](QChar ch) { return ch.unicode() < 32; };
    if (std::none_of(field.begin(), field.end(), control))
        return field.toString();
    QString out;
    out.reserve(field.size());
    for (QChar ch : field)
        if (!control(ch))
            out += ch;
    return out;
}

// A field as written in the file -> its text: a quoted field loses its enclosing quotes and its
// doubled quotes become one; text after the closing quote is kept as it stands. An unquoted field
// is taken as it is, a quote in it included.
QString unquoted_field(QStringView raw)
{
    if (!raw.startsWith(u'"'))
        return without_controls(raw);
    QString out;
    out.reserve(raw.size());
    qsizetype i = 1;
    for (; i < raw.size(); ++i) {
        if (raw[i] != u'"') {
            out += raw[i];
        } else if (i + 1 < raw.size() && raw[i + 1] == u'"') {
            out += u'"';
            ++i;
        } else {
            // Skips the closing quote; the text after it is appended as it stands, so "\"ab\"cd"
            // gives "abcd". Without a closing quote nothing is appended.
            ++i;
            break;
        }
    }
    out += raw.mid(qMin(i, raw.size()));
    return without_controls(out);
}

// The positions of the commas that separate fields: those outside quoted fields. A quote opens a
// quoted field only as the field's first character (the rule csv_read_lines follows too).
QList<qsizetype> separating_commas(QStringView line)
{
    QList<qsizetype> commas;
    bool quoted = false, fieldStart = true;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == u'"')
                ++i;
            else if (quoted || fieldStart)
                quoted = !quoted;
        } else if (c == u',' && !quoted) {
            commas << i;
        }
        fieldStart = !quoted && c == u',';
    }
    return commas;
}

// Whether a comma is followed by the first letter of one of the fixed-up words.
bool may_need_fixups(const QString &line)
{
    // A quick check: a fix-up can match only where a comma is followed by f, a, w or O, so other
    // lines skip the replacing pass.
    for (qsizetype i = line.indexOf(u','); i >= 0 && i + 1 < line.size();
         i = line.indexOf(u',', i + 1)) {
        const char16_t c = line[i + 1].unicode();
        if (c == u'f' || c == u'a' || c == u'w' || c == u'O')
            return true;
    }
    return false;
}

// The mode and on/off fix-ups, each replacing every occurrence left to right as a text replace
// would, but only after commas that separate fields: a quoted description keeps its words.
// Every replacement has the length of what it replaces, so the comma positions stay valid.
void fix_up_words(QString &line, const QList<qsizetype> &commas)
{
    static const std::pair<QStringView, QStringView> fixups[] = {
        {u",fm,", u",FM,"}, {u",am,", u",AM,"}, {u",wfm,", u",WFM,"},
        {u",OFF", u",Off"}, {u",ON", u",On"},
    };
    // next stops overlapping matches: in ",fm,fm," the comma at 0 matches and sets next to 4, so
    // the comma at 3 is skipped and the result is ",FM,fm,".
    for (const auto &[from, to] : fixups) {
        qsizetype next = 0;
        for (qsizetype c : commas) {
            if (c < next || !QStringView(line).mid(c).startsWith(from))
                continue;
            line.replace(c, from.size(), to.toString());
            next = c + from.size();
        }
    }
}

} // namespace

bool csv_line_accepted(const QString &line, const CsvFilters &f)
{
    // Every filter that is switched on must pass; the text filter applies only when its text is
    // not empty.
    if (f.comma && !line.contains(u','))
        return false;
    if (f.dash && !line.contains(u'-'))
        return false;
    if (f.string && !f.text.isEmpty() && !line.contains(f.text))
        return false;
    // The required length of a digit run is held to 2..4.
    if (f.digits && !has_digit_run(line, qBound(2, f.digitCount, 4)))
        return false;
    if (f.frequency && !has_frequency(line))
        return false;
    return true;
}

QStringList csv_split_line(const QString &text)
{
    QString line = text;
    const QList<qsizetype> commas = separating_commas(line);
    // Commas are found before the fix-ups, which keep lengths, so the positions stay right.
    if (may_need_fixups(line))
        fix_up_words(line, commas);
    const QStringView view(line);
    QStringList fields;
    qsizetype start = 0;
    for (qsizetype comma : commas) {
        // Stops at CsvMaxDataColumns - 1 fields, so the last column can take the rest of the line.
        if (fields.size() == CsvMaxDataColumns - 1)
            break;
        fields << unquoted_field(view.mid(start, comma - start));
        start = comma + 1;
    }
    // Past the last column the rest of the line stays together as it stands in the file.
    if (fields.size() == CsvMaxDataColumns - 1 && commas.size() >= CsvMaxDataColumns)
        fields << without_controls(view.mid(start));
    else
        fields << unquoted_field(view.mid(start));
    return fields;
}

void csv_number_rows(CsvTable &table)
{
    for (int r = 1; r <= table.lastRow(); ++r)
        table.at(r, 0) = QString::number(r);
}

CsvTable csv_open_lines(const QStringList &lines, const CsvFilters &filters, CsvLayout *layout)
{
    // The header is the file's first line, whether or not the filters keep it.
    const CsvLayout known =
        lines.isEmpty() ? CsvLayout() : csv_match_layout(csv_split_line(lines.first()));
    if (layout)
        *layout = known;

    QList<QStringList> rows;
    rows.reserve(lines.size());
    // At least 10 columns, and one more than the widest row to make room for column 0.
    int cols = 10;
    for (const QString &line : lines) {
        if (!csv_line_accepted(line, filters))
            continue;
        rows << csv_split_line(line);
        cols = qMax(cols, int(rows.last().size()) + 1);
    }
    // Nine empty rows stay below the last line.
    CsvTable table(int(rows.size()) + 10, cols);
    for (int i = 0; i < rows.size(); ++i) {
        QStringList &fields = rows[i];
        for (int k = 0; k < fields.size(); ++k)
            table.at(i + 1, k + 1) = std::move(fields[k]);
    }
    csv_number_rows(table);
    // A known layout labels every column; otherwise the roles are guessed from the cell text.
    if (known.known())
        csv_label_by_layout(table, known);
    else
        csv_label_columns(table);
    return table;
}

CsvOpenResult csv_open_file(const QString &path, const CsvFilters &filters)
{
    CsvOpenResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    const CsvLines lines = csv_read_lines(f.readAll());
    // A read that fails partway through is reported like a failure to open.
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        return r;
    }
    // A file that is too large still opens, with the lines read up to the limit, and tooLarge is
    // set.
    r.ok = true;
    r.tooLarge = lines.tooLarge;
    r.table = csv_open_lines(lines.lines, filters, &r.layout);
    return r;
}

// ---- New, New From Clipboard, Add Column --------------------------------------------------------

CsvTable csv_new_table()
{
    return CsvTable(5, 5);
}

void csv_number_columns(CsvTable &table)
{
    for (int c = 1; c <= table.lastCol(); ++c)
        table.at(0, c) = QString::number(c);
}

CsvTable csv_start_table()
{
    // A 10×10 table whose edges are numbered, columns in row 0 and rows in column 0.
    CsvTable t(10, 10);
    csv_number_columns(t);
    csv_number_rows(t);
    return t;
}

CsvTable csv_from_clipboard(const QString &clipboard)
{
    // The appended " \r" ends the last line. Tab, VT, FF, codes 14 to 31 and every code from 126
    // up are removed, while CR and LF stay.
    QString text = clipboard + QStringLiteral(" \r");
    text.removeIf([](QChar ch) {
        const char16_t c = ch.unicode();
        return c == 9 || c == 11 || c == 12 || (c >= 14 && c <= 31) || c >= 126;
    });
    // The text is cut to 58000 characters.
    text.truncate(58000);

    QList<QPair<QString, QString>> rows;
    // All line ends become CR, so a single split handles CRLF, LF and CR alike.
    text.replace(u'\n', u'\r');
    for (const QString &raw : text.split(u'\r')) {
        // Skips empty lines and the lone blank left by the appended " \r".
        if (raw.isEmpty() || raw == u" ")
            continue;
        QString line;
        line.reserve(raw.size());
        // Runs of blanks collapse to one.
        for (QChar ch : raw)
            if (!(ch == u' ' && line.endsWith(u' ')))
                line += ch;
        // The first word goes to column 1 and the rest to column 2: "146.520 Fire dispatch" gives
        // "146.520" and "Fire dispatch".
        const qsizetype blank = line.indexOf(u' ');
        if (blank < 0)
            rows.append({line, QString()});
        else
            rows.append({line.left(blank), line.mid(blank + 1).trimmed()});
    }
    // At least 10 rows, plus row 0 for the labels.
    CsvTable t(qMax(10, int(rows.size()) + 1), 10);
    for (int i = 0; i < rows.size(); ++i) {
        t.at(i + 1, 1) = rows[i].first;
        t.at(i + 1, 2) = rows[i].second;
    }
    csv_number_columns(t);
    csv_number_rows(t);
    return t;
}

void csv_add_column(CsvTable &table)
{
    table.resize(table.rows(), table.cols() + 1);
}

// ---- Save -------------------------------------------------------------------------------------

QString csv_save_header()
{
    return QStringLiteral("ZuduvUduVurorur,data,Vemar,Netherlands");
}

QString csv_quoted(const QString &text)
{
    // Quoting happens only when a comma, quote or line end is present; quotes are doubled, so a"b
    // is written as "a""b".
    const auto special = [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; };
    if (std::none_of(text.begin(), text.end(), special))
        return text;
    QString out = text;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QByteArray csv_save_bytes(const CsvTable &table)
{
    QByteArray out = csv_save_header().toLatin1() + "\r\n";
    // Every row from 1 is written, empty ones too, starting with its row number from column 0.
    // Each cell is followed by a comma, so rows end in a trailing comma.
    for (int r = 1; r <= table.lastRow(); ++r) {
        for (int c = 0; c <= table.lastCol(); ++c) {
            out += csv_quoted(table.at(r, c)).toLatin1();
            out += ',';
        }
        out += "\r\n";
    }
    return out;
}

QString csv_save_path(const QString &chosen)
{
    // Only the file's own name counts: a dot in a folder name is no extension.
    if (QFileInfo(chosen).fileName().contains(u'.'))
        return chosen;
    return chosen + QStringLiteral(".csv");
}

bool csv_save_file(const CsvTable &table, const QString &path, QString *error)
{
    return write_file_safely(path, csv_save_bytes(table), nullptr, error);
}

// ---- Editing ----------------------------------------------------------------------------------

QString csv_copy_text(const CsvTable &table, const CsvSelection &sel)
{
    QString out;
    // Rows are joined with CRLF and cells with tabs; cell() gives "" for any cell outside the
    // table.
    for (int r = sel.top(); r <= sel.bottom(); ++r) {
        if (r > sel.top())
            out += QStringLiteral("\r\n");
        for (int c = sel.left(); c <= sel.right(); ++c) {
            if (c > sel.left())
                out += u'\t';
            out += table.cell(r, c);
        }
    }
    return out;
}

void csv_clear_cells(CsvTable &table, const CsvSelection &sel)
{
    for (int r = sel.top(); r <= sel.bottom(); ++r)
        for (int c = sel.left(); c <= sel.right(); ++c)
            table.setCell(r, c, QString());
}

CsvSelection csv_paste_selection(const CsvTable &table, const CsvSelection &sel,
                                 const QString &clip)
{
    // Extra columns are the tabs per clipboard row, rounded half-even: 3 rows with 6 tabs give 2
    // extra columns. A single row uses its tab count directly.
    const int extraRows = qMax(0, int(clip_rows(clip).size()) - 1);
    const int tabs = int(clip.count(u'\t'));
    const int extraCols = extraRows > 0 ? round_half_even(double(tabs) / (extraRows + 1)) : tabs;
    CsvSelection s = sel;
    // The grown selection is clamped to the table's last row and column.
    s.rowSel = qMin(sel.row + extraRows, qMax(1, table.lastRow()));
    s.colSel = qMin(sel.col + extraCols, qMax(1, table.lastCol()));
    return s;
}

CsvSelection csv_paste(CsvTable &table, const CsvSelection &sel, const QString &clip)
{
    const CsvSelection s = csv_paste_selection(table, sel, clip);
    const QStringList lines = clip_rows(clip);
    // Clipboard cells that fall outside the selection are dropped.
    for (int i = 0; i < lines.size() && s.top() + i <= s.bottom(); ++i) {
        const QStringList cells = lines[i].split(u'\t');
        for (int j = 0; j < cells.size() && s.left() + j <= s.right(); ++j)
            table.setCell(s.top() + i, s.left() + j, cells[j]);
    }
    return s;
}

CsvSelection csv_select_all(const CsvTable &table)
{
    return {1, 1, qMax(1, table.lastRow()), qMax(1, table.lastCol())};
}

void csv_fill_down(CsvTable &table, const CsvSelection &sel)
{
    // Nothing is done unless sel.forward(); the top row's text is then copied down each selected
    // column.
    if (!sel.forward())
        return;
    for (int c = sel.col; c <= sel.colSel; ++c) {
        const QString text = table.cell(sel.row, c);
        for (int r = sel.row + 1; r <= sel.rowSel; ++r)
            table.setCell(r, c, text);
    }
}

void csv_remove_lines(CsvTable &table, int first, int last)
{
    // first and last may come in either order, and are clamped to the data rows.
    const int top = qMax(1, qMin(first, last));
    const int bottom = qMin(table.lastRow(), qMax(first, last));
    if (top > bottom)
        return;
    const int n = bottom - top + 1;
    // Rows below the range move up by n and the bottom n rows are cleared; the table size and row
    // numbers stay as they were.
    for (int r = top; r <= table.lastRow(); ++r)
        for (int c = 1; c <= table.lastCol(); ++c)
            table.at(r, c) = r + n <= table.lastRow() ? std::move(table.at(r + n, c)) : QString();
}

void csv_remove_empty_lines(CsvTable &table)
{
    // Compacts the non-empty rows upward, keeping their order.
    int kept = 0;
    for (int r = 1; r <= table.lastRow(); ++r) {
        bool empty = true;
        for (int c = 1; c <= table.lastCol() && empty; ++c)
            empty = table.at(r, c).isEmpty();
        if (empty)
            continue;
        ++kept;
        if (kept != r)
            for (int c = 1; c <= table.lastCol(); ++c)
                table.at(kept, c) = std::move(table.at(r, c));
    }
    // When every row is empty, the table is left as it is.
    if (kept == 0)
        return;
    // Shrinks the table to the kept rows plus the label row, then renumbers.
    table.resize(kept + 1, table.cols());
    csv_number_rows(table);
}

void csv_sort_rows(CsvTable &table, int top, int bottom, int col, bool ascending)
{
    top = qMax(1, top);
    bottom = qMin(table.lastRow(), bottom);
    // Nothing is done unless the range has at least two rows and the column exists.
    if (bottom <= top || col < 1 || col > table.lastCol())
        return;
    QList<QStringList> rows;
    for (int r = top; r <= bottom; ++r) {
        QStringList row;
        for (int c = 1; c <= table.lastCol(); ++c)
            row << table.at(r, c);
        rows << row;
    }
    const auto number = [](const QString &s, double *v) {
        bool ok = false;
        *v = s.trimmed().toDouble(&ok);
        return ok;
    };
    const auto less = [&](const QStringList &a, const QStringList &b) {
        const QString &x = a[col - 1], &y = b[col - 1];
        double vx = 0, vy = 0;
        // Two numbers compare by value, so "9" sorts before "10". Otherwise the cells compare as
        // text without case.
        if (number(x, &vx) && number(y, &vy))
            return vx < vy;
        return x.compare(y, Qt::CaseInsensitive) < 0;
    };
    // Descending swaps the arguments instead of negating the result, so equal rows still keep
    // their order under the stable sort.
    std::stable_sort(rows.begin(), rows.end(), [&](const QStringList &a, const QStringList &b) {
        return ascending ? less(a, b) : less(b, a);
    });
    for (int r = top; r <= bottom; ++r)
        for (int c = 1; c <= table.lastCol(); ++c)
            table.at(r, c) = rows[r - top][c - 1];
    csv_number_rows(table);
}

void csv_apply_filter(CsvTable &table, const CsvSelection &sel, CsvCellFilter filter,
                      const QString &from, const QString &to)
{
    if (!sel.forward())
        return;
    // A Replace with empty search text returns without changing anything.
    if (filter == CsvCellFilter::Replace && from.isEmpty())
        return;
    for (int r = sel.row; r <= sel.rowSel; ++r)
        for (int c = sel.col; c <= sel.colSel; ++c) {
            // The selection may reach past the table; cells outside it are skipped.
            if (!table.valid(r, c))
                continue;
            QString &t = table.at(r, c);
            switch (filter) {
            case CsvCellFilter::Replace:
                t.replace(from, to);
                break;
            case CsvCellFilter::Lower:
                t = t.toLower();
                break;
            case CsvCellFilter::Upper:
                t = t.toUpper();
                break;
            }
        }
}

QStringList csv_selection_status(const CsvSelection &sel)
{
    const int rows = sel.rowSel - sel.row + 1;
    const int cols = sel.colSel - sel.col + 1;
    return {QStringLiteral("Selection: %1 Rows x %2 Cols").arg(rows).arg(cols),
            QStringLiteral("Row:%1").arg(sel.row), QStringLiteral("RowSel:%1").arg(sel.rowSel),
            QStringLiteral("Col:%1").arg(sel.col), QStringLiteral("ColSel:%1").arg(sel.colSel)};
}

} // namespace jov
