/*
 * Custom-painted status bar whose panels sit left to right at exactly the widths the owner sets.
 * The text and width setters ignore unchanged values and schedule a repaint. Text changes also
 * raise a NameChanged event on the panel's accessible child, using the interface the constructor
 * installs. The height is fixed and derived from the font, and every resize runs the owner's
 * OnResize through Guarded.
 */
#include "TStatusBar.h"

#include "Guarded.h"
#include "StatusBarAccessible.h"

#include <QAccessible>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TStatusBar::TStatusBar(QWidget *parent)
    : QWidget(parent)
{
    InstallStatusBarAccessible();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TStatusBar::AddPanel(const Panel &p)
{
    panels_.push_back(p);
    update();
}

void TStatusBar::SetPanelText(int i, const QString &text)
{
    // at() throws std::out_of_range for a bad index, before anything changes.
    Panel &p = panels_.at(size_t(i));
    if (p.Text == text)
        return;
    p.Text = text;
    update();
    // Only a listening assistive technology needs the panel's interface made.
    if (QAccessible::isActive())
        if (QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(this))
            if (QAccessibleInterface *panel = bar->child(i)) {
                QAccessibleEvent event(panel, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
}

void TStatusBar::SetPanelWidth(int i, int width)
{
    Panel &p = panels_.at(size_t(i));
    if (p.Width == width)
        return;
    p.Width = width;
    update();
}

QRect TStatusBar::PanelRect(int i) const
{
    int x = 0;
    // x is the sum of the widths before panel i; for example, with widths 100 and 60, panel 2
    // starts at 160.
    for (int k = 0; k < i; ++k)
        x += panels_.at(size_t(k)).Width;
    return QRect(x, 2, panels_.at(size_t(i)).Width, height() - 2);
}

QSize TStatusBar::sizeHint() const
{
    // The width is only a hint; with a Fixed vertical policy, the height stays at the font height
    // plus 7.
    return QSize(200, fontMetrics().height() + 7);
}

void TStatusBar::resizeEvent(QResizeEvent *)
{
    if (OnResize)
        Guarded(OnResize);
}

void TStatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int i = 0; i < PanelCount(); ++i) {
        const Panel &panel = panels_[size_t(i)];
        const QRect r = PanelRect(i);
        // Dark top and left edges with light bottom and right edges give the sunken look. The
        // right edge is drawn 2 pixels in, which leaves a gap before the next panel.
        if (panel.Bevel == TBevel::Lowered) {
            p.setPen(palette().color(QPalette::Dark));
            p.drawLine(r.topLeft(), r.topRight() - QPoint(2, 0));
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(palette().color(QPalette::Light));
            p.drawLine(r.bottomLeft(), r.bottomRight() - QPoint(2, 0));
            p.drawLine(r.topRight() - QPoint(2, 0), r.bottomRight() - QPoint(2, 0));
        }
        p.setPen(palette().color(QPalette::WindowText));
        // Insets of 3 pixels on the left and 4 on the right; the text is always vertically
        // centred, whatever the panel's alignment.
        p.drawText(r.adjusted(3, 0, -4, 0), int(panel.Alignment | Qt::AlignVCenter), panel.Text);
    }
}
