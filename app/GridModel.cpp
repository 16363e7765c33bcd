/*
 * Exposes a GridStore through Qt's model interface, shifting every index by one so that the grid's
 * row 0 and column 0 become headers. While changing_ is set between BeginChange and EndChange,
 * counts are zero and data is empty, so a view reading during the reset sees nothing half made.
 */
#include "GridModel.h"

#include "Cp932.h"
#include "GridStore.h"
#include "TStringGrid.h"

GridModel::GridModel(const GridStore &grid, QObject *parent)
    : QAbstractTableModel(parent), grid_(grid)
{
}

void GridModel::BeginChange()
{
    beginResetModel();
    changing_ = true;
}

void GridModel::EndChange()
{
    changing_ = false;
    endResetModel();
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // A grid of one or no rows has no model rows, since its only row is the header; e.g. RowCount
    // 1 gives 0.
    return parent.isValid() || changing_ ? 0 : std::max(grid_.RowCount() - 1, 0);
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || changing_ ? 0 : std::max(grid_.ColCount() - 1, 0);
}

QVariant GridModel::Cell(int col, int row, int role) const
{
    if (role == Qt::DisplayRole)
        return grid_.Cells(col, row);
    if (role == TStringGrid::ShownTextRole) {
        return grid_.CellShown(col, row);
    }
    return {};
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || changing_)
        return {};
    return Cell(index.column() + 1, index.row() + 1, role);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (changing_)
        return {};
    if (orientation == Qt::Horizontal)
        return Cell(section + 1, 0, role);
    return Cell(0, section + 1, role);
}
