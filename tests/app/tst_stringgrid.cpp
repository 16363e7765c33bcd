/*
 * Exercises TStringGrid, a grid widget over a Qt item model, using PlaceTable models of chosen
 * sizes. The tests cover cell geometry, scrolling, mouse and key selection, the model shrinking
 * under the grid, and painting. CellRect, CellAt, Selection and Current all work in (column, row).
 * The grid adds one fixed header row and column, so a model of r rows and c columns fills grid
 * rows 1 to r and columns 1 to c. Every test builds its own model and grid and shows them before
 * asking for geometry.
 */
#include "PlaceTable.h"
#include "TStringGrid.h"

#include <QApplication>
#include <QScrollBar>
#include <QtTest>

namespace {

// The grid over `model`, shown at `size`; whether it came up on screen.
bool ShowGrid(TStringGrid &g, QAbstractItemModel &model, QSize size)
{
    g.setModel(&model);
    g.resize(size);
    g.show();
    // The wait's result is returned, not checked, so each caller wraps the call in QVERIFY and
    // stops if the window never appears.
    return QTest::qWaitForWindowExposed(&g);
}

} // namespace

class TestStringGrid : public QObject {
    Q_OBJECT
private slots:
    void cellsAndHeadersInPlace();
    void scrollsToTheLastOfTenMillionRows();
    void rangeSelection();
    void keysMoveAndExtend();
    void resetKeepsSelectionInside();
    void selectedCellsAreHighlighted();
};

void TestStringGrid::cellsAndHeadersInPlace()
{
    PlaceTable t(50, 5);
    TStringGrid g;
    QVERIFY(ShowGrid(g, t, QSize(300, 200)));
    QCOMPARE(g.RowCount(), 51);
    QCOMPARE(g.ColCount(), 6);
    // 16-pixel rows and 64-pixel columns, each followed by its grid line.
    QCOMPARE(g.CellRect(0, 0), QRect(0, 0, 64, 16));
    // Column 2 starts at 2 * 65 = 130 and row 3 at 3 * 17 = 51, since each step is a 64- or
    // 16-pixel cell plus its one-pixel line.
    QCOMPARE(g.CellRect(2, 3), QRect(130, 51, 64, 16));
    QCOMPARE(g.CellAt(QPoint(131, 52)), QPoint(2, 3));
    // x = 10 lies in the fixed column 0, and y = 60 lies in row 3, which spans 51 to 66.
    QCOMPARE(g.CellAt(QPoint(10, 60)), QPoint(0, 3));
    // Scrolled, the fixed row and column stay; the scrolling cells move.
    g.SetTopRow(11);
    g.SetLeftCol(3);
    // Row 11 now sits right under the fixed row at y = 17, and column 3 sits right after the fixed
    // column at x = 65.
    QCOMPARE(g.CellRect(0, 11), QRect(0, 17, 64, 16));
    QCOMPARE(g.CellRect(3, 0), QRect(65, 0, 64, 16));
    QCOMPARE(g.CellRect(3, 11), QRect(65, 17, 64, 16));
    // Cells scrolled out of view, left of column 3 or above row 11, give an empty rect.
    QVERIFY(g.CellRect(2, 11).isEmpty());
    QVERIFY(g.CellRect(3, 10).isEmpty());
    QCOMPARE(g.CellAt(QPoint(70, 20)), QPoint(3, 11));
}

void TestStringGrid::scrollsToTheLastOfTenMillionRows()
{
    PlaceTable t(10000000, 16);
    TStringGrid g;
    g.resize(400, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // Here the grid is on screen before the model is set.
    g.setModel(&t); // nothing is kept per row
    g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
    // The last row in view must be the model's last, 10000000, and it must lie wholly inside the
    // viewport.
    const int last = g.TopRow() + g.VisibleRowCount() - 1;
    QCOMPARE(last, 10000000);
    QVERIFY(!g.CellRect(1, last).isEmpty());
    QVERIFY(g.CellRect(1, last).bottom() < g.viewport()->height());
    QCOMPARE(g.CellAt(g.CellRect(1, last).center()), QPoint(1, last));
    // Scroll value 0 shows row 1, the first one under the fixed header.
    g.verticalScrollBar()->setValue(0);
    QCOMPARE(g.TopRow(), 1);
}

void TestStringGrid::rangeSelection()
{
    PlaceTable t(100, 8);
    TStringGrid g;
    QVERIFY(ShowGrid(g, t, QSize(400, 300)));
    QWidget *vp = g.viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, g.CellRect(2, 2).center());
    QTest::mouseMove(vp, g.CellRect(4, 5).center());
    QTest::mouseRelease(vp, Qt::LeftButton, {}, g.CellRect(4, 5).center());
    // The current cell follows the dragged corner, not the pressed one.
    QCOMPARE(g.Selection(), QRect(QPoint(2, 2), QPoint(4, 5)));
    QCOMPARE(g.Current(), QPoint(4, 5));
    // Shift-click moves the far corner; the start stays.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, g.CellRect(1, 1).center());
    // The start (2,2) is kept and the rect is normalised, so (1,1) becomes the top-left corner.
    QCOMPARE(g.Selection(), QRect(QPoint(1, 1), QPoint(2, 2)));
    // A plain click starts again; the fixed cells select nothing.
    QTest::mouseClick(vp, Qt::LeftButton, {}, g.CellRect(3, 3).center());
    QCOMPARE(g.Selection(), QRect(QPoint(3, 3), QPoint(3, 3)));
    QTest::mouseClick(vp, Qt::LeftButton, {}, g.CellRect(0, 6).center());
    QCOMPARE(g.Selection(), QRect(QPoint(3, 3), QPoint(3, 3)));
    // Dragging below the cells in view goes on selecting, and scrolls.
    QTest::mousePress(vp, Qt::LeftButton, {}, g.CellRect(1, 2).center());
    // Each of the 30 moves below the viewport extends the selection by one row, from row 2 to row
    // 32, and scrolls row 32 into view.
    for (int i = 0; i < 30; ++i)
        QTest::mouseMove(vp, QPoint(g.CellRect(1, 2).center().x(), vp->height() + 5));
    // The release lies over the fixed column, yet the selection keeps column 1 from the press.
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(10, vp->height() + 5));
    QCOMPARE(g.Selection(), QRect(QPoint(1, 2), QPoint(1, 32)));
    QVERIFY(g.TopRow() > 1);
    QVERIFY(!g.CellRect(1, 32).isEmpty());
}

