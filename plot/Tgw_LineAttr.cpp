/*
 * Holds the colour, style, width and visibility of a plot line and reports edits to an owner
 * through an optional callback. Each setter stores the value and then calls Changed. Assign copies
 * values silently, so an owner that copies attributes must repaint by itself. ApplyToPen moves the
 * drawing values onto a canvas pen.
 */
#include "Tgw_LineAttr.h"

void Tgw_CustomLineAttr::SetColor(TColor value)
{
    if (value != m_color)
        m_color = value;
    Changed();
}

void Tgw_CustomLineAttr::SetStyle(TPenStyle value)
{
    if (value != m_style)
        m_style = value;
    Changed();
}

void Tgw_CustomLineAttr::SetWidth(std::uint16_t value)
{
    if (value != m_width)
        m_width = value;
    Changed();
}

void Tgw_CustomLineAttr::SetVisible(bool value)
{
    if (value != m_visible)
        m_visible = value;
    Changed();
}

void Tgw_CustomLineAttr::Assign(const Tgw_CustomLineAttr &source)
{
    m_color = source.m_color;
    m_style = source.m_style;
    m_width = source.m_width;
    m_visible = source.m_visible;
}

// Any source that is not a line attribute falls back to TPersistent's handling.
void Tgw_CustomLineAttr::Assign(const TPersistent *source)
{
    if (const auto *attr = dynamic_cast<const Tgw_CustomLineAttr *>(source))
        Assign(*attr);
    else
        TPersistent::Assign(source);
}

void Tgw_CustomLineAttr::AssignTo(TPersistent *dest) const
{
    if (auto *attr = dynamic_cast<Tgw_CustomLineAttr *>(dest))
        attr->Assign(*this);
    else
        TPersistent::AssignTo(dest);
}

// Compares only the four drawing values; the callback plays no part.
bool Tgw_CustomLineAttr::IsSame(const Tgw_CustomLineAttr &other) const
{
    return m_color == other.m_color && m_style == other.m_style && m_width == other.m_width
        && m_visible == other.m_visible;
}

void Tgw_CustomLineAttr::ApplyToPen(TPen &pen) const
{
    pen.Color = m_color;
    pen.Style = m_style;
    pen.Width = m_width;
    pen.Mode = pmCopy;
}

void Tgw_CustomLineAttr::Changed()
{
    if (m_onChange)
        m_onChange(this);
}
