/*
 * Maps grid coordinates onto the model: the fixed row and column read its headers shifted back by
 * one, and the corner reads nothing.
 */
#include "GridCell.h"

#include <QAbstractItemModel>

QVariant GridCellData(const QAbstractItemModel &model, int col, int row, int role)
{
    if (col == 0 && row == 0)
        return {};
    if (row == 0)
        return model.headerData(col - 1, Qt::Horizontal, role);
    if (col == 0)
        return model.headerData(row - 1, Qt::Vertical, role);
    return model.data(model.index(row - 1, col - 1), role);
}
