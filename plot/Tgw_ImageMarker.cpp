/*
 * Draws a QImage into the plot field, either at its natural size anchored at (X, Y) or stretched
 * between two data points. Every property change goes through Changed so the plot redraws. Draw
 * converts the data position to pixels through the marker's axes and skips a picture that lies
 * wholly outside the field rectangle.
 */
#include "Tgw_ImageMarker.h"

#include "TCanvas.h"
#include "Tgw_Axis.h"
#include "Tgw_XYPlot.h"

#include <algorithm>
#include <utility>

Tgw_ImageMarker::Tgw_ImageMarker(QObject *parent) : Tgw_PlotMarker(parent) {}

// Images are not compared, so setting a picture always signals.
void Tgw_ImageMarker::SetPicture(const QImage &value)
{
    m_picture = value;
    Changed();
}

// Shared by the four coordinate setters; only a real change reaches Changed.
void Tgw_ImageMarker::SetDouble(double &field, double value)
{
    if (value == field)
        return;
    field = value;
    Changed();
}

void Tgw_ImageMarker::SetX(double value) { SetDouble(m_x, value); }
void Tgw_ImageMarker::SetY(double value) { SetDouble(m_y, value); }
void Tgw_ImageMarker::SetStretchX(double value) { SetDouble(m_stretchX, value); }
void Tgw_ImageMarker::SetStretchY(double value) { SetDouble(m_stretchY, value); }

void Tgw_ImageMarker::SetStretch(bool value)
{
    if (value == m_stretch)
        return;
    m_stretch = value;
    Changed();
}

TRect Tgw_ImageMarker::PixelRect() const
{
    if (!Plot())
        return {};
    const Tgw_Axis *h = HorzAxis();
    const Tgw_Axis *v = VertAxis();
    if (!m_stretch) {
        const int left = h->ValueToPixel(m_x);
        const int top = v->ValueToPixel(m_y);
        return {left, top, left + m_picture.width(), top + m_picture.height()};
    }
    // Stretched corners may come in any order: pixels (300, 40) and (100, 200) become Left 100,
    // Top 40, Right 300, Bottom 200 after the swaps.
    TRect r{h->ValueToPixel(m_x), v->ValueToPixel(m_y), h->ValueToPixel(m_stretchX), v->ValueToPixel(m_stretchY)};
    if (r.Bottom < r.Top)
        std::swap(r.Top, r.Bottom);
    if (r.Right < r.Left)
        std::swap(r.Left, r.Right);
    return r;
}

void Tgw_ImageMarker::Draw()
{
    Tgw_XYPlot *plot = Plot();
    if (!plot || !plot->DrawCanvas() || m_picture.isNull())
        return;
    const TRect r = PixelRect();
    const TRect &f = plot->FieldRect();
    // Strict overlap test: a rectangle that only touches a field edge counts as outside.
    const bool meets = std::max(r.Left, f.Left) < std::min(r.Right, f.Right)
                       && std::max(r.Top, f.Top) < std::min(r.Bottom, f.Bottom);
    if (!meets)
        return;
    TCanvas &c = *plot->DrawCanvas();
    if (m_stretch)
        c.StretchDraw(r, m_picture);
    else
        c.Draw(r.Left, r.Top, m_picture);
}
