/*
 * Keeps a spreadsheet-like grid whose every cell, header cells included, lives as text in one flat
 * row-major list inside GridModel; the view sees that list shifted by one, with grid row 0 feeding
 * the horizontal header, grid column 0 the vertical header and the rest the table cells. Grid
 * holds the current cell and the selection corners in grid coordinates and copies them into the
 * view's selection model through applySelection. Text, colours and fonts are written to the model
 * and reported with changed(), which only marks the model dirty while redraw is off; setRedraw
 * replays it as one changedAll. Sizes cross the API in twips and are rounded to pixels, and a fill
 * column is stretched over the room the other columns leave, with m_fitting telling the grid's own
 * width changes apart from the user's drags. Key and mouse input is first offered to handlers
 * through the KeyDown, KeyPress and MouseDown signals before the grid moves its cell or selection.
 */
#include "gui/platform/grid.h"

#include "core/memory/clip_rows.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace jov {

// Text storage of the grid, fixed cells included; the view shows row 0 and column 0 in its headers.
class GridModel : public QAbstractTableModel
{
public:
    // resize clamps both sizes to at least 1, so this makes one header row, one header column and
    // a single data cell; rows and cols start at 0, so nothing is copied.
    explicit GridModel(QObject *parent) : QAbstractTableModel(parent) { resize(2, 2); }

    int rows = 0, cols = 0;
    // Cell (r, c) sits at r * cols + c (see at()); with cols 4, cell (2, 3) is index 11.
    QList<QString> text;              // rows * cols
    QList<Qt::Alignment> align;       // per column
    // Keyed by the flat cell index, so the keys go stale whenever cols changes; resize remaps this
    // map and font.
    QHash<int, QColor> back;          // per cell index
    QHash<int, QString> font;         // per cell index
    // Keyed by grid column alone; resize leaves this map as it is.
    QHash<int, QString> descriptions; // per column
    QColor fixedColor;
    QColor oddColor, evenColor;
    // While false, changed() only records dirty instead of signalling the view.
    bool redraw = true;
    bool dirty = false;

    int at(int r, int c) const { return r * cols + c; }
    bool valid(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < cols; }

