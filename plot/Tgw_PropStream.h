#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One stored property of a component's form data: its (possibly dotted) name and
// value, e.g. "GridAttr.Style" = 2 or "SLinePos" = QVariantList{55, 178, 411}.
struct TPropValue
{
    QString Name;
    QVariant Value;
};

// Form data of one component, in writing order.
using TPropList = QList<TPropValue>;
