/*
 * Presents a TStringGrid to assistive tools as a table. Grid row 0 and column 0 are headers, so
 * table cell (row r, column c) is grid cell (c+1, r+1), while children are numbered over every
 * grid cell, headers included. Cell interfaces are made on demand and kept in cells_, which is
 * cleared on a model reset, when the grid is destroyed, and on Qt's model-change call. The grid
 * and its interface point at each other, and each side clears the link when it goes. Events go to
 * a test hook when one is set, else to QAccessible.
 */
#include "GridAccessible.h"

#include "GridCellAccessible.h"
#include "TStringGrid.h"

#include <QAccessibleEvent>
#include <QAccessibleTableModelChangeEvent>

#include <algorithm>
#include <climits>

namespace {

// Answers only for TStringGrid objects; for any other object it returns null, leaving the
// interface to other factories or to Qt.
QAccessibleInterface *MakeInterface(const QString &, QObject *object)
{
    if (auto *grid = qobject_cast<TStringGrid *>(object))
        return new GridAccessible(grid);
    return nullptr;
}

// Children are numbered by int: a grid of more cells than that names only the first ones.
int ChildIndex(const TStringGrid &grid, int col, int row)
{
    // Row-major over the whole grid: with 5 columns, cell (2, 3) is child 3*5+2 = 17. The product
    // is taken in 64 bits so that the INT_MAX check can see an overflow.
    const qint64 index = qint64(row) * grid.ColCount() + col;
    return index > INT_MAX ? -1 : int(index);
}

GridAccessible::EventHook &TheEventHook()
{
    static GridAccessible::EventHook hook;
    return hook;
}

bool Listened()
{
    // Events are built only when a hook or an active assistive client will take them.
    return TheEventHook() || QAccessible::isActive();
}

void Send(QAccessibleEvent &event)
{
    if (TheEventHook())
        TheEventHook()(event);
    else
        QAccessible::updateAccessibility(&event);
}

int Clamped(qint64 n)
{
    return int(std::min<qint64>(n, INT_MAX));
}

} // namespace

GridAccessible::GridAccessible(TStringGrid *grid)
    : QAccessibleWidget(grid, QAccessible::Table), grid_(grid)
{
    // The grid's back pointer lets the static handlers below reach this interface's cell cache.
    grid->accessible_ = this;
}

GridAccessible::~GridAccessible()
{
    if (grid_)
        grid_->accessible_ = nullptr;
}

void GridAccessible::Install()
{
    QAccessible::installFactory(&MakeInterface); // Qt keeps one of each
}

void GridAccessible::SetEventHook(EventHook hook)
{
    TheEventHook() = std::move(hook);
}

void GridAccessible::CurrentMoved(TStringGrid &grid)
{
    // Even an event nobody takes makes the grid's interface and the cell's.
    if (!Listened())
        return;
    QAccessibleEvent selection(&grid, QAccessible::SelectionWithin);
    Send(selection);
    if (grid.hasFocus()) {
        QAccessibleEvent focus(&grid, QAccessible::Focus);
        // The child index is -1 when the current cell lies past the int range.
        focus.setChild(ChildIndex(grid, grid.Current().x(), grid.Current().y()));
        Send(focus);
    }
}

void GridAccessible::GridDestroyed(TStringGrid &grid)
{
    if (GridAccessible *iface = grid.accessible_) {
        // The cell interfaces name this table, so they are deleted before the link between grid
        // and interface is cut on both sides.
        iface->cells_.Clear();
        iface->grid_ = nullptr;
        grid.accessible_ = nullptr;
    }
}

void GridAccessible::ModelReset(TStringGrid &grid)
{
    // Cells of the old model may lie outside the new one; without a listener
    // Qt would not pass the event below to modelChange.
    if (grid.accessible_)
        grid.accessible_->cells_.Clear();
    if (!Listened())
        return;
    QAccessibleTableModelChangeEvent event(&grid, QAccessibleTableModelChangeEvent::ModelReset);
    Send(event);
}

QAccessibleInterface *GridAccessible::Cell(int col, int row) const
{
    const TStringGrid *grid = Grid();
    if (!grid || !grid->model() || col < 0 || row < 0 || col >= grid->ColCount() || row >= grid->RowCount())
        return nullptr;
    // The row goes in the high 32 bits and the column in the low: column 2, row 3 gives
    // 0x0000000300000002. Both have passed the checks above, so they are not negative.
    const quint64 key = quint64(row) << 32 | quint32(col);
    // cells_ changes here under a const method, and the new cell is given a non-const pointer to
    // this table.
    return cells_.Get(key, [&] { return new GridCellAccessible(const_cast<GridAccessible *>(this), col, row); });
}

QAccessibleInterface *GridAccessible::child(int index) const
{
    const TStringGrid *grid = Grid();
    if (!grid || index < 0)
        return nullptr;
    // Reverses ChildIndex: with 5 columns, index 17 is column 2, row 3. An index past the last row
    // gives null through Cell's range check.
    return Cell(index % grid->ColCount(), index / grid->ColCount());
}

int GridAccessible::childCount() const
{
    const TStringGrid *grid = Grid();
    if (!grid || !grid->model())
        return 0;
    return Clamped(qint64(grid->RowCount()) * grid->ColCount());
}

int GridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *cell = dynamic_cast<const GridCellAccessible *>(child);
    const TStringGrid *grid = Grid();
    // Only cells made by this table are recognised; a cell of another grid gives -1.
    if (!cell || !grid || cell->table() != this)
        return -1;
    return ChildIndex(*grid, cell->Col(), cell->Row());
}

QAccessibleInterface *GridAccessible::childAt(int x, int y) const
{
    const TStringGrid *grid = Grid();
    if (!grid)
        return nullptr;
    const QPoint pos = grid->viewport()->mapFromGlobal(QPoint(x, y));
    if (!grid->viewport()->rect().contains(pos))
        return nullptr;
    const QPoint cell = grid->CellAt(pos);
    return Cell(cell.x(), cell.y());
}

QAccessibleInterface *GridAccessible::focusChild() const
{
    const TStringGrid *grid = Grid();
    if (!grid || !grid->hasFocus() || rowCount() == 0 || columnCount() == 0)
        return nullptr;
    // Current() is in grid coordinates with the headers counted, so it goes to Cell unchanged.
    return Cell(grid->Current().x(), grid->Current().y());
}

QAccessible::State GridAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiSelectable = true; // a rectangle of cells
    s.extSelectable = true;
    return s;
}

void *GridAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface *GridAccessible::cellAt(int row, int column) const
{
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    // Table coordinates skip the header row and column, so table cell (0, 0) is grid cell (1, 1).
    return Cell(column + 1, row + 1);
}

int GridAccessible::rowCount() const
{
    const TStringGrid *grid = Grid();
    // One less than the grid's count, for the header row; columnCount likewise drops the header
    // column.
    return grid && grid->model() ? grid->RowCount() - 1 : 0;
}

int GridAccessible::columnCount() const
{
    const TStringGrid *grid = Grid();
    return grid && grid->model() ? grid->ColCount() - 1 : 0;
}

QString GridAccessible::columnDescription(int column) const
{
    const TStringGrid *grid = Grid();
    return grid && column >= 0 && column < columnCount() ? grid->Text(column + 1, 0) : QString();
}

QString GridAccessible::rowDescription(int row) const
{
    const TStringGrid *grid = Grid();
    return grid && row >= 0 && row < rowCount() ? grid->Text(0, row + 1) : QString();
}

QRect GridAccessible::SelectedArea() const
{
    const TStringGrid *grid = Grid();
    if (!grid)
        return {};
    // The grid keeps a current cell even when the model has no rows.
    return grid->Selection() & QRect(1, 1, columnCount(), rowCount());
}

bool GridAccessible::FullRows() const
{
    const QRect area = SelectedArea();
    // Rows count as selected only when the selection spans every table column. With 4 columns, a
    // selection 4 wide and 2 high is two full rows.
    return !area.isEmpty() && area.width() == columnCount();
}

bool GridAccessible::FullColumns() const
{
    const QRect area = SelectedArea();
    return !area.isEmpty() && area.height() == rowCount();
}

int GridAccessible::selectedCellCount() const
{
    const QRect area = SelectedArea();
    return area.isEmpty() ? 0 : Clamped(qint64(area.width()) * area.height());
}

QList<QAccessibleInterface *> GridAccessible::selectedCells() const
{
    const QRect area = SelectedArea();
    QList<QAccessibleInterface *> cells;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        for (int col = area.left(); col <= area.right(); ++col) {
            // At most kListed cells are listed, even when selectedCellCount reports more.
            if (cells.size() == kListed)
                return cells;
            cells << Cell(col, row);
        }
    }
    return cells;
}

int GridAccessible::selectedColumnCount() const
{
    return FullColumns() ? SelectedArea().width() : 0;
}

int GridAccessible::selectedRowCount() const
{
    return FullRows() ? SelectedArea().height() : 0;
}

QList<int> GridAccessible::selectedColumns() const
{
    QList<int> columns;
    if (!FullColumns())
        return columns;
    const QRect area = SelectedArea();
    for (int col = area.left(); col <= area.right() && columns.size() < kListed; ++col)
        columns << col - 1;
    return columns;
}

QList<int> GridAccessible::selectedRows() const
{
    QList<int> rows;
    if (!FullRows())
        return rows;
    const QRect area = SelectedArea();
    for (int row = area.top(); row <= area.bottom() && rows.size() < kListed; ++row)
        rows << row - 1;
    return rows;
}

bool GridAccessible::isColumnSelected(int column) const
{
    return FullColumns() && SelectedArea().contains(column + 1, 1);
}

bool GridAccessible::isRowSelected(int row) const
{
    return FullRows() && SelectedArea().contains(1, row + 1);
}

bool GridAccessible::selectRow(int row)
{
    TStringGrid *grid = Grid();
    if (!grid || row < 0 || row >= rowCount())
        return false;
    // The current cell goes to the row's first column, then a second call with true runs to its
    // last column; the selection is what the grid makes of these two calls.
    grid->SetCurrent(1, row + 1);
    grid->SetCurrent(columnCount(), row + 1, true);
    return true;
}

bool GridAccessible::selectColumn(int column)
{
    TStringGrid *grid = Grid();
    if (!grid || column < 0 || column >= columnCount())
        return false;
    grid->SetCurrent(column + 1, 1);
    grid->SetCurrent(column + 1, rowCount(), true);
    return true;
}

void GridAccessible::modelChange(QAccessibleTableModelChangeEvent *)
{
    // Any change Qt reports clears the cache, so no cell interface outlives the rows and columns
    // it was made for.
    cells_.Clear();
}
