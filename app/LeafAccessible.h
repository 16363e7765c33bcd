#pragma once

#include <QAccessibleInterface>

// An accessible part of a widget that is no QObject of its own and has no
// children, such as a grid cell or a status bar panel: only what it shows,
// where and how is left to say.
class LeafAccessible : public QAccessibleInterface {
public:
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    // Read only.
    void setText(QAccessible::Text, const QString &) override {}
};
