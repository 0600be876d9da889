#pragma once

#include <QColor>
#include <QTableView>

class QKeyEvent;

namespace jov {

class GridModel;

// The spreadsheet-like grid every table editor is built on. Row 0 and column 0 are the fixed
// header cells (shown in the view's headers); rows 1.. and columns 1.. hold the data. One current
// cell (Row, Col) and a selection rectangle from it to (RowSel, ColSel), kept by the grid itself so
// callers see the same corners whatever the user did. Sizes and positions are in twips
// (15 twips per pixel), the unit the stored layout files use.
class Grid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int TwipsPerPixel = 15;
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString &text) { setTextMatrix(m_row, m_col, text); }

    int Row() const { return m_row; }
    int Col() const { return m_col; }
    int RowSel() const { return m_rowSel; }
    int ColSel() const { return m_colSel; }
    // Moves the current cell and collapses the selection to it.
    void setRow(int row);
    void setCol(int col);
    // Extend the selection from the current cell.
    void setRowSel(int row);
    void setColSel(int col);
    // Current cell and far corner in one step (one SelChange). Not `setSelection`: that name
    // would hide QAbstractItemView::setSelection(QRect, flags).
    void selectCells(int row, int col, int rowSel, int colSel);

    // Ordered corners of the selection.
    int selTop() const { return qMin(m_row, m_rowSel); }
    int selBottom() const { return qMax(m_row, m_rowSel); }
    int selLeft() const { return qMin(m_col, m_colSel); }
    int selRight() const { return qMax(m_col, m_colSel); }

    // Selection text: cells separated by a tab, rows by a carriage return. Writing fills the
    // selection from such text, starting at its top-left cell.
    QString Clip() const;
    void setClip(const QString &text);
    // Empties every cell, keeps the size.
    void Clear();
    // Cell colour and font apply to the current cell, or to the whole selection when FillStyle is
    // FillRepeat.
    enum FillStyle { FillSingle, FillRepeat };
    void setFillStyle(FillStyle style) { m_fillStyle = style; }
    void setCellBackColor(const QColor &color);
    void setCellFontName(const QString &family);

    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // A column that also takes the room the others leave in a wide grid (0: none). Its ColWidth
    // stays the width it was given, so a stored layout is not widened by a wide window.
    void setFillColumn(int col);
    Qt::Alignment ColAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);
    int RowHeight(int row) const;
    // Twips, like every size of the grid (row 0 is the header row).
    void setRowHeight(int row, int twips);
    QColor BackColorFixed() const;
    void setBackColorFixed(const QColor &color);
    // Data rows alternate between two colours (odd rows, even rows); invalid colours switch it off.
    void setRowColors(const QColor &odd, const QColor &even);
    int TopRow() const;
    void setTopRow(int row);
    void setLeftCol(int col);
    bool Redraw() const;
    void setRedraw(bool on);

    // Screen readers: the help text of a column (cells and header), and the current cell told
    // again (after the grid was filled with other data under the same current cell).
    void setColumnDescription(int col, const QString &text);
    void announceCurrentCell();

    // Keys the grid keeps for itself even when a window shortcut uses them.
    void setOwnedKeys(const QList<QKeySequence> &keys) { m_ownedKeys = keys; }

    // No cell is wider than this many characters can fill: a longer text is drawn (and edited,
    // see shownText) only up to here, so one huge cell cannot make every repaint shape megabytes.
    // The cell keeps its whole text.
    static constexpr int MaxShownChars = 1000;
    // The part of a cell's text that is drawn.
    static QString shownText(const QString &text)
    {
        return text.size() > MaxShownChars ? text.left(MaxShownChars) : text;
    }

    static int toTwips(int px) { return px * TwipsPerPixel; }
    static int toPixels(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

signals:
    void Click();
    void DblClick();
    // Key events: a handler sets *handled to stop the grid's own treatment (navigation).
    void KeyDown(QKeyEvent *event, bool *handled);
    void KeyPress(const QString &text, bool *handled);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void MouseMove(Qt::MouseButtons buttons, const QPoint &pos);
    void SelChange();
    void LeaveCell();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void applySelection(bool emitChange);
    void navigate(QKeyEvent *event);
    int pageRows() const;
    bool cellAt(const QPoint &pos, int *row, int *col) const;
    void headerPressed(Qt::Orientation orientation, int section);
    // Sends `type` for the cell (row, col) of the grid's accessible table.
    void notifyCell(int row, int col, int type);
    void fitFillColumn();

    GridModel *m_model;
    int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
    bool m_dragging = false;
    int m_pressRow = -1, m_pressCol = -1;
    QList<QKeySequence> m_ownedKeys;
    FillStyle m_fillStyle = FillSingle;
    int m_fillCol = 0;
    int m_fillPx = 0; // the fill column's own width
    bool m_fitting = false;
};

} // namespace jov
