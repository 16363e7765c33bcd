#pragma once

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QPoint>
#include <QPointer>
#include <QRect>

class GridAccessible;

// A grid of text cells as a string grid shows them: one fixed row and one
// fixed column that stay in view, cells of one size with grid lines, a
// rectangle of cells selected by dragging or with Shift, scrolling by whole
// rows and columns that follows the thumb while it is dragged.
//
// Cells come from a table model: the fixed row shows its horizontal header,
// the fixed column its vertical header, and grid cell (c, r) for c, r >= 1 is
// the model's (r - 1, c - 1). The grid keeps nothing per row, so a model of
// ten million rows costs no more than one of ten.
//
// Screen readers see it as a table (GridAccessible) once they ask for it.
class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The role a model may answer with the start of a long text, enough to fill
    // any cell; drawing megabytes of text would hold the window for seconds.
    static constexpr int ShownTextRole = Qt::UserRole + 1;

    explicit TStringGrid(QWidget *parent = nullptr);
    ~TStringGrid() override;

    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const { return model_; }

    // Cell sizes without the grid line that follows each cell.
    int DefaultRowHeight() const { return rowHeight_; }
    int DefaultColWidth() const { return colWidth_; }
    void SetDefaultRowHeight(int h);
    void SetDefaultColWidth(int w);

    // Grid coordinates, fixed row and column included.
    int RowCount() const;
    int ColCount() const;
    // First scrolling row and column in view.
    int TopRow() const;
    int LeftCol() const;
    void SetTopRow(int row);
    void SetLeftCol(int col);
    // Scrolling rows wholly in view.
    int VisibleRowCount() const;
    int VisibleColCount() const;
    // Where cell (col, row) lies on the viewport; empty when out of view.
    QRect CellRect(int col, int row) const;
    // The cell at a viewport point; (-1, -1) outside the cells.
    QPoint CellAt(const QPoint &pos) const;
    // What a cell shows: the model's ShownTextRole where it answers it (the
    // start of a long text), else its whole display text.
    QString Text(int col, int row) const;

    // The selected rectangle (left, top, right, bottom cells) and the current cell.
    QRect Selection() const;
    QPoint Current() const { return current_; }
    void SetCurrent(int col, int row, bool extend = false);

    // Puts the selected cells on the clipboard as tab-separated text, each cell
    // whole as the model gives it; asks first when there are very many.
    void CopySelection();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ModelReset();
    void UpdateScrollBars();
    void MakeVisible(int col, int row);
    int RowPitch() const { return rowHeight_ + 1; }
    int ColPitch() const { return colWidth_ + 1; }

    QPointer<QAbstractItemModel> model_;
    int rowHeight_ = 16;
    int colWidth_ = 64;
    QPoint anchor_{1, 1};  // where the selection started
    QPoint current_{1, 1}; // the selection's other corner, the focused cell
    bool dragging_ = false;
    friend class GridAccessible;
    GridAccessible *accessible_ = nullptr; // while the grid's accessible interface lives
};
