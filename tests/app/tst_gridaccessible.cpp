// The string grid as screen readers see it: a table over ten million rows whose
// cell interfaces are made when asked for and do not pile up.

#include "GridAccessible.h"
#include "PlaceTable.h"
#include "TStringGrid.h"

#include <QAccessible>
#include <QtTest>

#include <vector>

namespace {

// Ten million rows make the table far too large to walk cell by cell, yet the child count
// (10,000,000 + 1) × (16 + 1) = 170,000,017, with the header row and column included, still fits
// in an int.
constexpr int kRows = 10000000;
constexpr int kCols = 16;

// What a screen reader would have been told.
struct Seen {
    QObject *object;
    QAccessible::Event type;
    QString name; // of the cell the event is about, for Focus
};

// Returns null both when the grid has no accessible interface and when that interface is not a
// table.
QAccessibleTableInterface *TableOf(TStringGrid &g)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&g);
    return iface ? iface->tableInterface() : nullptr;
}

// A missing interface reads as "(none)", so a failed lookup shows up as a mismatched string in
// QCOMPARE instead of a null dereference.
QString NameOf(QAccessibleInterface *iface) { return iface ? iface->text(QAccessible::Name) : QStringLiteral("(none)"); }

} // namespace

// Each test gets a new grid over the shared model, shown, active and focused, with an event hook
// that fills seen_; cleanup removes the hook and then the grid.
class TestGridAccessible : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tableOfTenMillionRows();
    void children_data();
    void children();
    void currentCellAndSelection();
    void selectionOfWholeRowsAndColumns();
    void eventsOfMovesAndResets();
    void cellInterfacesDoNotPileUp();

private:
    // Outlives every test; init resizes it back to kRows because eventsOfMovesAndResets shrinks it
    // to 100 rows.
    PlaceTable model_{kRows, kCols, true};
    std::unique_ptr<TStringGrid> grid_;
    // Events in the order the hook received them; cleared at each init so every test counts from
    // zero.
    std::vector<Seen> seen_;
};

void TestGridAccessible::init()
{
    model_.Resize(kRows);
    grid_ = std::make_unique<TStringGrid>();
    grid_->setModel(&model_);
    grid_->resize(400, 300);
    grid_->show();
    grid_->activateWindow();
    // The window has to be active before setFocus for hasFocus to hold; focus is what makes the
    // grid report a focused cell and send Focus events, as currentCellAndSelection shows by
    // clearing it.
    QVERIFY(QTest::qWaitForWindowActive(grid_.get()));
    grid_->setFocus();
    QVERIFY(grid_->hasFocus());
    seen_.clear();
    // The cell's name is read while the event is handled, because a cell interface need not still
    // be registered when the test inspects seen_ later.
    GridAccessible::SetEventHook([this](QAccessibleEvent &e) {
        const QString name = e.type() == QAccessible::Focus ? NameOf(e.accessibleInterface()) : QString();
        seen_.push_back({e.object(), e.type(), name});
    });
}

void TestGridAccessible::cleanup()
{
    // SetEventHook is a static setting and would otherwise stay in place for the next test.
    GridAccessible::SetEventHook(nullptr);
    grid_.reset();
}

