/*
 * Gives a widget the static-text role, with a name taken from the stored reading unless one is set
 * on the widget.
 */
#include "TStaticTextAccessible.h"

#include <QWidget>

TStaticTextAccessible::TStaticTextAccessible(QWidget *widget, TReading reading)
    : QAccessibleWidget(widget, QAccessible::StaticText), m_reading(std::move(reading))
{
}

QString TStaticTextAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    // An empty accessibleName counts as unset, and the reading is called again at each request.
    const QString name = widget()->accessibleName();
    return name.isEmpty() ? m_reading() : name;
}
