#include "HintFilter.h"

#include "Guarded.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// The widget of `w`'s window under a global point; null outside the window.
QWidget *WidgetAt(QWidget *w, const QPoint &global)
{
    QWidget *top = w->window();
    const QPoint local = top->mapFromGlobal(global);
    if (!top->rect().contains(local))
        return nullptr;
    QWidget *child = top->childAt(local);
    return child ? child : top;
}

} // namespace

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

void HintFilter::Report(const QString &hint)
{
    if (reported_ && hint == current_)
        return;
    current_ = hint;
    reported_ = true;
    Guarded([&] { onHint_(hint); });
}

bool HintFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::MouseMove:
        // Enter alone goes stale: a parent gets none when the mouse comes back to
        // it from a child. The move may go to a widget that holds the mouse, so
        // look for the one under the pointer.
        Report(HintOf(WidgetAt(w, static_cast<QMouseEvent *>(event)->globalPosition().toPoint())));
        break;
    case QEvent::Enter:
        // Enter reaches the widgets under the mouse from the outermost in, so the
        // last one names the control under the mouse.
        Report(HintOf(w));
        break;
    case QEvent::Leave:
        // Leave goes from the innermost out, and the widgets entered next (if any)
        // get their Enter afterwards: until then the mouse is over the parent, and
        // over nothing once the window itself has been left.
        Report(w->isWindow() ? QString() : HintOf(w->parentWidget()));
        break;
    default:
        break;
    }
    return false;
}