    // Cells in the overlap of the old and new size keep their text, the rest start empty; a full
    // model reset makes the view reread everything.
    void resize(int newRows, int newCols)
    {
        newRows = qMax(1, newRows);
        newCols = qMax(1, newCols);
        beginResetModel();
        QList<QString> t(qsizetype(newRows) * newCols);
        for (int r = 0; r < qMin(rows, newRows); ++r)
            for (int c = 0; c < qMin(cols, newCols); ++c)
                t[r * newCols + c] = text[at(r, c)];
        text = std::move(t);
        align.resize(newCols, Qt::AlignLeft | Qt::AlignVCenter);
        // Cell colours and fonts stay with the cells that remain.
        auto remap = [&](auto &map) {
            // A fresh map of the same hash type as the one being remapped.
            std::remove_reference_t<decltype(map)> kept;
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                // The old key is decoded with the old cols, because cols is only updated after
                // both remaps: with old cols 5, key 12 is cell (2, 2), which becomes key 8 when
                // the new cols is 3. On the first call cols is 0, but both maps are empty, so
                // nothing is divided.
                const int r = it.key() / cols, c = it.key() % cols;
                if (r < newRows && c < newCols)
                    kept.insert(r * newCols + c, it.value());
            }
            map = std::move(kept);
        };
        remap(back);
        remap(font);
        // Updated before endResetModel so the view reads the new counts when the reset ends.
        rows = newRows;
        cols = newCols;
        endResetModel();
    }

    // Header cells map to header sections: (0, c) is horizontal section c - 1, (r, 0) is vertical
    // section r - 1. The corner cell (0, 0) is shown nowhere and signals nothing.
    void changed(int r, int c)
    {
        if (!redraw) {
            dirty = true;
            return;
        }
        if (r == 0 && c > 0)
            emit headerDataChanged(Qt::Horizontal, c - 1, c - 1);
        else if (c == 0 && r > 0)
            emit headerDataChanged(Qt::Vertical, r - 1, r - 1);
        else if (r > 0 && c > 0)
            emit dataChanged(index(r - 1, c - 1), index(r - 1, c - 1));
    }

    void changedAll()
    {
        dirty = false;
        // With a single row or column there are no data cells, and index(rows - 2, ...) would be
        // invalid, so only the horizontal header is reported when it has sections.
        if (rows > 1 && cols > 1) {
            emit dataChanged(index(0, 0), index(rows - 2, cols - 2));
            emit headerDataChanged(Qt::Vertical, 0, rows - 2);
        }
        if (cols > 1)
            emit headerDataChanged(Qt::Horizontal, 0, cols - 2);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Row 0 is the header, so the view gets one row fewer; resize keeps rows at least 1, so
        // the count never goes below 0.
        return parent.isValid() ? 0 : rows - 1;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : cols - 1;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // View coordinates are grid coordinates minus one; add it back.
        const int r = index.row() + 1, c = index.column() + 1;
        if (!valid(r, c))
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return Grid::shownText(text[at(r, c)]);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(align[c]);
        case Qt::AccessibleDescriptionRole:
            return descriptions.value(c);
        // A colour set on the cell wins; otherwise alternating colours apply when oddColor is
        // valid, and grid row 1, the first data row, takes oddColor.
        case Qt::BackgroundRole: {
            auto it = back.constFind(at(r, c));
            if (it != back.constEnd())
                return QBrush(*it);
            if (oddColor.isValid())
                return QBrush((r % 2) ? oddColor : evenColor);
            return {};
        }
        case Qt::FontRole: {
            auto it = font.constFind(at(r, c));
            if (it != font.constEnd())
                return QFont(*it);
            return {};
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Horizontal section s is cell (0, s + 1); vertical section s is cell (s + 1, 0).
        const int r = o == Qt::Horizontal ? 0 : section + 1;
        const int c = o == Qt::Horizontal ? section + 1 : 0;
        if (!valid(r, c))
            return {};
        if (role == Qt::DisplayRole)
            return Grid::shownText(text[at(r, c)]);
        if (role == Qt::BackgroundRole && fixedColor.isValid())
            return QBrush(fixedColor);
        if (role == Qt::AccessibleDescriptionRole && o == Qt::Horizontal)
            return descriptions.value(c);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(o == Qt::Horizontal
                                           ? Qt::Alignment(Qt::AlignCenter)
                                           : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return {};
    }

    // No ItemIsEditable, so the view itself never opens an editor.
    Qt::ItemFlags flags(const QModelIndex &) const override
    {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
};

Grid::Grid(QWidget *parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setEditTriggers(NoEditTriggers);
    // The grid keeps its own current cell and selection; the view only paints them.
    setSelectionMode(NoSelection);
    // event() sends plain Tab to keyPressEvent before this setting is consulted, so Tab moves
    // between cells through navigate.
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A small minimum lets a stored layout give a column a very narrow width.
    horizontalHeader()->setMinimumSectionSize(4);
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this](int s) { headerPressed(Qt::Horizontal, s); });
    connect(verticalHeader(), &QHeaderView::sectionPressed, this,
            [this](int s) { headerPressed(Qt::Vertical, s); });
    // Fires for the user's drags and for the grid's own setColumnWidth calls; m_fitting is set
    // around the latter so they do not recurse into a refit.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int newSize) {
                if (m_fitting || m_fillCol <= 0)
                    return;
                // Any other column that is dragged changes the room left over, so the fill column
                // is refitted in both cases.
                if (section == m_fillCol - 1)
                    m_fillPx = newSize; // the user dragged the fill column itself
                fitFillColumn();
            });
    setCornerButtonEnabled(false);
}

Grid::~Grid() = default;

int Grid::Rows() const
{
    return m_model->rows;
}
int Grid::Cols() const
{
    return m_model->cols;
}

// Widths are saved in twips through ColWidth, so the fill column keeps its own width rather than
// its stretched one, then restored after the model reset. The current cell is clamped, and
// applySelection(false) sends no SelChange.
void Grid::setRows(int rows)
{
    // A model reset forgets the column widths; keep them.
    QList<int> widths;
    for (int c = 1; c < m_model->cols; ++c)
        widths << ColWidth(c);
    m_model->resize(rows, m_model->cols);
    for (int c = 1; c < m_model->cols; ++c)
        setColWidth(c, widths[c - 1]);
    // qMax(1, ...) keeps the cell at 1 even when rows is 1 and no data row exists; applySelection
    // then leaves the selection model alone.
    m_row = qBound(1, m_row, qMax(1, rows - 1));
    m_rowSel = qBound(1, m_rowSel, qMax(1, rows - 1));
    applySelection(false);
}

