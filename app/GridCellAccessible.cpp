/*
 * Answers a screen reader's questions about one grid cell by asking the grid, through its
 * GridAccessible, each time it is asked, so a cell stays right after scrolling, edits or a model
 * reset. Validity, text, place and state all give empty answers once Grid() returns null, which
 * happens while the grid is being destroyed. Fixed cells report header roles and offer no table
 * cell interface. Scrolling cells reach their header cells through the table's Cell.
 */
#include "GridCellAccessible.h"

#include "GridAccessible.h"
#include "TStringGrid.h"

GridCellAccessible::GridCellAccessible(GridAccessible *table, int col, int row)
    : table_(table), col_(col), row_(row)
{
}

bool GridCellAccessible::isValid() const
{
    const TStringGrid *grid = table_->Grid();
    // Checked against the grid's current size, which a model reset can shrink below this cell's
    // place.
    return grid && col_ < grid->ColCount() && row_ < grid->RowCount();
}

QWindow *GridCellAccessible::window() const
{
    return table_->window();
}

QAccessibleInterface *GridCellAccessible::parent() const
{
    return table_;
}

QString GridCellAccessible::text(QAccessible::Text t) const
{
    const TStringGrid *grid = table_->Grid();
    if (!grid || (t != QAccessible::Name && t != QAccessible::Value))
        return {};
    return grid->Text(col_, row_);
}

QRect GridCellAccessible::rect() const
{
    const TStringGrid *grid = table_->Grid();
    if (!grid)
        return {};
    const QRect cell = grid->CellRect(col_, row_);
    if (cell.isEmpty())
        return {};
    // CellRect is mapped through the viewport, so it is in viewport coordinates and this gives
    // screen coordinates. An empty rectangle (cell scrolled away) returns empty rather than being
    // moved.
    return QRect(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role GridCellAccessible::role() const
{
    if (row_ == 0)
        return QAccessible::ColumnHeader; // the corner too: it heads the fixed column
    if (col_ == 0)
        return QAccessible::RowHeader;
    return QAccessible::Cell;
}

QAccessible::State GridCellAccessible::state() const
{
    QAccessible::State s;
    const TStringGrid *grid = table_->Grid();
    if (!grid || !isValid()) {
        s.invalid = true;
        return s;
    }
    s.invisible = !grid->isVisible();
    // Offscreen covers both a hidden grid and a cell scrolled out of view.
    s.offscreen = s.invisible || grid->CellRect(col_, row_).isEmpty();
    if (Fixed())
        return s;
    s.readOnly = true;
    s.focusable = true;
    s.selectable = true;
    s.selected = isSelected();
    s.focused = grid->hasFocus() && grid->Current() == QPoint(col_, row_);
    return s;
}

void *GridCellAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableCellInterface && !Fixed())
        return static_cast<QAccessibleTableCellInterface *>(this);
    return nullptr;
}

bool GridCellAccessible::isSelected() const
{
    const TStringGrid *grid = table_->Grid();
    return grid && !Fixed() && grid->Selection().contains(col_, row_);
}

QList<QAccessibleInterface *> GridCellAccessible::columnHeaderCells() const
{
    // The column header is the fixed-row cell of the same grid column, e.g. cell (3, 5) gets (3,
    // 0).
    QAccessibleInterface *header = Fixed() ? nullptr : table_->Cell(col_, 0);
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

QList<QAccessibleInterface *> GridCellAccessible::rowHeaderCells() const
{
    QAccessibleInterface *header = Fixed() ? nullptr : table_->Cell(0, row_);
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

QAccessibleInterface *GridCellAccessible::table() const
{
    return table_;
}
