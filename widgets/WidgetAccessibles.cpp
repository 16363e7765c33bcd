/*
 * Maps the three support widgets to their accessible interfaces through one Qt accessibility
 * factory. Qt calls WidgetAccessible with an object's class name. A matching name whose cast
 * succeeds gets a new interface; anything else gets null, which leaves Qt's other factories and
 * defaults to answer.
 */
#include "WidgetAccessibles.h"

#include "SciMarkup.h"
#include "TColorRefBtn.h"
#include "TColorRefBtnAccessible.h"
#include "TSciLabel.h"
#include "TStaticTextAccessible.h"
#include "TValueLabel.h"

#include <QAccessible>

namespace {

QAccessibleInterface *WidgetAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TSciLabel")) {
        // The lambda reads the caption at each request, so later caption changes are heard.
        if (auto *label = qobject_cast<TSciLabel *>(object))
            return new TStaticTextAccessible(label, [label] { return scimarkup::PlainReading(label->Caption()); });
    } else if (className == QLatin1String("TValueLabel")) {
        if (auto *label = qobject_cast<TValueLabel *>(object))
            return new TStaticTextAccessible(label, [label] { return label->text(); });
    } else if (className == QLatin1String("TColorRefBtn")) {
        if (auto *button = qobject_cast<TColorRefBtn *>(object))
            return new TColorRefBtnAccessible(button);
    }
    return nullptr;
}

} // namespace

void InstallWidgetAccessibles()
{
    QAccessible::installFactory(WidgetAccessible); // Qt keeps one of each
}
