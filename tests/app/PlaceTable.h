#pragma once

// A table model for grid tests: cell texts made up from their place, any
// number of rows. With a long cell, model cell (1, 1) holds a long text that
// the grid shows only the start of, as the window's model does for long fields.

#include "TStringGrid.h"

#include <QAbstractTableModel>

class PlaceTable : public QAbstractTableModel {
public:
    PlaceTable(int rows, int cols, bool longCell = false) : rows_(rows), cols_(cols), longCell_(longCell) {}
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        const bool isLong = longCell_ && i.row() == 1 && i.column() == 1;
        if (role == TStringGrid::ShownTextRole)
            return isLong ? QVariant(LongText().left(8) + QStringLiteral("…")) : QVariant();
        if (role != Qt::DisplayRole)
            return {};
        return isLong ? LongText() : QStringLiteral("%1:%2").arg(i.row()).arg(i.column());
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return o == Qt::Horizontal ? QStringLiteral("c%1").arg(s) : QStringLiteral("r%1").arg(s);
    }
    void Resize(int rows)
    {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    static QString LongText() { return QStringLiteral("0123456789").repeated(50000); }

private:
    int rows_, cols_;
    bool longCell_;
};
