#include "GridModel.h"

#include "GridStore.h"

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
    return parent.isValid() || changing_ ? 0 : std::max(grid_.RowCount() - 1, 0);
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || changing_ ? 0 : std::max(grid_.ColCount() - 1, 0);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || changing_)
        return {};
    return grid_.Cells(index.column() + 1, index.row() + 1);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || changing_)
        return {};
    if (orientation == Qt::Horizontal)
        return grid_.Cells(section + 1, 0);
    return grid_.Cells(0, section + 1);
}
