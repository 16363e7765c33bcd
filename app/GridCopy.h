#pragma once

#include <QString>
#include <QtGlobal>

class QAbstractItemModel;
class QRect;

// The text a string grid puts on the clipboard for a rectangle of its cells, in
// grid coordinates (GridCell.h): the fixed row and column copy as they show.
namespace gridcopy {

// Above this many cells the user is asked first: a whole recording makes
// gigabytes of text and holds the window for many seconds.
inline constexpr qint64 kAskAbove = 1000000;

// Cells of the rectangle; 0 for an empty one.
qint64 CellCount(const QRect &cells);
bool NeedsQuestion(const QRect &cells);
// The question, naming the number of cells.
QString Question(qint64 cells);

// Each cell's whole display text, cells of a row joined by tabs and rows by
// line feeds, with none after the last row. Texts go as the file wrote them,
// tabs included. Cells outside the model's grid are left out.
QString Text(const QAbstractItemModel &model, const QRect &cells);

} // namespace gridcopy
