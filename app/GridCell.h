#pragma once

#include <QVariant>

class QAbstractItemModel;

// What grid cell (col, row) of a string grid holds for `role`: the fixed row is
// the model's horizontal header, the fixed column its vertical header, the
// corner nothing, and cell (c, r) for c, r >= 1 the model's (r - 1, c - 1).
QVariant GridCellData(const QAbstractItemModel &model, int col, int row, int role);
