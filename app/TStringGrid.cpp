/*
 * Shows a table model as a string grid inside a scroll area, with one fixed header row and one
 * fixed column. Each scroll bar value is the zero-based offset of the first scrolling row or
 * column, so TopRow and LeftCol are value + 1. Cell positions are computed from the pitches (cell
 * size plus one grid line), so nothing is stored per row. The selection is the rectangle between
 * anchor_ and current_. Clicks, drags and keys move these through SetCurrent, which clamps them to
 * the scrolling cells, scrolls them into view and notifies GridAccessible; model resets re-clamp
 * them.
 */
#include "TStringGrid.h"

#include "Dialogs.h"
#include "GridAccessible.h"
#include "GridCell.h"
#include "GridCopy.h"
#include "Guarded.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

TStringGrid::TStringGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setTracking(true); // the cells follow the thumb
    horizontalScrollBar()->setTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    // Without a model, this gives both bars an empty range from the start.
    UpdateScrollBars();
    GridAccessible::Install();
}

TStringGrid::~TStringGrid()
{
    // Runs before any member or base is destroyed, while the object is still a complete
    // TStringGrid.
    GridAccessible::GridDestroyed(*this);
}

void TStringGrid::setModel(QAbstractItemModel *model)
{
    // Drops every connection from the old model to this grid, so its signals no longer reach it.
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) {
        // Structural changes re-clamp the cells and recompute the scroll ranges; value and header
        // changes only repaint.
        const auto reset = [this] { ModelReset(); };
        const auto repaint = [this] { viewport()->update(); };
        connect(model_, &QAbstractItemModel::modelReset, this, reset);
        connect(model_, &QAbstractItemModel::layoutChanged, this, reset);
        connect(model_, &QAbstractItemModel::rowsInserted, this, reset);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, reset);
        connect(model_, &QAbstractItemModel::columnsInserted, this, reset);
        connect(model_, &QAbstractItemModel::columnsRemoved, this, reset);
        connect(model_, &QAbstractItemModel::dataChanged, this, repaint);
        connect(model_, &QAbstractItemModel::headerDataChanged, this, repaint);
    }
    // This also runs for a null model, which resets both cells to (1, 1).
    ModelReset();
}

void TStringGrid::SetDefaultRowHeight(int h)
{
    // A height below 1 becomes 1; equal values skip the relayout.
    h = std::max(h, 1);
    if (h == rowHeight_)
        return;
    rowHeight_ = h;
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetDefaultColWidth(int w)
{
    w = std::max(w, 1);
    if (w == colWidth_)
        return;
    colWidth_ = w;
    UpdateScrollBars();
    viewport()->update();
}

int TStringGrid::RowCount() const
{
    // The extra row is the fixed header row, so without a model only the header row exists.
    return model_ ? model_->rowCount() + 1 : 1;
}

int TStringGrid::ColCount() const
{
    return model_ ? model_->columnCount() + 1 : 1;
}

int TStringGrid::TopRow() const
{
    return verticalScrollBar()->value() + 1;
}

int TStringGrid::LeftCol() const
{
    return horizontalScrollBar()->value() + 1;
}

void TStringGrid::SetTopRow(int row)
{
    verticalScrollBar()->setValue(row - 1);
}

void TStringGrid::SetLeftCol(int col)
{
    horizontalScrollBar()->setValue(col - 1);
}

int TStringGrid::VisibleRowCount() const
{
    // Whole rows below the fixed row: a height of 170 with a pitch of 17 gives (170 - 17) / 17 =
    // 9. A viewport shorter than the header row gives 0.
    return std::max((viewport()->height() - RowPitch()) / RowPitch(), 0);
}

int TStringGrid::VisibleColCount() const
{
    return std::max((viewport()->width() - ColPitch()) / ColPitch(), 0);
}

void TStringGrid::UpdateScrollBars()
{
    // Whole rows and columns: the last one in view ends at the bottom or right.
    const int rows = RowCount() - 1;
    const int cols = ColCount() - 1;
    // For example, 100 data rows with 9 visible gives a maximum of 91, so TopRow is 92 and row 100
    // ends at the bottom. A minimum of 1 visible row still lets a tiny viewport reach the last
    // row.
    const int vr = std::max(VisibleRowCount(), 1);
    const int vc = std::max(VisibleColCount(), 1);
    verticalScrollBar()->setRange(0, std::max(rows - vr, 0));
    verticalScrollBar()->setPageStep(vr);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, std::max(cols - vc, 0));
    horizontalScrollBar()->setPageStep(vc);
    horizontalScrollBar()->setSingleStep(1);
}

void TStringGrid::ModelReset()
{
    const int rows = RowCount();
    const int cols = ColCount();
    const auto clampCell = [&](QPoint p) {
        // The upper bound of at least 1 keeps std::clamp valid when there are no scrolling cells,
        // and leaves the cell at (1, 1).
        return QPoint(std::clamp(p.x(), 1, std::max(cols - 1, 1)), std::clamp(p.y(), 1, std::max(rows - 1, 1)));
    };
    anchor_ = clampCell(anchor_);
    current_ = clampCell(current_);
    UpdateScrollBars();
    viewport()->update();
    GridAccessible::ModelReset(*this);
}

