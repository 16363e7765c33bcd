#pragma once

#include <QAccessibleWidget>

class TColorRefBtn;

// The colour swatch to assistive technology: a push button whose description
// is the colour it shows (unless an accessibleDescription is set), and whose
// press action clicks it. The name is the widget's accessibleName.
class TColorRefBtnAccessible : public QAccessibleWidget {
public:
    explicit TColorRefBtnAccessible(TColorRefBtn *button);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // The colour as read aloud: its red, green and blue parts.
    static QString ColorReading(const QColor &color);

private:
    TColorRefBtn *Button() const;
};