void TestGridAccessible::tableOfTenMillionRows()
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid_.get());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Table);
    QAccessibleTableInterface *table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), kRows);
    QCOMPARE(table->columnCount(), kCols);
    // Every child is counted: the corner, the 16 column headers, and one row header plus 16 cells
    // for each of the ten million rows.
    QCOMPARE(iface->childCount(), (kRows + 1) * (kCols + 1));
    QCOMPARE(table->columnDescription(15), QStringLiteral("c15"));
    QCOMPARE(table->rowDescription(9999998), QStringLiteral("r9999998"));

    // Table coordinates leave out the header row and column, so row 9999998 is the second-to-last
    // row of data.
    QAccessibleInterface *far = table->cellAt(9999998, 15);
    QVERIFY(far);
    QCOMPARE(far->role(), QAccessible::Cell);
    QCOMPARE(far->text(QAccessible::Name), QStringLiteral("9999998:15"));
    QCOMPARE(far->text(QAccessible::Value), QStringLiteral("9999998:15"));
    // parent() and table() both lead back to the grid's own interface.
    QCOMPARE(far->parent(), iface);
    QAccessibleTableCellInterface *cell = far->tableCellInterface();
    QVERIFY(cell);
    QCOMPARE(cell->rowIndex(), 9999998);
    QCOMPARE(cell->columnIndex(), 15);
    QCOMPARE(cell->table(), iface);
    const auto columnHeaders = cell->columnHeaderCells();
    QCOMPARE(columnHeaders.size(), 1);
    QCOMPARE(columnHeaders[0]->role(), QAccessible::ColumnHeader);
    QCOMPARE(NameOf(columnHeaders[0]), QStringLiteral("c15"));
    const auto rowHeaders = cell->rowHeaderCells();
    QCOMPARE(rowHeaders.size(), 1);
    QCOMPARE(rowHeaders[0]->role(), QAccessible::RowHeader);
    QCOMPARE(NameOf(rowHeaders[0]), QStringLiteral("r9999998"));
    // Far below the rows in view: no place on the screen.
    QVERIFY(far->state().offscreen);
    // An off-screen cell reports an empty rectangle rather than a position outside the viewport.
    QVERIFY(far->rect().isEmpty());
    QVERIFY(!table->cellAt(0, 0)->state().offscreen);
    // The first cell is in view and 64 × 16 pixels.
    QCOMPARE(table->cellAt(0, 0)->rect().size(), QSize(64, 16));
    // CellRect takes grid coordinates, header row and column included, so grid column 2, row 3 is
    // table row 2, column 1.
    const QPoint onCell = grid_->viewport()->mapToGlobal(grid_->CellRect(2, 3).center());
    QCOMPARE(iface->childAt(onCell.x(), onCell.y()), table->cellAt(2, 1));

    // Row kRows is one past the last; out-of-range and negative coordinates give null instead of a
    // cell.
    QVERIFY(!table->cellAt(kRows, 0));
    QVERIFY(!table->cellAt(0, kCols));
    QVERIFY(!table->cellAt(-1, 0));
}

void TestGridAccessible::children_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    // The flat child list has 17 entries per grid row, the row header first and then the 16 cells,
    // so table cell (r, c) sits at (r + 1) × 17 + c + 1.
    constexpr int pitch = kCols + 1;
    // Index 0 is the corner above the row headers; it counts as a column header with an empty
    // name.
    QTest::newRow("corner") << 0 << QAccessible::ColumnHeader << "";
    QTest::newRow("first column header") << 1 << QAccessible::ColumnHeader << "c0";
    QTest::newRow("last column header") << kCols << QAccessible::ColumnHeader << "c15";
    QTest::newRow("first row header") << pitch << QAccessible::RowHeader << "r0";
    QTest::newRow("first cell") << pitch + 1 << QAccessible::Cell << "0:0";
    // Index 2 × 17 + 2 = 36 is table row 1, column 1, the long cell; its name is the shortened
    // text as drawn, not the model's full string.
    QTest::newRow("long cell as shown") << 2 * pitch + 2 << QAccessible::Cell << "01234567…";
    // (9,999,998 + 1) × 17 = 169,999,983 lands on the row header of table row 9999998.
    QTest::newRow("far row header") << (9999998 + 1) * pitch << QAccessible::RowHeader << "r9999998";
    // 170,000,017 − 1 = 170,000,016 is the last child, table row 9999999, column 15.
    QTest::newRow("last cell") << (kRows + 1) * pitch - 1 << QAccessible::Cell << "9999999:15";
}

void TestGridAccessible::children()
{
    QFETCH(int, index);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid_.get());
    QAccessibleInterface *child = iface->child(index);
    QVERIFY(child);
    QCOMPARE(child->role(), role);
    QCOMPARE(NameOf(child), name);
    // indexOfChild must invert child() even for indexes above a hundred million.
    QCOMPARE(iface->indexOfChild(child), index);
    QCOMPARE(iface->child(index), child); // kept while in use
    // Only scrolling cells are cells of the table.
    QCOMPARE(child->tableCellInterface() != nullptr, role == QAccessible::Cell);
}

