#include "HintFilter.h"

#include <QEvent>
#include <QWidget>

HintFilter::HintFilter(OnHint onHint, QObject *parent)
    : QObject(parent), onHint_(std::move(onHint))
{
}

QString HintFilter::HintOf(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (!w->toolTip().isEmpty())
            return w->toolTip();
        if (w->isWindow())
            break;
    }
    return {};
}

bool HintFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Enter reaches the widgets under the mouse from the outermost in, and is never
    // passed on to a parent, so the last one names the control under the mouse.
    if (event->type() == QEvent::Enter && watched->isWidgetType()) {
        const QString hint = HintOf(static_cast<QWidget *>(watched));
        if (!reported_ || hint != current_) {
            current_ = hint;
            reported_ = true;
            onHint_(hint);
        }
    }
    return false;
}