void Grid::setCols(int cols)
{
    QList<int> widths;
    for (int c = 1; c < m_model->cols; ++c)
        widths << ColWidth(c);
    m_model->resize(m_model->rows, cols);
    // Columns added by a wider grid have no saved width and keep the view's default.
    for (int c = 1; c < cols && c - 1 < widths.size(); ++c)
        setColWidth(c, widths[c - 1]);
    m_col = qBound(1, m_col, qMax(1, cols - 1));
    m_colSel = qBound(1, m_colSel, qMax(1, cols - 1));
    applySelection(false);
}

QString Grid::TextMatrix(int row, int col) const
{
    if (!m_model->valid(row, col))
        return {};
    return m_model->text[m_model->at(row, col)];
}

void Grid::setTextMatrix(int row, int col, const QString &text)
{
    if (!m_model->valid(row, col))
        return;
    QString &cell = m_model->text[m_model->at(row, col)];
    // Equal text changes nothing and sends no signal.
    if (cell == text)
        return;
    cell = text;
    m_model->changed(row, col);
    // Screen readers hear the new name only for the current cell, and only while redraw is on.
    if (row == m_row && col == m_col && m_model->redraw)
        notifyCell(row, col, QAccessible::NameChanged);
}

void Grid::setRow(int row)
{
    // Moving the current row also collapses the selection onto the new cell, keeping the current
    // column.
    m_row = m_rowSel = qBound(1, row, qMax(1, Rows() - 1));
    m_colSel = m_col;
    applySelection(true);
}

void Grid::setCol(int col)
{
    m_col = m_colSel = qBound(1, col, qMax(1, Cols() - 1));
    m_rowSel = m_row;
    applySelection(true);
}

void Grid::setRowSel(int row)
{
    m_rowSel = qBound(1, row, qMax(1, Rows() - 1));
    applySelection(true);
}

void Grid::setColSel(int col)
{
    m_colSel = qBound(1, col, qMax(1, Cols() - 1));
    applySelection(true);
}

void Grid::selectCells(int row, int col, int rowSel, int colSel)
{
    const int maxR = qMax(1, Rows() - 1), maxC = qMax(1, Cols() - 1);
    m_row = qBound(1, row, maxR);
    m_col = qBound(1, col, maxC);
    m_rowSel = qBound(1, rowSel, maxR);
    m_colSel = qBound(1, colSel, maxC);
    applySelection(true);
}

// Grid coordinates become view indexes by subtracting one; selTop..selRight are already ordered.
// The current index is moved with NoUpdate so the selection just set stays, and the move reaches
// currentChanged.
void Grid::applySelection(bool emitChange)
{
    if (Rows() > 1 && Cols() > 1) {
        QItemSelection sel(m_model->index(selTop() - 1, selLeft() - 1),
                           m_model->index(selBottom() - 1, selRight() - 1));
        selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
        selectionModel()->setCurrentIndex(m_model->index(m_row - 1, m_col - 1),
                                          QItemSelectionModel::NoUpdate);
    }
    if (emitChange)
        emit SelChange();
}

// A 2x2 selection holding a, b / c, d gives "a\tb\rc\td", with no row end after the last row.
QString Grid::Clip() const
{
    QString out;
    for (int r = selTop(); r <= selBottom(); ++r) {
        if (r > selTop())
            out += u'\r';
        for (int c = selLeft(); c <= selRight(); ++c) {
            if (c > selLeft())
                out += u'\t';
            out += TextMatrix(r, c);
        }
    }
    return out;
}

void Grid::setClip(const QString &text)
{
    // CR, LF and CR LF each end a row, whichever program put the text on the clipboard.
    const QStringList lines = clip_rows(text);
    // The text fills only the selection: extra rows and extra cells are dropped, and cells the
    // text does not reach keep their text. With a 2x2 selection, "x\ty\tz" writes x and y to the
    // top row, drops z and leaves the second row alone.
    for (int i = 0; i < lines.size() && selTop() + i <= selBottom(); ++i) {
        const QStringList cells = lines[i].split(u'\t');
        for (int j = 0; j < cells.size() && selLeft() + j <= selRight(); ++j)
            setTextMatrix(selTop() + i, selLeft() + j, cells[j]);
    }
}

void Grid::Clear()
{
    // Header cells are emptied too; colours and fonts stay. The text is cleared in place and
    // reported once through changedAll instead of cell by cell.
    for (QString &t : m_model->text)
        t.clear();
    m_model->changedAll();
}

