/*
 * Draws a line across the full width or height of the plot field at one data position, converted
 * to pixels through the marker's horizontal or vertical axis. Setters call Changed, which asks for
 * a field redraw, only when the value differs.
 */
#include "Tgw_LineMarker.h"

#include "Tgw_Axis.h"
#include "Tgw_XYPlot.h"

Tgw_LineMarker::Tgw_LineMarker(QObject *parent) : Tgw_PlotMarker(parent) {}

void Tgw_LineMarker::SetPen(const TPen &value)
{
    if (value == m_pen)
        return;
    m_pen = value;
    Changed();
}

void Tgw_LineMarker::SetBrush(const TBrush &value)
{
    if (value == m_brush)
        return;
    m_brush = value;
    Changed();
}

void Tgw_LineMarker::SetPosition(double value)
{
    if (value == m_position)
        return;
    m_position = value;
    Changed();
}

void Tgw_LineMarker::SetOrientation(Tgw_LMOrientation value)
{
    if (value == m_orientation)
        return;
    m_orientation = value;
    Changed();
}

void Tgw_LineMarker::Draw()
{
    Tgw_XYPlot *plot = Plot();
    if (!plot || !plot->DrawCanvas())
        return;
    TCanvas &c = *plot->DrawCanvas();
    const TRect &f = plot->FieldRect();
    // The pen width widens the tolerance: with width 3 and field Right 500, a vertical line at
    // pixel 502 is still drawn but one at 503 is skipped.
    const int w = m_pen.Width;
    // A line more than its width outside the field is skipped; one just outside
    // is left to the field clip.
    if (m_orientation == loVertical) {
        const int x = HorzAxis()->ValueToPixel(m_position);
        if (x > f.Right + w - 1 || x < f.Left - w)
            return;
        // The canvas pen and brush are overwritten and not restored afterwards.
        c.Pen() = m_pen;
        c.Brush() = m_brush;
        c.Line(x, f.Top, x, f.Bottom);
    } else {
        const int y = VertAxis()->ValueToPixel(m_position);
        if (y > f.Bottom + w - 1 || y < f.Top - w + 1)
            return;
        c.Pen() = m_pen;
        c.Brush() = m_brush;
        c.Line(f.Left, y, f.Right, y);
    }
}
