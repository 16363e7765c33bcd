/*
 * Gives a TStatusBar accessible children for its painted panels, ahead of its real child widgets.
 * Indexes below PanelCount are panels; the rest, shifted by PanelCount, go to QAccessibleWidget. A
 * panel interface is made on first request, registered with QAccessible and remembered by index in
 * m_panels. The bar's interface deletes them all when it goes. Each panel holds only the bar and
 * its index, and reads its text and rectangle from the bar when asked. The factory hands out the
 * bar interface for TStatusBar objects.
 */
#include "StatusBarAccessible.h"

#include "TStatusBar.h"

#include <QAccessible>

TStatusBarAccessible::TStatusBarAccessible(TStatusBar *bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

TStatusBarAccessible::~TStatusBarAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_panels))
        QAccessible::deleteAccessibleInterface(id);
}

TStatusBar *TStatusBarAccessible::Bar() const
{
    return static_cast<TStatusBar *>(widget());
}

int TStatusBarAccessible::childCount() const
{
    return Bar()->PanelCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface *TStatusBarAccessible::child(int index) const
{
    const int panels = Bar()->PanelCount();
    if (index < 0)
        return nullptr;
    // E.g. with 3 panels, index 4 is the bar's second child widget.
    if (index >= panels)
        return QAccessibleWidget::child(index - panels);
    // A missing index gives id 0, so no interface exists yet for this panel.
    if (const QAccessible::Id id = m_panels.value(index))
        return QAccessible::accessibleInterface(id);
    auto *panel = new TStatusPanelAccessible(Bar(), index);
    m_panels.insert(index, QAccessible::registerAccessibleInterface(panel));
    return panel;
}

int TStatusBarAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    for (auto it = m_panels.cbegin(); it != m_panels.cend(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    const int i = QAccessibleWidget::indexOfChild(child);
    return i < 0 ? -1 : Bar()->PanelCount() + i;
}

QAccessibleInterface *TStatusBarAccessible::childAt(int x, int y) const
{
    // Child widgets are tried before the panels.
    if (QAccessibleInterface *w = QAccessibleWidget::childAt(x, y))
        return w;
    const QPoint p = Bar()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < Bar()->PanelCount(); ++i)
        if (Bar()->PanelRect(i).contains(p))
            return child(i);
    return nullptr;
}

TStatusPanelAccessible::TStatusPanelAccessible(TStatusBar *bar, int index) : m_bar(bar), m_index(index) {}

bool TStatusPanelAccessible::isValid() const
{
    // Once the bar pointer no longer refers to the bar, the panel is invalid. It is also invalid
    // when its index is beyond the bar's current panel count.
    return m_bar && m_index < m_bar->PanelCount();
}

QWindow *TStatusPanelAccessible::window() const
{
    const QAccessibleInterface *bar = parent();
    return bar ? bar->window() : nullptr;
}

QAccessibleInterface *TStatusPanelAccessible::parent() const
{
    return m_bar ? QAccessible::queryAccessibleInterface(m_bar.data()) : nullptr;
}

QString TStatusPanelAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name && isValid() ? m_bar->Panels(m_index).Text : QString();
}

QRect TStatusPanelAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect r = m_bar->PanelRect(m_index);
    return QRect(m_bar->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State TStatusPanelAccessible::state() const
{
    QAccessible::State s;
    s.readOnly = true;
    s.invisible = !isValid() || !m_bar->isVisible();
    return s;
}

namespace {
QAccessibleInterface *StatusBarAccessible(const QString &className, QObject *object)
{
    // Any other class name gives null, so that other factories or Qt's own interfaces can answer.
    if (className == QLatin1String("TStatusBar"))
        if (auto *bar = qobject_cast<TStatusBar *>(object))
            return new TStatusBarAccessible(bar);
    return nullptr;
}
} // namespace

void InstallStatusBarAccessible()
{
    QAccessible::installFactory(StatusBarAccessible); // Qt keeps one of each
}