void Grid::setCellBackColor(const QColor &color)
{
    // With FillRepeat both loops span the selection rectangle; otherwise each runs once, over the
    // current cell.
    const bool all = m_fillStyle == FillRepeat;
    for (int r = all ? selTop() : m_row; r <= (all ? selBottom() : m_row); ++r)
        for (int c = all ? selLeft() : m_col; c <= (all ? selRight() : m_col); ++c) {
            m_model->back.insert(m_model->at(r, c), color);
            m_model->changed(r, c);
        }
}

void Grid::setCellFontName(const QString &family)
{
    const bool all = m_fillStyle == FillRepeat;
    for (int r = all ? selTop() : m_row; r <= (all ? selBottom() : m_row); ++r)
        for (int c = all ? selLeft() : m_col; c <= (all ? selRight() : m_col); ++c) {
            m_model->font.insert(m_model->at(r, c), family);
            m_model->changed(r, c);
        }
}

// Column 0 is the vertical header's width; the fill column reports the width it was given, not its
// stretched width. 80 px gives 1200 twips.
int Grid::ColWidth(int col) const
{
    if (col == 0)
        return toTwips(verticalHeader()->width());
    if (col == m_fillCol)
        return toTwips(m_fillPx);
    return toTwips(columnWidth(col - 1));
}

// toPixels rounds to the nearest pixel: 1200 twips is 80 px and 1210 twips is 81 px. Out-of-range
// columns are ignored, but the fill column is still refitted, because any other width changes the
// room it takes.
void Grid::setColWidth(int col, int twips)
{
    if (col == 0) {
        verticalHeader()->setFixedWidth(toPixels(twips));
    } else if (col > 0 && col < Cols()) {
        if (col == m_fillCol)
            m_fillPx = toPixels(twips);
        // The grid's own width change must not be taken for a user drag of the fill column.
        const QScopedValueRollback<bool> fitting(m_fitting, true);
        setColumnWidth(col - 1, toPixels(twips));
    }
    fitFillColumn();
}

void Grid::setFillColumn(int col)
{
    // The old fill column first gets its own width back so it no longer stretches.
    if (m_fillCol > 0 && m_fillCol < Cols()) {
        const QScopedValueRollback<bool> fitting(m_fitting, true);
        setColumnWidth(m_fillCol - 1, m_fillPx);
    }
    // Out-of-range columns, 0 included, mean no fill column.
    m_fillCol = col > 0 && col < Cols() ? col : 0;
    // The new fill column's current width becomes its own width, the minimum it keeps.
    if (m_fillCol > 0)
        m_fillPx = columnWidth(m_fillCol - 1);
    fitFillColumn();
}

void Grid::fitFillColumn()
{
    if (m_fillCol <= 0 || m_fillCol >= Cols())
        return;
    int others = 0;
    for (int c = 1; c < Cols(); ++c)
        if (c != m_fillCol)
            others += columnWidth(c - 1);
    // Viewport 600 px with the others at 350 px gives 250 px; with a 400 px viewport the leftover
    // is 50, below an own width of 120, so it stays 120 and the grid scrolls.
    const int target = qMax(m_fillPx, viewport()->width() - others);
    if (columnWidth(m_fillCol - 1) != target) {
        const QScopedValueRollback<bool> fitting(m_fitting, true);
        setColumnWidth(m_fillCol - 1, target);
    }
}

void Grid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitFillColumn();
}

Qt::Alignment Grid::ColAlignment(int col) const
{
    // Column 0 has an entry too, but data() only reads entries from column 1 on.
    return col >= 0 && col < Cols() ? m_model->align[col] : Qt::Alignment();
}

void Grid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= Cols())
        return;
    m_model->align[col] = alignment;
    // Column 0 and an empty grid have no data cells to repaint.
    if (m_model->redraw && Rows() > 1 && col > 0)
        emit m_model->dataChanged(m_model->index(0, col - 1), m_model->index(Rows() - 2, col - 1));
}

int Grid::RowHeight(int row) const
{
    // Row 0 is the horizontal header, so its height is the header's height.
    if (row == 0)
        return toTwips(horizontalHeader()->height());
    return toTwips(rowHeight(row - 1));
}

void Grid::setRowHeight(int row, int twips)
{
    if (row == 0)
        horizontalHeader()->setFixedHeight(toPixels(twips));
    else if (row > 0 && row < Rows())
        QTableView::setRowHeight(row - 1, toPixels(twips));
}