void TestGridAccessible::currentCellAndSelection()
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid_.get());
    QAccessibleTableInterface *table = iface->tableInterface();
    // SetCurrent takes column, then row, in grid coordinates: column 3, row 9999999 is table cell
    // (9999998, 2).
    grid_->SetCurrent(3, 9999999);
    QAccessibleInterface *current = table->cellAt(9999998, 2);
    QCOMPARE(iface->focusChild(), current);
    QVERIFY(current->state().focused);
    // The current cell also counts as selected.
    QVERIFY(current->state().selected);
    QVERIFY(!current->state().offscreen); // scrolled into view
    QVERIFY(!table->cellAt(9999998, 3)->state().focused);

    // With true as the third argument, the selection stretches from the earlier current cell over
    // grid columns 3..5 and rows 9999990..9999999, 3 × 10 = 30 cells, and focus follows to table
    // cell (9999989, 4).
    grid_->SetCurrent(5, 9999990, true);
    QCOMPARE(iface->focusChild(), table->cellAt(9999989, 4));
    // The old current cell loses focus but stays inside the selection.
    QVERIFY(!current->state().focused);
    QVERIFY(current->tableCellInterface()->isSelected());
    QCOMPARE(table->selectedCellCount(), 30);
    const auto cells = table->selectedCells();
    QCOMPARE(cells.size(), 30);
    // selectedCells runs row by row, from the top-left corner (9999989, 2) to the bottom-right
    // (9999998, 4).
    QCOMPARE(cells.front(), table->cellAt(9999989, 2));
    QCOMPARE(cells.back(), table->cellAt(9999998, 4));
    QVERIFY(!table->cellAt(9999998, 5)->tableCellInterface()->isSelected());
    // Three of 16 columns is no whole row, so no row counts as selected.
    QCOMPARE(table->selectedRowCount(), 0);
    QVERIFY(table->selectedRows().isEmpty());
    QVERIFY(!table->isRowSelected(9999995));

    // Without the focus no cell is focused.
    grid_->clearFocus();
    QVERIFY(!iface->focusChild());
    QVERIFY(!table->cellAt(9999989, 4)->state().focused);
}

void TestGridAccessible::selectionOfWholeRowsAndColumns()
{
    QAccessibleTableInterface *table = TableOf(*grid_);
    // Grid columns 1..16 over rows 5..7 span every column, so table rows 4, 5 and 6 count as whole
    // rows.
    grid_->SetCurrent(1, 5);
    grid_->SetCurrent(kCols, 7, true);
    QCOMPARE(table->selectedRowCount(), 3);
    QCOMPARE(table->selectedRows(), (QList<int>{4, 5, 6}));
    QVERIFY(table->isRowSelected(5));
    QVERIFY(!table->isRowSelected(7));
    // Three rows are not a whole column.
    QCOMPARE(table->selectedColumnCount(), 0);
    QVERIFY(!table->isColumnSelected(0));

    // Whole columns: counted whole, listed only in part.
    grid_->SetCurrent(2, 1);
    grid_->SetCurrent(3, kRows, true);
    // Grid columns 2..3 over rows 1..kRows are table columns 1 and 2 from top to bottom.
    QCOMPARE(table->selectedColumnCount(), 2);
    QCOMPARE(table->selectedColumns(), (QList<int>{1, 2}));
    QVERIFY(table->isColumnSelected(2));
    QVERIFY(!table->isColumnSelected(3));
    // 2 × 10,000,000 = 20,000,000 cells are counted, but selectedCells stops at kListed
    // interfaces.
    QCOMPARE(table->selectedCellCount(), 2 * kRows);
    QCOMPARE(table->selectedCells().size(), GridAccessible::kListed);
    QCOMPARE(table->selectedRowCount(), 0);

    // Selecting through the table moves the grid's own selection.
    QVERIFY(table->selectRow(9));
    QCOMPARE(grid_->Selection(), QRect(QPoint(1, 10), QPoint(kCols, 10)));
    // A column selection replaces the row one: table column 4 is grid column 5 over all rows.
    QVERIFY(table->selectColumn(4));
    QCOMPARE(grid_->Selection(), QRect(QPoint(5, 1), QPoint(5, kRows)));
    // kRows is past the last row, so selectRow refuses it and returns false.
    QVERIFY(!table->selectRow(kRows));
    QVERIFY(!table->unselectColumn(4));
}

