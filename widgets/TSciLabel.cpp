/*
 * A label that draws its caption through TSciText markup and keeps its own size equal to the
 * measured caption. Each change that can alter that measure (caption, sub and super sizes, widget
 * font) ends in FitToText, which resizes, updates geometry and repaints. showEvent sets the size
 * once more before the label is shown. A click is armed by a left press and fires OnClick on a
 * left release inside the label. Handler failures are contained by Guarded.
 */
#include "TSciLabel.h"

#include "Guarded.h"
#include "WidgetAccessibles.h"

#include <QAccessible>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TSciLabel::TSciLabel(QWidget *parent) : TSciLabel(QString(), parent) {}

TSciLabel::TSciLabel(const QString &caption, QWidget *parent)
    : QWidget(parent), m_sciText(this, font()), m_caption(caption)
{
    InstallWidgetAccessibles();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(65, 17);
}

QSize TSciLabel::TextSize() const
{
    // The width is clamped at 0 because StepBack tokens subtract advances and can take the sum
    // below zero.
    return {std::max(0, m_sciText.TextWidth(m_caption)), m_sciText.TextHeight()};
}

void TSciLabel::FitToText()
{
    const QSize s = TextSize();
    if (s != size())
        resize(s);
    // Runs even when the size is unchanged, so that layouts ask sizeHint again.
    updateGeometry();
    update();
}

void TSciLabel::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    FitToText();
    // The caption is what assistive technology reads as the label's name.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TSciLabel::SetSubSize(int points)
{
    if (points == m_sciText.SubSize())
        return;
    m_sciText.SetSubSize(points);
    FitToText();
}

void TSciLabel::SetSuperSize(int points)
{
    if (points == m_sciText.SuperSize())
        return;
    m_sciText.SetSuperSize(points);
    FitToText();
}

void TSciLabel::SetColor(TColor color)
{
    // The same colour still passes while ParentColor is on, so setting it always ends ParentColor.
    if (color == m_color && !m_parentColor)
        return;
    m_color = color;
    m_parentColor = false;
    update();
}

void TSciLabel::SetParentColor(bool on)
{
    if (on == m_parentColor)
        return;
    m_parentColor = on;
    update();
}

void TSciLabel::SetFontColor(TColor color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    update();
}

void TSciLabel::SetTransparent(bool on)
{
    if (on == m_transparent)
        return;
    m_transparent = on;
    update();
}

void TSciLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), m_parentColor ? palette().color(backgroundRole()) : ToQColor(m_color));
    // The runs are drawn without an opaque text background, so the fill, or the parent when
    // Transparent is set, shows around the glyphs.
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(ToQColor(m_fontColor));
    m_sciText.TextOut(p, 0, 0, m_caption);
}

void TSciLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // The base font is updated before fitting, so the new size is measured with the new font.
        m_sciText.SetBaseFont(font());
        FitToText();
    }
    QWidget::changeEvent(event);
}

void TSciLabel::showEvent(QShowEvent *event)
{
    // Corrects any size set while the label was hidden, such as the constructor's 65 x 17, before
    // it is first seen.
    if (size() != TextSize())
        resize(TextSize());
    QWidget::showEvent(event);
}

void TSciLabel::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so that the release comes back here.
    if (event->button() == Qt::LeftButton)
        m_clickArmed = true;
}

void TSciLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label, or one with no armed left press, fires nothing. A left release
    // still disarms in that case.
    const bool click = event->button() == Qt::LeftButton && m_clickArmed && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_clickArmed = false;
    if (click && OnClick)
        Guarded([this] { OnClick(this); });
}

void TSciLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The press of a double click does not arm another click.
    if (event->button() == Qt::LeftButton && OnDblClick)
        Guarded([this] { OnDblClick(this); });
}