QColor Grid::BackColorFixed() const
{
    return m_model->fixedColor;
}

void Grid::setBackColorFixed(const QColor &color)
{
    m_model->fixedColor = color;
    // The headers paint with the style's button colour; give them the fixed-cell colour too.
    for (QHeaderView *h : {horizontalHeader(), verticalHeader()}) {
        QPalette p = h->palette();
        p.setColor(QPalette::Button, color);
        p.setColor(QPalette::Window, color);
        h->setPalette(p);
    }
    m_model->changedAll();
}

void Grid::setRowColors(const QColor &odd, const QColor &even)
{
    m_model->oddColor = odd;
    m_model->evenColor = even;
    m_model->changedAll();
}

int Grid::TopRow() const
{
    // rowAt(0) is -1 when no row is at the top edge, which still gives 1.
    return qMax(1, rowAt(0) + 1);
}

void Grid::setTopRow(int row)
{
    if (row >= 1 && row < Rows())
        verticalScrollBar()->setValue(row - 1);
}

void Grid::setLeftCol(int col)
{
    // The current top row is kept as the row of the target index, so the rows stay put while the
    // column is scrolled into view.
    if (col >= 1 && col < Cols())
        scrollTo(m_model->index(qMax(0, TopRow() - 1), col - 1), PositionAtTop);
}

bool Grid::Redraw() const
{
    return m_model->redraw;
}

void Grid::setRedraw(bool on)
{
    // Repeating the current state does nothing, so a dirty mark is not replayed twice.
    if (on == m_model->redraw)
        return;
    m_model->redraw = on;
    // While off, the viewport does not paint, and changed() only marks the model dirty; turning it
    // on sends one changedAll if anything was marked.
    viewport()->setUpdatesEnabled(on);
    if (on && m_model->dirty)
        m_model->changedAll();
}

