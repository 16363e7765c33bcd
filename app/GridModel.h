#pragma once

#include <QAbstractTableModel>

class GridStore;

// Shows a GridStore in a table view: row 0 of the grid becomes the column
// headers and column 0 the row headers, so they stay in view while scrolling.
class GridModel : public QAbstractTableModel {
public:
    GridModel(const GridStore &grid, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Around any change of the grid's size or content. In between the model
    // shows nothing: the grid may be half filled, or filled by another thread.
    void BeginChange();
    void EndChange();

private:
    // Display text, or the start of a long one for ShownTextRole.
    QVariant Cell(int col, int row, int role) const;
    const GridStore &grid_;
    bool changing_ = false;
};
