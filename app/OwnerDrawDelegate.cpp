/*
 * Paints list items by letting a callback draw each one on a prepared painter, with the style
 * drawing an optional check box first. The painter's state is saved around the callback, so the
 * brush, pen and font set here or by the callback do not leak into the next item. sizeHint gives
 * every item the same fixed height.
 */
#include "OwnerDrawDelegate.h"

#include "Guarded.h"

#include <QApplication>
#include <QPainter>

OwnerDrawDelegate::OwnerDrawDelegate(int itemHeight, bool checkBox, DrawItem draw, QObject *parent)
    : QStyledItemDelegate(parent), itemHeight_(itemHeight), checkBox_(checkBox), draw_(std::move(draw))
{
}

void OwnerDrawDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QRect rect = opt.rect;
    if (checkBox_) {
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        // Fills from the item's left edge through the box with the base colour, so the box never
        // sits on the highlight.
        painter->fillRect(QRect(rect.left(), rect.top(), box.right() + 1 - rect.left(), rect.height()),
                          opt.palette.base());
        QStyleOptionViewItem boxOpt(opt);
        boxOpt.rect = box;
        boxOpt.state &= ~QStyle::State_HasFocus;
        boxOpt.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &boxOpt, painter, widget);
        // The callback's area starts after a one-pixel gap to the right of the box.
        rect.setLeft(box.right() + 2);
    }
    painter->save();
    const bool selected = opt.state & QStyle::State_Selected;
    painter->setBrush(selected ? opt.palette.highlight() : opt.palette.base());
    painter->setPen(Qt::NoPen);
    painter->setFont(opt.font);
    // The list paints the items: a failing one leaves the painter as it was.
    Guarded([&] { draw_(*painter, index.row(), rect, opt.state); });
    painter->restore();
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), itemHeight_);
}