bool Grid::event(QEvent *event)
{
    // Accepting ShortcutOverride for an owned key stops the window's shortcut and lets the key
    // arrive here as a KeyPress.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QKeySequence seq(k->keyCombination());
        if (m_ownedKeys.contains(seq)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            (k->modifiers() & Qt::ControlModifier)) {
            // Tab moves between cells; Ctrl+Tab leaves the grid for the next control.
            QWidget::focusNextPrevChild(k->key() == Qt::Key_Tab &&
                                        !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
        // Plain Tab and Shift+Tab go straight to keyPressEvent, so KeyDown handlers see them and
        // navigate moves the cell.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QTableView::event(event);
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    emit KeyDown(event, &handled);
    if (handled)
        return;
    const QString text = event->text();
    // Only printable text without Ctrl reaches KeyPress: control codes below 32 and DEL (127) go
    // straight to navigate.
    if (!text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127 &&
        !(event->modifiers() & Qt::ControlModifier)) {
        emit KeyPress(text, &handled);
        if (handled)
            return;
    }
    navigate(event);
}

// Rows that fit in the viewport less one, at least 1: a 300 px viewport with 20 px rows gives 14.
// Without data rows rowHeight(0) is 0 and 10 is used.
int Grid::pageRows() const
{
    const int h = rowHeight(0);
    return h > 0 ? qMax(1, viewport()->height() / h - 1) : 10;
}

void Grid::navigate(QKeyEvent *event)
{
    // Shift moves the far corner of the selection and leaves the current cell; otherwise the
    // current cell moves and the selection collapses onto it.
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    int r = extend ? m_rowSel : m_row;
    int c = extend ? m_colSel : m_col;
    switch (event->key()) {
    case Qt::Key_Up:
        --r;
        break;
    case Qt::Key_Down:
        ++r;
        break;
    case Qt::Key_Left:
        --c;
        break;
    case Qt::Key_Right:
        ++c;
        break;
    case Qt::Key_PageUp:
        r -= pageRows();
        break;
    case Qt::Key_PageDown:
        r += pageRows();
        break;
    // Home goes to column 1 of the same row; Ctrl+Home also goes to row 1. End mirrors this with
    // the last row and column.
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            r = 1;
        c = 1;
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            r = Rows() - 1;
        c = Cols() - 1;
        break;
    case Qt::Key_Tab:
        ++c;
        break;
    case Qt::Key_Backtab:
        --c;
        break;
    default:
        // Unhandled keys are ignored so they propagate to the parent widget.
        event->ignore();
        return;
    }
    r = qBound(1, r, qMax(1, Rows() - 1));
    c = qBound(1, c, qMax(1, Cols() - 1));
    if (extend) {
        m_rowSel = r;
        m_colSel = c;
    } else {
        emit LeaveCell();
        m_row = m_rowSel = r;
        m_col = m_colSel = c;
    }
    applySelection(true);
    scrollTo(m_model->index(r - 1, c - 1));
}

// Header presses never reach here; they arrive through headerPressed.
bool Grid::cellAt(const QPoint &pos, int *row, int *col) const
{
    const QModelIndex idx = indexAt(pos);
    if (!idx.isValid())
        return false;
    *row = idx.row() + 1;
    *col = idx.column() + 1;
    return true;
}

// The base class is not called, so the view's own selection handling never runs. MouseDown is sent
// for every button, even off the cells.
void Grid::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    int r = 0, c = 0;
    const bool onCell = cellAt(event->position().toPoint(), &r, &c);
    if (event->button() == Qt::LeftButton && onCell) {
        if (event->modifiers() & Qt::ShiftModifier) {
            m_rowSel = r;
            m_colSel = c;
        } else {
            // LeaveCell is sent only when the press lands on another cell.
            if (r != m_row || c != m_col)
                emit LeaveCell();
            m_row = m_rowSel = r;
            m_col = m_colSel = c;
        }
        m_dragging = true;
        // Remembered so that release can tell a click on one cell from a drag that ended
        // elsewhere.
        m_pressRow = r;
        m_pressCol = c;
        applySelection(true);
    }
    emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void Grid::mouseMoveEvent(QMouseEvent *event)
{
    int r = 0, c = 0;
    if (m_dragging && (event->buttons() & Qt::LeftButton) &&
        cellAt(event->position().toPoint(), &r, &c) && (r != m_rowSel || c != m_colSel)) {
        m_rowSel = r;
        m_colSel = c;
        applySelection(true);
        scrollTo(m_model->index(r - 1, c - 1));
    }
    emit MouseMove(event->buttons(), event->position().toPoint());
}

void Grid::mouseReleaseEvent(QMouseEvent *event)
{
    int r = 0, c = 0;
    const bool wasDragging = m_dragging;
    m_dragging = false;
    // Click needs the left button released on the cell where it was pressed; a drag away and back
    // to it still counts.
    if (wasDragging && event->button() == Qt::LeftButton &&
        cellAt(event->position().toPoint(), &r, &c) && r == m_pressRow && c == m_pressCol)
        emit Click();
}

void Grid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void Grid::setColumnDescription(int col, const QString &text)
{
    if (col < 0 || col >= Cols())
        return;
    m_model->descriptions.insert(col, text);
}

void Grid::notifyCell(int row, int col, int type)
{
    // Without a screen reader attached nobody listens: no interfaces are made for nothing.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(this);
    // Data cells only: header cells and cells outside the grid are not cells of the accessible
    // table.
    if (!table || !table->tableInterface() || row < 1 || col < 1 || row >= Rows() || col >= Cols())
        return;
    QAccessibleInterface *cell = table->tableInterface()->cellAt(row - 1, col - 1);
    // The event names the cell as a child of the table, found through the table's own child index.
    const int child = cell ? table->indexOfChild(cell) : -1;
    if (child < 0)
        return;
    QAccessibleEvent event(this, QAccessible::Event(type));
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void Grid::announceCurrentCell()
{
    // Only while the grid has the focus, like the moves reported by currentChanged.
    if (hasFocus())
        notifyCell(m_row, m_col, QAccessible::Focus);
}

void Grid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The grid tells the new current cell itself, once per move and only while it has the
    // focus (a cell chosen from the edit box or a command does not pull the reader away).
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid() && hasFocus())
        notifyCell(current.row() + 1, current.column() + 1, QAccessible::Focus);
}

void Grid::headerPressed(Qt::Orientation orientation, int section)
{
    // A column header selects the whole column, rows 1 to the last, with its first cell current; a
    // row header does the same across the row.
    if (orientation == Qt::Horizontal)
        selectCells(1, section + 1, Rows() - 1, section + 1);
    else
        selectCells(section + 1, 1, section + 1, Cols() - 1);
    setFocus(Qt::MouseFocusReason);
    // Listeners get a left press at a null point, the same signal a press on a cell sends.
    emit MouseDown(Qt::LeftButton, Qt::NoModifier, QPoint());
}

} // namespace jov
