#include "TColorRefBtn.h"

#include "Guarded.h"
#include "WidgetAccessibles.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <qdrawutil.h>

TColorRefBtn::TColorRefBtn(QWidget *parent) : QWidget(parent)
{
    InstallWidgetAccessibles();
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true); // moves are reported without a button held, too
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(45, 20);
}

void TColorRefBtn::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    // Assistive technology describes the button by its colour.
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void TColorRefBtn::Click()
{
    // OnClick may open a modal dialog, during which the button may go away.
    const QPointer<TColorRefBtn> self(this);
    Guarded([&] {
        if (OnClick)
            OnClick(this);
        if (self)
            emit clicked();
    });
}

void TColorRefBtn::SetPressed(bool on)
{
    if (on == m_pressed)
        return;
    m_pressed = on;
    update();
}

QRect TColorRefBtn::SwatchRect(QSize client, bool pressed)
{
    QRect r = QRect(QPoint(0, 0), client).adjusted(4, 4, -4, -4);
    if (pressed)
        r.translate(1, 1);
    return r;
}

void TColorRefBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    const QBrush face = pal.button();
    qDrawWinButton(&p, rect(), pal, m_pressed, &face);
    if (!isEnabled())
        return;
    const QRect s = SwatchRect();
    if (s.width() <= 0 || s.height() <= 0)
        return;
    // Filled first, then the outline as four strips, so no pixel depends on
    // how the painter rounds a stroked rectangle.
    p.fillRect(s.adjusted(1, 1, -1, -1), ToQColor(m_color));
    const QColor black(Qt::black);
    p.fillRect(QRect(s.left(), s.top(), s.width(), 1), black);
    p.fillRect(QRect(s.left(), s.bottom(), s.width(), 1), black);
    p.fillRect(QRect(s.left(), s.top(), 1, s.height()), black);
    p.fillRect(QRect(s.right(), s.top(), 1, s.height()), black);
}

void TColorRefBtn::Press(QMouseEvent *event, bool doubleClick)
{
    // A failing handler ends the press, as it ends any event: reported, not thrown on.
    Guarded([&] {
        const QPoint pos = event->position().toPoint();
        if (OnMouseDown)
            OnMouseDown(this, event->button(), MakeShiftState(event->modifiers(), event->buttons(), doubleClick),
                        pos.x(), pos.y());
        SetPressed(true);
    });
}

void TColorRefBtn::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so that the release comes back here wherever it happens.
    if (event->button() == Qt::LeftButton)
        m_clickArmed = true;
    Press(event, false);
}

void TColorRefBtn::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The press of a double click does not arm another click.
    if (event->button() == Qt::LeftButton && OnDblClick) {
        const QPointer<TColorRefBtn> self(this);
        if (!Guarded([this] { OnDblClick(this); }) || !self)
            return;
    }
    Press(event, true);
}

void TColorRefBtn::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove) {
        const QPoint pos = event->position().toPoint();
        Guarded([&] { OnMouseMove(this, MakeShiftState(event->modifiers(), event->buttons()), pos.x(), pos.y()); });
    }
}

void TColorRefBtn::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    const bool click = left && m_clickArmed && rect().contains(pos);
    if (left)
        m_clickArmed = false;
    // A handler may open a modal dialog, during which the button may go away.
    const QPointer<TColorRefBtn> self(this);
    // A failing handler ends the click; the button comes up either way.
    const bool up = Guarded([&] {
        if (OnMouseUp)
            OnMouseUp(this, event->button(), MakeShiftState(event->modifiers(), event->buttons()), pos.x(), pos.y());
    });
    if (up && self && click)
        Click();
    if (self)
        SetPressed(false);
}
