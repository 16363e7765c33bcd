#pragma once

#include "LeafAccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class TStatusBar;

// The status bar to assistive technology: a status bar whose first children
// are its panels, each a piece of static text named by the panel's text; any
// child widgets follow them.
class TStatusBarAccessible : public QAccessibleWidget {
public:
    explicit TStatusBarAccessible(TStatusBar *bar);
    ~TStatusBarAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    TStatusBar *Bar() const;

    // The panels' interfaces, made when first asked for and registered with
    // Qt's accessibility; they go with this one.
    mutable QHash<int, QAccessible::Id> m_panels;
};

// One panel of a TStatusBar: static text, named by what the panel shows.
class TStatusPanelAccessible : public LeafAccessible {
public:
    TStatusPanelAccessible(TStatusBar *bar, int index);

    bool isValid() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;

private:
    QPointer<TStatusBar> m_bar;
    int m_index;
};

// Installs the interfaces above for every TStatusBar.
void InstallStatusBarAccessible();
