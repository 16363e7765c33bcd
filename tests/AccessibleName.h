#pragma once

// What assistive technology reads of a widget.

#include <QAccessible>
#include <QString>
#include <QWidget>

inline QAccessibleInterface *Accessible(QWidget *w)
{
    return QAccessible::queryAccessibleInterface(w);
}

inline QString Name(QWidget *w)
{
    return Accessible(w)->text(QAccessible::Name);
}
