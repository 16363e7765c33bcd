/*
 * Keeps the look of a series' point symbols and reports changes through an optional callback.
 * Sizes are stored as half extents, so every size comes out odd. The border width is capped by the
 * half extents in force when it is set. Assign copies the symbol settings while the target keeps
 * its own border pen.
 */
#include "Tgw_PointAttr.h"

#include <algorithm>

void Tgw_PointAttr::SetKind(TPointKind value)
{
    if (value == m_kind)
        return;
    m_kind = value;
    Changed();
}

void Tgw_PointAttr::SetHSize(int value)
{
    // 6 and 7 both give half 3 and HSize 7; 0 and -4 give half 0 and HSize 1, because a negative
    // counts as 1 and 1 / 2 is 0.
    const int half = (value < 0 ? 1 : value) / 2;
    if (half == m_hLeft)
        return;
    m_hLeft = half;
    m_hRight = half + 1;
    Changed();
}

void Tgw_PointAttr::SetVSize(int value)
{
    const int half = (value < 0 ? 1 : value) / 2;
    if (half == m_vUp)
        return;
    m_vUp = half;
    m_vDown = half + 1;
    Changed();
}

void Tgw_PointAttr::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    m_visible = value;
    Changed();
}

void Tgw_PointAttr::SetBorderWidth(int value)
{
    // With half extents 2 and 2, a request of 4 stores 2; shrinking the size later does not lower
    // a width already stored.
    const int width = std::min({value < 0 ? 1 : value, m_hLeft, m_vUp});
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    Changed();
}

void Tgw_PointAttr::SetBorderColor(TColor value)
{
    if (value == m_borderColor)
        return;
    m_borderColor = value;
    Changed();
}

void Tgw_PointAttr::SetColor(TColor value)
{
    if (value == m_brush.Color)
        return;
    m_brush.Color = value;
    Changed();
}

void Tgw_PointAttr::SetStyle(TBrushStyle value)
{
    if (value == m_brush.Style)
        return;
    m_brush.Style = value;
    Changed();
}

void Tgw_PointAttr::AssignBrush(const TBrush &brush)
{
    m_brush = brush;
    Changed();
}

void Tgw_PointAttr::Assign(const Tgw_PointAttr &source)
{
    // Kind and visibility are copied without a signal; the size setters signal only on a change,
    // and AssignBrush always signals.
    m_kind = source.m_kind;
    m_visible = source.m_visible;
    SetHSize(source.HSize());
    SetVSize(source.VSize());
    AssignBrush(source.m_brush);
}

void Tgw_PointAttr::Assign(const TPersistent *source)
{
    if (const auto *attr = dynamic_cast<const Tgw_PointAttr *>(source))
        Assign(*attr);
    else
        TPersistent::Assign(source);
}

void Tgw_PointAttr::AssignTo(TPersistent *dest) const
{
    if (auto *attr = dynamic_cast<Tgw_PointAttr *>(dest))
        attr->Assign(*this);
    else
        TPersistent::AssignTo(dest);
}

void Tgw_PointAttr::ApplyBorderPen(TPen &pen) const
{
    pen.Color = m_borderColor;
    pen.Width = m_borderWidth;
    pen.Style = psSolid;
    pen.Mode = pmCopy;
}

void Tgw_PointAttr::ApplyToBrush(TBrush &brush) const
{
    brush = m_brush;
}

void Tgw_PointAttr::Changed()
{
    if (m_onChange)
        m_onChange(this);
}
