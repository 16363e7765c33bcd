/*
 * Describes TColorRefBtn to assistive technology as a Button role. text() supplies the colour
 * reading only for Description and only while the widget's own accessibleDescription is empty.
 * actionNames() offers press only while the button is enabled, and doAction() checks the same
 * condition again before posting Click to the event loop.
 */
#include "TColorRefBtnAccessible.h"

#include "TColorRefBtn.h"

#include <QMetaObject>
#include <QWidget>

TColorRefBtnAccessible::TColorRefBtnAccessible(TColorRefBtn *button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

TColorRefBtn *TColorRefBtnAccessible::Button() const
{
    // The cast holds because the constructor only accepts a TColorRefBtn as the wrapped widget.
    return static_cast<TColorRefBtn *>(widget());
}

QString TColorRefBtnAccessible::ColorReading(const QColor &color)
{
    return QStringLiteral("赤 %1、緑 %2、青 %3").arg(color.red()).arg(color.green()).arg(color.blue());
}

QString TColorRefBtnAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
        return ColorReading(ToQColor(Button()->Color()));
    return QAccessibleWidget::text(t);
}

QStringList TColorRefBtnAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // Press is put ahead of the base actions, and only while the widget is enabled, the same check
    // doAction makes.
    if (widget()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void TColorRefBtnAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (!widget()->isEnabled())
        return;
    // Later, from the event loop: the click may open a modal dialog, which
    // must not run inside the assistive technology's call.
    TColorRefBtn *button = Button();
    QMetaObject::invokeMethod(button, [button] { button->Click(); }, Qt::QueuedConnection);
}