void TestStringGrid::keysMoveAndExtend()
{
    PlaceTable t(1000, 8);
    TStringGrid g;
    QVERIFY(ShowGrid(g, t, QSize(400, 300)));
    g.SetCurrent(2, 2);
    QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&g, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(g.Selection(), QRect(QPoint(2, 2), QPoint(3, 3)));
    // Ctrl+End keeps the column, goes to the last row, collapses the selection to that one cell
    // and scrolls it to the bottom of the view.
    QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(g.Selection(), QRect(QPoint(3, 1000), QPoint(3, 1000)));
    QCOMPARE(g.TopRow() + g.VisibleRowCount() - 1, 1000);
    QTest::keyClick(&g, Qt::Key_PageUp);
    // Page Up moves the current cell up by one page of VisibleRowCount rows.
    QCOMPARE(g.Current().y(), 1000 - g.VisibleRowCount());
    // Ctrl+Home goes to row 1, not the fixed row 0, keeps column 3, and scrolls to the top.
    QTest::keyClick(&g, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(g.Current(), QPoint(3, 1));
    QCOMPARE(g.TopRow(), 1);
    QTest::keyClick(&g, Qt::Key_Up);
    QCOMPARE(g.Current(), QPoint(3, 1));
}

void TestStringGrid::resetKeepsSelectionInside()
{
    PlaceTable t(500, 4);
    TStringGrid g;
    QVERIFY(ShowGrid(g, t, QSize(300, 200)));
    g.SetCurrent(4, 400);
    // The model drops to ten rows while row 400 is current, so the current cell is pulled onto the
    // last row left and keeps its column.
    t.Resize(10);
    QCOMPARE(g.Current(), QPoint(4, 10));
    // The scroll range counts rows: it ends where the last rows fill the view, or at 0 when all
    // ten fit.
    QCOMPARE(g.verticalScrollBar()->maximum(), std::max(10 - g.VisibleRowCount(), 0));
    QVERIFY(g.TopRow() <= 10);
}

void TestStringGrid::selectedCellsAreHighlighted()
{
    PlaceTable t(20, 4);
    TStringGrid g;
    QVERIFY(ShowGrid(g, t, QSize(400, 300)));
    g.SetCurrent(1, 1);
    // Passing true extends the selection from (1,1) to (2,3) instead of moving the current cell.
    g.SetCurrent(2, 3, true);
    QImage img(g.viewport()->size(), QImage::Format_RGB32);
    g.viewport()->render(&img);
    const QPalette &pal = g.palette();
    // Sampling one pixel in from a cell's top-left corner stays off the grid lines.
    const auto at = [&](const QRect &r) { return img.pixel(r.topLeft() + QPoint(1, 1)); };
    QCOMPARE(at(g.CellRect(1, 2)), pal.color(QPalette::Highlight).rgb());
    QCOMPARE(at(g.CellRect(2, 3)), pal.color(QPalette::Base).rgb()); // the current cell
    QCOMPARE(at(g.CellRect(3, 2)), pal.color(QPalette::Base).rgb());
    // The header cells are painted with Button even where their column or row is selected.
    QCOMPARE(at(g.CellRect(2, 0)), pal.color(QPalette::Button).rgb());
    QCOMPARE(at(g.CellRect(0, 2)), pal.color(QPalette::Button).rgb());
    // The grid line after a cell.
    QCOMPARE(img.pixel(g.CellRect(3, 2).right() + 1, g.CellRect(3, 2).top() + 3), pal.color(QPalette::Mid).rgb());
}

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
