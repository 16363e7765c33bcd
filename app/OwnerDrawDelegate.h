#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Hands the drawing of each list item to the window, as an owner-drawn list
// does: the canvas brush is already the list colour, or the highlight colour
// for the selected item. With a check box, the box is drawn here and the window
// gets the rectangle to its right.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    using DrawItem = std::function<void(QPainter &, int index, const QRect &, QStyle::State)>;

    OwnerDrawDelegate(int itemHeight, bool checkBox, DrawItem draw, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int itemHeight_;
    bool checkBox_;
    DrawItem draw_;
};