void TestGridAccessible::eventsOfMovesAndResets()
{
    QAccessibleTableInterface *table = TableOf(*grid_);
    QAccessibleInterface *before = table->cellAt(5, 5);
    // The id is kept rather than the pointer, so the test can later ask whether the interface is
    // still registered without touching a deleted object.
    const QAccessible::Id beforeId = QAccessible::uniqueId(before);
    grid_->SetCurrent(3, 9999999);
    // One move sends two events in this order: the selection within the grid, then the focus on
    // the new cell.
    QCOMPARE(seen_.size(), size_t(2));
    QCOMPARE(seen_[0].object, grid_.get());
    QCOMPARE(seen_[0].type, QAccessible::SelectionWithin);
    QCOMPARE(seen_[1].type, QAccessible::Focus);
    QCOMPARE(seen_[1].name, QStringLiteral("9999998:2"));
    grid_->SetCurrent(3, 9999999); // no move, nothing to tell
    QCOMPARE(seen_.size(), size_t(2));
    // Without the focus only the selection is told of.
    grid_->clearFocus();
    grid_->SetCurrent(4, 9999999, true);
    QCOMPARE(seen_.size(), size_t(3));
    QCOMPARE(seen_[2].type, QAccessible::SelectionWithin);

    // A new model: the table is told, and the old cells are gone.
    model_.Resize(100);
    QCOMPARE(seen_.size(), size_t(4));
    QCOMPARE(seen_[3].type, QAccessible::TableModelChanged);
    QVERIFY(!QAccessible::accessibleInterface(beforeId));
    QCOMPARE(table->rowCount(), 100);
    QCOMPARE(NameOf(table->cellAt(5, 5)), QStringLiteral("5:5"));
}

void TestGridAccessible::cellInterfacesDoNotPileUp()
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid_.get());
    QAccessibleTableInterface *table = iface->tableInterface();
    // The grid's QObject children before any cell is asked for; cell interfaces must not add to
    // them.
    const int objects = grid_->findChildren<QObject *>().size();
    // A screen reader walking down a column: a cell every thousand rows.
    std::vector<QAccessible::Id> ids;
    // 10,000 lookups, one every 1000 rows; row % 16 is (k × 1000) % 16, so the column alternates
    // between 0 and 8.
    for (int row = 0; row < kRows; row += 1000)
        ids.push_back(QAccessible::uniqueId(table->cellAt(row, row % kCols)));
    QCOMPARE(grid_->findChildren<QObject *>().size(), objects);
    int alive = 0;
    for (QAccessible::Id id : ids)
        alive += QAccessible::accessibleInterface(id) != nullptr;
    // However many cells were asked for, no more than kKeptCells stay registered; on failure the
    // message gives the number still alive.
    QVERIFY2(alive <= GridAccessible::kKeptCells, qPrintable(QString::number(alive)));
    // The earliest cell asked for has been released, while the latest is still held.
    QVERIFY(!QAccessible::accessibleInterface(ids.front()));
    QVERIFY(QAccessible::accessibleInterface(ids.back()));
    // Counting the children makes none.
    QCOMPARE(iface->childCount(), (kRows + 1) * (kCols + 1));

    // The kept cells go with the grid.
    grid_.reset();
    QVERIFY(!QAccessible::accessibleInterface(ids.back()));
}

QTEST_MAIN(TestGridAccessible)
#include "tst_gridaccessible.moc"
