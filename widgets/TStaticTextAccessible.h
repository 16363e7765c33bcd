#pragma once

#include <QAccessibleWidget>

#include <functional>

// A widget read by assistive technology as static text: its name is what the
// widget shows, as `reading` puts it. An empty reading is an empty name; Qt's
// own labels would borrow the title of the group box around them instead. An
// accessibleName set on the widget still comes first.
class TStaticTextAccessible : public QAccessibleWidget {
public:
    using TReading = std::function<QString()>;

    TStaticTextAccessible(QWidget *widget, TReading reading);

    QString text(QAccessible::Text t) const override;

private:
    TReading m_reading;
};