QRect TStringGrid::CellRect(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return {};
    int x = 0, y = 0;
    if (col > 0) {
        // A scrolling column left of LeftCol is scrolled out. Otherwise, with a pitch of 65,
        // LeftCol 5 and col 7, x = 65 * 3 = 195.
        if (col < LeftCol())
            return {};
        x = ColPitch() * (1 + col - LeftCol());
    }
    if (row > 0) {
        if (row < TopRow())
            return {};
        y = RowPitch() * (1 + row - TopRow());
    }
    const QRect r(x, y, colWidth_, rowHeight_);
    // Cells lying wholly right of or below the viewport are empty too.
    return r.intersects(viewport()->rect()) ? r : QRect();
}

QPoint TStringGrid::CellAt(const QPoint &pos) const
{
    if (pos.x() < 0 || pos.y() < 0)
        return {-1, -1};
    // The inverse of CellRect: with a pitch of 65, x = 200 gives cx = 3, which is column LeftCol +
    // 2. A cell's grid-line pixel counts as part of that cell.
    const int cx = pos.x() / ColPitch();
    const int cy = pos.y() / RowPitch();
    const int col = cx == 0 ? 0 : LeftCol() + cx - 1;
    const int row = cy == 0 ? 0 : TopRow() + cy - 1;
    if (col >= ColCount() || row >= RowCount())
        return {-1, -1};
    return {col, row};
}

QRect TStringGrid::Selection() const
{
    // Inclusive, normalised corners: anchor (5, 3) and current (2, 7) give left 2, top 3, right 5,
    // bottom 7.
    return QRect(QPoint(std::min(anchor_.x(), current_.x()), std::min(anchor_.y(), current_.y())),
                 QPoint(std::max(anchor_.x(), current_.x()), std::max(anchor_.y(), current_.y())));
}

void TStringGrid::SetCurrent(int col, int row, bool extend)
{
    // Without any scrolling cell there is nothing to select, and the clamp below would have no
    // valid range.
    if (ColCount() < 2 || RowCount() < 2)
        return;
    const QPoint p(std::clamp(col, 1, ColCount() - 1), std::clamp(row, 1, RowCount() - 1));
    // Returns when nothing would change: the current cell is already p and either the anchor stays
    // because of extend or it is already p.
    if (p == current_ && (extend || anchor_ == p))
        return;
    current_ = p;
    // Without extend, the selection collapses to the one cell.
    if (!extend)
        anchor_ = p;
    MakeVisible(p.x(), p.y());
    viewport()->update();
    GridAccessible::CurrentMoved(*this);
}

void TStringGrid::CopySelection()
{
    if (!model_)
        return;
    const QRect cells = Selection();
    // Declining the question leaves the clipboard unchanged.
    if (gridcopy::NeedsQuestion(cells) && !dialogs::Ask(gridcopy::Question(gridcopy::CellCount(cells)), this))
        return;
    QGuiApplication::clipboard()->setText(gridcopy::Text(*model_, cells));
}

void TStringGrid::MakeVisible(int col, int row)
{
    // Scrolls as little as needed. With 9 visible rows, TopRow 1 and row 12, TopRow becomes 4 and
    // rows 4 to 12 are in view. The scroll bar clamps any value to its range.
    const int vr = std::max(VisibleRowCount(), 1);
    const int vc = std::max(VisibleColCount(), 1);
    if (row < TopRow())
        SetTopRow(row);
    else if (row >= TopRow() + vr)
        SetTopRow(row - vr + 1);
    if (col < LeftCol())
        SetLeftCol(col);
    else if (col >= LeftCol() + vc)
        SetLeftCol(col - vc + 1);
}

QString TStringGrid::Text(int col, int row) const
{
    if (!model_)
        return {};
    const QVariant cut = GridCellData(*model_, col, row, ShownTextRole);
    // An invalid variant means the model does not answer ShownTextRole.
    return cut.isValid() ? cut.toString() : GridCellData(*model_, col, row, Qt::DisplayRole).toString();
}

void TStringGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QPalette &pal = palette();
    const QRect area = viewport()->rect();
    p.fillRect(area, pal.base());
    const int rows = RowCount();
    const int cols = ColCount();
    // The + 1 counts a partly visible last row, and the count is capped by the rows left from
    // TopRow. For example, 101 rows with TopRow 92 draws 9 rows.
    const int shownRows = std::min(rows - TopRow(), area.height() / RowPitch() + 1);
    const int shownCols = std::min(cols - LeftCol(), area.width() / ColPitch() + 1);
    const QRect sel = Selection();
    const bool focused = hasFocus();
    const QColor line = pal.color(QPalette::Mid);
    const QColor fixedLine = pal.color(QPalette::Dark);

    // Cells in view: the fixed row and column, then the scrolling ones.
    const auto drawCell = [&](int c, int r, int x, int y) {
        const QRect cell(x, y, colWidth_, rowHeight_);
        const bool fixed = c == 0 || r == 0;
        // The current cell is never filled with the highlight; the dotted frame below marks it,
        // but only while the grid has focus.
        const bool selected = !fixed && sel.contains(c, r);
        if (fixed)
            p.fillRect(cell, pal.button());
        else if (selected && QPoint(c, r) != current_)
            p.fillRect(cell, pal.highlight());
        p.setPen(fixed ? fixedLine : line);
        // Grid lines take the pixel just after each cell, on its right and below it.
        p.drawLine(cell.right() + 1, cell.top(), cell.right() + 1, cell.bottom() + 1);
        p.drawLine(cell.left(), cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
        const QString text = Text(c, r);
        if (!text.isEmpty()) {
            p.setPen(fixed ? pal.color(QPalette::ButtonText)
                           : selected && QPoint(c, r) != current_ ? pal.color(QPalette::HighlightedText)
                                                                 : pal.color(QPalette::Text));
            p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
        if (!fixed && focused && QPoint(c, r) == current_) {
            QPen dots(pal.color(QPalette::Text));
            dots.setStyle(Qt::DotLine);
            p.setPen(dots);
            p.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    };
    // Body rows with their fixed-column cell come first, then the corner cell and the header row.
    for (int j = 0; j < shownRows; ++j) {
        const int r = TopRow() + j;
        const int y = RowPitch() * (1 + j);
        drawCell(0, r, 0, y);
        for (int i = 0; i < shownCols; ++i)
            drawCell(LeftCol() + i, r, ColPitch() * (1 + i), y);
    }
    drawCell(0, 0, 0, 0);
    for (int i = 0; i < shownCols; ++i)
        drawCell(LeftCol() + i, 0, ColPitch() * (1 + i), 0);
}

void TStringGrid::resizeEvent(QResizeEvent *event)
{
    // The base class runs first, so the ranges use the new viewport size.
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TStringGrid::scrollContentsBy(int, int)
{
    // dx and dy are ignored: the whole viewport is repainted from TopRow and LeftCol.
    viewport()->update();
}

void TStringGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint cell = CellAt(event->position().toPoint());
    // Clicks on the fixed row or column, or outside the cells, neither select nor start a drag.
    if (cell.x() < 1 || cell.y() < 1)
        return;
    SetCurrent(cell.x(), cell.y(), event->modifiers() & Qt::ShiftModifier);
    dragging_ = true;
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_)
        return;
    // Beyond the cells in view the selection goes on, a row or column at a time.
    const QPoint pos = event->position().toPoint();
    const QRect area = viewport()->rect();
    // The point is clamped into the scrolling area so CellAt finds the edge cell in view. The
    // checks below then replace it with current_ ± 1, one step per mouse-move event, and
    // SetCurrent clamps the result and scrolls.
    QPoint cell = CellAt(QPoint(std::clamp(pos.x(), ColPitch(), area.right()), std::clamp(pos.y(), RowPitch(), area.bottom())));
    if (cell.x() < 1 || cell.y() < 1)
        cell = current_;
    if (pos.y() > area.bottom())
        cell.ry() = current_.y() + 1;
    else if (pos.y() < RowPitch())
        cell.ry() = current_.y() - 1;
    if (pos.x() > area.right())
        cell.rx() = current_.x() + 1;
    else if (pos.x() < ColPitch())
        cell.rx() = current_.x() - 1;
    SetCurrent(cell.x(), cell.y(), true);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent *)
{
    dragging_ = false;
}

void TStringGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        Guarded([this] { CopySelection(); }); // a whole recording may not fit in memory
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A page is the number of whole visible rows, at least 1.
    const int page = std::max(VisibleRowCount(), 1);
    QPoint to = current_;
    switch (event->key()) {
    case Qt::Key_Up:
        to.ry() -= 1;
        break;
    case Qt::Key_Down:
        to.ry() += 1;
        break;
    case Qt::Key_Left:
        to.rx() -= 1;
        break;
    case Qt::Key_Right:
        to.rx() += 1;
        break;
    case Qt::Key_PageUp:
        to.ry() -= page;
        break;
    case Qt::Key_PageDown:
        to.ry() += page;
        break;
    case Qt::Key_Home:
        // Home goes to column 1, and Ctrl+Home goes to row 1 in the same column; End and Ctrl+End
        // mirror this.
        to = ctrl ? QPoint(to.x(), 1) : QPoint(1, to.y());
        break;
    case Qt::Key_End:
        to = ctrl ? QPoint(to.x(), RowCount() - 1) : QPoint(ColCount() - 1, to.y());
        break;
    default:
        // Keys not handled here go to the scroll area.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // SetCurrent clamps the target, so Up on row 1 stays on row 1.
    SetCurrent(to.x(), to.y(), extend);
}
