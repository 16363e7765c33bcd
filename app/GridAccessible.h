#pragma once

#include "AccessibleCellCache.h"

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>

#include <functional>

class TStringGrid;

// What screen readers see of a TStringGrid: a table of the model's rows and
// columns whose column headers are the fixed row and whose row headers are the
// fixed column. Its children are all the grid's cells in grid order, fixed
// ones included (index = row * ColCount + col); a cell's interface is made when
// asked for and only the last few thousand are kept, so a model of ten million
// rows costs no more than one of ten.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(TStringGrid *grid);
    ~GridAccessible() override;

    // Grids get their interfaces from here from now on.
    static void Install();
    // Tell of a new current cell or selection, and of a new model: only while
    // somebody listens, so that without a screen reader nothing is made.
    static void CurrentMoved(TStringGrid &grid);
    static void ModelReset(TStringGrid &grid);
    // From the grid's destructor: Qt deletes the interface only later, while
    // the QWidget part is being destroyed, when the grid is no longer one.
    static void GridDestroyed(TStringGrid &grid);
    // The grids' events go to QAccessible while a screen reader is on. A hook
    // takes them instead, and then always: Qt turns accessibility on only for
    // a platform's bridge, which tests and benchmarks do not have. nullptr
    // gives them back.
    using EventHook = std::function<void(QAccessibleEvent &)>;
    static void SetEventHook(EventHook hook);

    // Cells kept beside those a screen reader asks for now; lists of selected
    // cells, rows and columns name at most kListed of them (counts are whole).
    static constexpr int kKeptCells = 4096;
    static constexpr int kListed = 1000;

    // Null once the grid is being destroyed.
    TStringGrid *Grid() const { return grid_; }
    // The interface of grid cell (col, row), fixed cells included; nullptr outside the grid.
    QAccessibleInterface *Cell(int col, int row) const;

    // QAccessibleInterface
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    // The current cell while the grid has the focus.
    QAccessibleInterface *focusChild() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableInterface, in the model's rows and columns.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    // Selecting makes the whole row or column the grid's one selected rectangle;
    // a part of it cannot be unselected.
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    // The selected scrolling cells, in grid coordinates.
    QRect SelectedArea() const;
    bool FullRows() const;
    bool FullColumns() const;

    TStringGrid *grid_;
    mutable AccessibleCellCache cells_{kKeptCells};
};
