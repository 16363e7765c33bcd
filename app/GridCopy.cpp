/*
 * Builds clipboard text for a rectangle of grid cells and decides when to ask first. Cells are
 * counted in 64 bits so a huge selection cannot overflow int.
 */
#include "GridCopy.h"

#include "GridCell.h"

#include <QAbstractItemModel>
#include <QRect>

namespace gridcopy {

qint64 CellCount(const QRect &cells)
{
    return cells.isEmpty() ? 0 : qint64(cells.width()) * cells.height();
}

bool NeedsQuestion(const QRect &cells)
{
    return CellCount(cells) > kAskAbove;
}

QString Question(qint64 cells)
{
    return QStringLiteral("%1 個のセルをコピーします。よろしいですか？").arg(cells);
}

QString Text(const QAbstractItemModel &model, const QRect &cells)
{
    // The grid is one column and one row larger than the model, e.g. a 3x2 model gives a 4x3 grid.
    // Cells beyond it are dropped.
    const QRect grid(0, 0, model.columnCount() + 1, model.rowCount() + 1);
    const QRect r = cells & grid;
    QString text;
    for (int row = r.top(); row <= r.bottom(); ++row) {
        if (row > r.top())
            text += QLatin1Char('\n');
        for (int col = r.left(); col <= r.right(); ++col) {
            if (col > r.left())
                text += QLatin1Char('\t');
            text += GridCellData(model, col, row, Qt::DisplayRole).toString();
        }
    }
    return text;
}

} // namespace gridcopy
