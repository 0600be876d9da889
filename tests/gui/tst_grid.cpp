// The grid component: the operations the editors are written against.
#include "gui/platform/grid.h"

#include <QSignalSpy>
#include <QTest>

using namespace jov;

// Tests the grid alone. Row 0 and column 0 are header cells, so grid cell (r, c) is model index (r
// - 1, c - 1): text at (0, 2) appears as the horizontal header of model column 1.
class TestGrid : public QObject
{
    Q_OBJECT

    static void fill(Grid &g)
    {
        // fill() gives each cell a row letter and a column digit, so row 4, column 3 reads "e3".
        g.setRows(6);
        g.setCols(4);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c)
                g.setTextMatrix(r, c, QStringLiteral("%1%2").arg(QChar(u'a' + r)).arg(c));
    }

private slots:
    void textMatrixIsIndependentOfScrolling()
    {
        // The grid is only 60 pixels tall, yet a cell far out of view, row 199, reads and writes
        // like any other.
        Grid g;
        g.resize(200, 60);
        g.show();
        g.setRows(200);
        g.setCols(3);
        g.setTextMatrix(199, 2, QStringLiteral("far"));
        g.setTextMatrix(0, 2, QStringLiteral("Title"));
        g.setTextMatrix(5, 0, QStringLiteral("5"));
        QCOMPARE(g.TextMatrix(199, 2), QStringLiteral("far"));
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Title"));
        QCOMPARE(g.model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("5"));
        // Reading outside the grid gives an empty string, and writing there changes nothing.
        QCOMPARE(g.TextMatrix(300, 1), QString());
        g.setTextMatrix(300, 1, QStringLiteral("ignored")); // outside: nothing happens
        // Resizing keeps the remaining text, the column widths and the cell colours.
        g.setColWidth(2, 1800);
        g.setRow(3);
        g.setCol(2);
        g.setCellBackColor(QColor(1, 2, 3));
        g.setRows(10);
        g.setCols(5);
        QCOMPARE(g.ColWidth(2), 1800);
        QCOMPARE(g.model()->index(2, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(1, 2, 3));
        QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("Title"));
        // Cutting the rows to 10 drops the text in row 199.
        QCOMPARE(g.TextMatrix(199, 2), QString());
        QCOMPARE(g.Rows(), 10);
        QCOMPARE(g.Cols(), 5);
    }

    // A fill column takes the room a wide grid has left; its own width is what ColWidth keeps,
    // and it never gets narrower than that.
    void fillColumnTakesTheRoomLeft()
    {
        // Grid column 2 (model column 1) fills the room left: model columns 0 to 2 together always
        // match the viewport width.
        Grid g;
        fill(g);
        g.resize(900, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        for (int c = 1; c < 4; ++c)
            g.setColWidth(c, Grid::toTwips(60));
        g.setFillColumn(2);
        const auto used = [&g] {
            int sum = 0;
            for (int c = 0; c < 3; ++c)
                sum += g.columnWidth(c);
            return sum;
        };
        QCOMPARE(used(), g.viewport()->width());
        QCOMPARE(g.ColWidth(2), Grid::toTwips(60));
        QCOMPARE(g.columnWidth(0), 60);

        // Another column widened: the fill column gives up the room, down to its own width.
        g.setColWidth(1, Grid::toTwips(300));
        QCOMPARE(used(), g.viewport()->width());
        // At 2000 pixels, column 1 alone overflows the viewport, so the fill column drops to its
        // own 60 pixels instead of shrinking further.
        g.setColWidth(1, Grid::toTwips(2000));
        QCOMPARE(g.columnWidth(1), 60);
        QCOMPARE(g.ColWidth(2), Grid::toTwips(60));

        // A narrower window: back to the columns' own widths.
        g.setColWidth(1, Grid::toTwips(60));
        g.resize(150, 200);
        // QTRY_COMPARE retries until the layout after the resize has been applied.
        QTRY_COMPARE(g.columnWidth(1), 60);
        QCOMPARE(g.ColWidth(2), Grid::toTwips(60));
    }

    void currentCellAndSelection()
    {
        Grid g;
        fill(g);
        // Each of setRow, setCol, setRowSel and setColSel emits one SelChange, four in all here.
        QSignalSpy sel(&g, &Grid::SelChange);
        g.setRow(4);
        g.setCol(3);
        QCOMPARE(g.Text(), QStringLiteral("e3"));
        g.setRowSel(2);
        g.setColSel(1);
        QCOMPARE(g.Row(), 4);
        QCOMPARE(g.RowSel(), 2);
        QCOMPARE(g.selTop(), 2);
        QCOMPARE(g.selLeft(), 1);
        QCOMPARE(sel.count(), 4);
        // Setting Row collapses the selection again.
        g.setRow(1);
        QCOMPARE(g.RowSel(), 1);
        QCOMPARE(g.ColSel(), 3);
        QCOMPARE(g.selectionModel()->selectedIndexes().size(), 1);
    }

    void clipReadAndWrite()
    {
        Grid g;
        fill(g);
        g.selectCells(2, 1, 3, 3);
        // Cells are joined with tabs and rows with CR, with no separator after the last row.
        QCOMPARE(g.Clip(), QStringLiteral("c1\tc2\tc3\rd1\td2\td3"));
        // Writing fills the selection from its top-left cell and stops at its edges.
        g.selectCells(4, 2, 5, 3);
        // Only the 2 × 2 selection is written: "z" and the third row "w" fall outside it and are
        // dropped. CR LF and lone CR both end a row.
        g.setClip(QStringLiteral("x\ty\tz\r\nu\tv\rw"));
        QCOMPARE(g.TextMatrix(4, 2), QStringLiteral("x"));
        QCOMPARE(g.TextMatrix(4, 3), QStringLiteral("y"));
        QCOMPARE(g.TextMatrix(5, 2), QStringLiteral("u"));
        QCOMPARE(g.TextMatrix(5, 3), QStringLiteral("v"));
        // The cell just left of the selection keeps its text.
        QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("e1"));
        // Text from a program that ends its rows with LF alone: one row each.
        g.setClip(QStringLiteral("p\tq\nr\ts\n"));
        QCOMPARE(g.TextMatrix(4, 3), QStringLiteral("q"));
        QCOMPARE(g.TextMatrix(5, 2), QStringLiteral("r"));
        QCOMPARE(g.TextMatrix(5, 3), QStringLiteral("s"));
        // Clear empties every cell but keeps the row count.
        g.Clear();
        QCOMPARE(g.TextMatrix(5, 3), QString());
        QCOMPARE(g.Rows(), 6);
    }

    void redrawOffBatchesChanges()
    {
        Grid g;
        fill(g);
        QSignalSpy changed(g.model(), &QAbstractItemModel::dataChanged);
        // With redraw off, no dataChanged is emitted. Turning it on emits one for all five writes.
        g.setRedraw(false);
        for (int r = 1; r < 6; ++r)
            g.setTextMatrix(r, 1, QStringLiteral("n"));
        QCOMPARE(changed.count(), 0);
        g.setRedraw(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(g.model()->index(0, 0).data().toString(), QStringLiteral("n"));
    }

    void layoutInTwips()
    {
        Grid g;
        fill(g);
        // 1500 twips is 100 pixels, which implies 15 twips per pixel.
        g.setColWidth(2, 1500);
        QCOMPARE(g.ColWidth(2), 1500);
        QCOMPARE(g.columnWidth(1), 100);
        g.setRowHeight(0, 500);
        // 500 twips become 33 whole pixels, which read back as 33 × 15 = 495.
        QCOMPARE(g.RowHeight(0), 495);
        g.setColAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(g.model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        g.setRow(2);
        g.setCol(1);
        // With the default fill style, only the current cell, grid (2, 1), takes the colour.
        g.setCellBackColor(QColor(255, 0, 0));
        QCOMPARE(g.model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(255, 0, 0));
        QCOMPARE(g.model()->index(2, 0).data(Qt::BackgroundRole), QVariant());
        g.setFillStyle(Grid::FillRepeat);
        g.setRowSel(3);
        // FillRepeat colours the whole range from Row 2 to RowSel 3, so grid row 3 turns blue too.
        g.setCellBackColor(QColor(0, 0, 255));
        QCOMPARE(g.model()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(0, 0, 255));
    }

    void mouseAndKeysMoveTheSelection()
    {
        Grid g;
        g.resize(400, 300);
        fill(g);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Converts a grid cell to the centre of its model index on screen.
        auto center = [&](int r, int c) {
            return g.visualRect(g.model()->index(r - 1, c - 1)).center();
        };
        QSignalSpy down(&g, &Grid::MouseDown);
        QSignalSpy click(&g, &Grid::Click);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, center(2, 2));
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.Col(), 2);
        QCOMPARE(down.count(), 1);
        QCOMPARE(click.count(), 1);
        // A Shift-click keeps the cursor at row 2 and moves the other end of the selection to (4,
        // 3).
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, center(4, 3));
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.RowSel(), 4);
        QCOMPARE(g.ColSel(), 3);
        // An arrow key without Shift moves the cursor and collapses the selection onto it.
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.Row(), 3);
        QCOMPARE(g.RowSel(), 3);
        QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(g.Row(), 3);
        QCOMPARE(g.RowSel(), 2);
        // A key handler can take a key before the grid moves.
        connect(&g, &Grid::KeyDown, this,
                [](QKeyEvent *e, bool *handled) { *handled = e->key() == Qt::Key_Down; });
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.Row(), 3);
        QSignalSpy press(&g, &Grid::KeyPress);
        QTest::keyClick(&g, Qt::Key_A);
        QCOMPARE(press.count(), 1);
        // KeyPress carries the typed text, "a".
        QCOMPARE(press.first().first().toString(), QStringLiteral("a"));
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
