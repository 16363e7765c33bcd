#pragma once

#include "LeafAccessible.h"

class GridAccessible;

// One cell of a TStringGrid as screen readers see it, in grid coordinates: a
// scrolling cell (role Cell, with the table cell interface), a cell of the
// fixed row (ColumnHeader, the corner included) or of the fixed column
// (RowHeader). It holds only its place and reads everything else from the grid
// when asked. Made and deleted by its table's GridAccessible, which outlives it.
class GridCellAccessible : public LeafAccessible, public QAccessibleTableCellInterface {
public:
    GridCellAccessible(GridAccessible *table, int col, int row);

    int Col() const { return col_; }
    int Row() const { return row_; }

    // QAccessibleInterface
    bool isValid() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    // Name and Value: the text the cell shows.
    QString text(QAccessible::Text t) const override;
    // On the screen; empty while the cell is scrolled out of view.
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableCellInterface, in the model's rows and columns.
    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return col_ - 1; }
    int rowIndex() const override { return row_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

private:
    bool Fixed() const { return col_ == 0 || row_ == 0; }

    GridAccessible *table_;
    int col_;
    int row_;
};
