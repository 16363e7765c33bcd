// Zooming and panning with the mouse: the gesture's state machine, the wheel,
// the rubber band and the range memory that undoes them.
#include "Tgw_XYPlot.h"

#include "DragRect.h"
#include "Guarded.h"
#include "Tgw_MemBitmap.h"
#include "WheelZoom.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace {
// A zoom band appears once the mouse is more than this far from the anchor.
constexpr int DragThreshold = 3;

bool Horizontal(Tgw_zpDirections dirs) { return dirs == zpdHorizontal || dirs == zpdBoth; }
bool Vertical(Tgw_zpDirections dirs) { return dirs == zpdVertical || dirs == zpdBoth; }

// What the plot and the application hear of a mouse event: keys and buttons, and the pixel.
struct TEventAt {
    TShiftState shift;
    int x, y;
};

TEventAt At(const QMouseEvent &event, bool doubleClick = false)
{
    const QPoint p = event.position().toPoint();
    return {MakeShiftState(event.modifiers(), event.buttons(), doubleClick), p.x(), p.y()};
}
} // namespace

// --- toolkit events: the plot acts first, then the application hears of it ----------
// The application's handlers run inside these (OnAxisZoom too, from the release):
// a failure ends here and is reported.

void Tgw_XYPlot::mousePressEvent(QMouseEvent *event)
{
    const TEventAt e = At(*event);
    Guarded([&] {
        MouseDown(event->button(), e.shift, e.x, e.y);
        if (OnMouseDown)
            OnMouseDown(this, event->button(), e.shift, e.x, e.y);
    });
}

void Tgw_XYPlot::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double-click bit makes the state match no gesture's keys.
    const TEventAt e = At(*event, true);
    Guarded([&] {
        MouseDown(event->button(), e.shift, e.x, e.y);
        if (OnMouseDown)
            OnMouseDown(this, event->button(), e.shift, e.x, e.y);
    });
}

void Tgw_XYPlot::mouseMoveEvent(QMouseEvent *event)
{
    const TEventAt e = At(*event);
    Guarded([&] {
        MouseMove(e.shift, e.x, e.y);
        if (OnMouseMove)
            OnMouseMove(this, e.shift, e.x, e.y);
    });
}

void Tgw_XYPlot::mouseReleaseEvent(QMouseEvent *event)
{
    const TEventAt e = At(*event);
    Guarded([&] {
        MouseUp(event->button(), e.shift, e.x, e.y);
        if (OnMouseUp)
            OnMouseUp(this, event->button(), e.shift, e.x, e.y);
    });
}

void Tgw_XYPlot::wheelEvent(QWheelEvent *event)
{
    const QPoint p = event->position().toPoint();
    const int delta = event->angleDelta().y();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Plain: the horizontal axes; Ctrl: the vertical ones. Other keys, a
    // tilted wheel and a wheel during a drag are passed on.
    const Tgw_zpDirections dirs = mods == Qt::NoModifier && Horizontal(m_zoom)     ? zpdHorizontal
                                  : mods == Qt::ControlModifier && Vertical(m_zoom) ? zpdVertical
                                                                                   : zpdNone;
    const TRect &f = m_fieldRect;
    const bool inField = f.Left <= p.x() && p.x() < f.Right && f.Top <= p.y() && p.y() < f.Bottom;
    if (!m_wheelZoom || dirs == zpdNone || delta == 0 || m_mouseState != msIdle || !inField) {
        event->ignore();
        return;
    }
    event->accept();
    Guarded([&] { ZoomAbout(p.x(), p.y(), dirs, WheelSpanFactor(delta)); });
}

// --- the gesture ------------------------------------------------------------------------

void Tgw_XYPlot::MouseDown(Qt::MouseButton, TShiftState shift, int x, int y)
{
    if (m_mouseState != msIdle)
        return;
    // Exact equality: any further key, button or a double click starts nothing.
    if (shift == m_zoomKeys && m_zoom != zpdNone) {
        m_dragRect.Left = x;
        m_dragRect.Top = y;
        if (m_zoom == zpdHorizontal)
            m_dragRect.Top = m_fieldRect.Top;
        if (m_zoom == zpdVertical)
            m_dragRect.Left = m_fieldRect.Left;
        m_mouseState = msZoomPressed;
    } else if (shift == m_panKeys && m_pan != zpdNone) {
        m_dragRect.Left = x;
        m_dragRect.Top = y;
        m_mouseState = msPanPressed;
        m_appCursor.Set(m_panCursor);
    }
}

void Tgw_XYPlot::MouseMove(TShiftState, int x, int y)
{
    TRect &r = m_dragRect;
    // In the one-direction modes the band spans the whole field the other way.
    const auto moveCorner = [&] {
        r.Right = x;
        r.Bottom = y;
        if (m_zoom == zpdHorizontal)
            r.Bottom = m_fieldRect.Bottom;
        if (m_zoom == zpdVertical)
            r.Right = m_fieldRect.Right;
    };
    const auto stepPan = [&] {
        r.Right = r.Left;
        r.Bottom = r.Top;
        r.Left = x;
        r.Top = y;
    };
    switch (m_mouseState) {
    case msZoomPressed:
        if (std::abs(r.Left - x) > DragThreshold || std::abs(r.Top - y) > DragThreshold) {
            m_mouseState = msZooming;
            m_appCursor.Set(cursors::crCross);
            moveCorner();
            DrawRubberBand(r);
        }
        break;
    case msZooming:
        DrawRubberBand(r); // erases the band where it was
        moveCorner();
        DrawRubberBand(r);
        break;
    case msPanPressed:
        if (x != r.Left || y != r.Top) {
            stepPan();
            m_mouseState = msPanning;
            PanBy(r, m_pan);
        }
        break;
    case msPanning:
        stepPan();
        PanBy(r, m_pan);
        break;
    default:
        break;
    }
}

void Tgw_XYPlot::MouseUp(Qt::MouseButton, TShiftState, int, int)
{
    const std::uint8_t state = m_mouseState;
    if (state == msIdle)
        return;
    // Back to idle also when a zoom handler throws: no gesture and no cursor
    // override may outlive the button.
    struct BackToIdle {
        Tgw_XYPlot &plot;
        ~BackToIdle()
        {
            plot.m_mouseState = msIdle;
            plot.m_appCursor.Set(cursors::crDefault);
        }
    } idle{*this};
    if (state == msZoomPressed) {
        RestoreAxisRanges();
    } else if (state == msZooming) {
        DrawRubberBand(m_dragRect);
        ApplyZoom(NormalizeDragRect(m_dragRect), m_zoom);
    }
}

// --- zoom and pan ---------------------------------------------------------------------------

void Tgw_XYPlot::ApplyZoom(const TRect &rect, Tgw_zpDirections dirs)
{
    if (dirs == zpdNone || !ZoomBandLargeEnough(rect))
        return;
    SaveAxisRanges();
    if (Horizontal(dirs)) {
        ZoomAxis(BottomAxis(), rect.Left, rect.Right);
        ZoomAxis(TopAxis(), rect.Left, rect.Right);
    }
    if (Vertical(dirs)) {
        ZoomAxis(LeftAxis(), rect.Bottom, rect.Top);
        ZoomAxis(RightAxis(), rect.Bottom, rect.Top);
    }
    Invalidate();
}

void Tgw_XYPlot::ZoomAxis(Tgw_Axis *axis, int p1, int p2)
{
    // Each axis converts with its own scale: the same band, each axis's own values.
    const TValueRange range = PixelBandRange(*axis, p1, p2);
    // Past the largest double a band has no range to show: the axis stays.
    if (!std::isfinite(range.Min) || !std::isfinite(range.Max))
        return;
    OfferZoom(axis, range.Min, range.Max);
}

void Tgw_XYPlot::ZoomAbout(int x, int y, Tgw_zpDirections dirs, double factor)
{
    if (dirs == zpdNone)
        return;
    // One undo for wheel, band and pan alike: a Shift-click goes back to
    // the ranges before the first of them.
    SaveAxisRanges();
    if (Horizontal(dirs)) {
        ZoomAxisAbout(BottomAxis(), x, factor);
        ZoomAxisAbout(TopAxis(), x, factor);
    }
    if (Vertical(dirs)) {
        ZoomAxisAbout(LeftAxis(), y, factor);
        ZoomAxisAbout(RightAxis(), y, factor);
    }
    Invalidate();
}

void Tgw_XYPlot::ZoomAxisAbout(Tgw_Axis *axis, int p, double factor)
{
    // Beyond the largest double, or closer than two doubles apart: the axis stays.
    const auto range = ZoomedAbout(axis->Min(), axis->Max(), axis->PixelToValue(p), factor);
    if (range)
        OfferZoom(axis, range->Min, range->Max);
}

void Tgw_XYPlot::OfferZoom(Tgw_Axis *axis, double min, double max)
{
    bool canZoom = true;
    if (OnAxisZoom)
        OnAxisZoom(axis, min, max, canZoom);
    if (canZoom)
        axis->SetMinMax(min, max);
}

void Tgw_XYPlot::PanBy(const TRect &rect, Tgw_zpDirections dirs)
{
    SaveAxisRanges();
    // Previous minus current position: the data follows the pointer. The
    // layout stays, so the field does not jump while the labels change.
    if (Horizontal(dirs) && rect.Right - rect.Left != 0) {
        BottomAxis()->ScrollByPixels(rect.Right - rect.Left);
        TopAxis()->ScrollByPixels(rect.Right - rect.Left);
        InvalidateParts(false, true, true);
    }
    if (Vertical(dirs) && rect.Bottom - rect.Top != 0) {
        LeftAxis()->ScrollByPixels(rect.Bottom - rect.Top);
        RightAxis()->ScrollByPixels(rect.Bottom - rect.Top);
        InvalidateParts(false, true, true);
    }
}

bool Tgw_XYPlot::AllRangesSaved() const
{
    for (const auto &axis : m_axes)
        if (!axis->RangeSaved())
            return false;
    return true;
}

void Tgw_XYPlot::SaveAxisRanges()
{
    if (AllRangesSaved())
        return;
    LeftAxis()->SaveRange();
    BottomAxis()->SaveRange();
    RightAxis()->SaveRange();
    TopAxis()->SaveRange();
}

void Tgw_XYPlot::RestoreAxisRanges()
{
    if (!AllRangesSaved())
        return;
    LeftAxis()->RestoreRange();
    BottomAxis()->RestoreRange();
    RightAxis()->RestoreRange();
    TopAxis()->RestoreRange();
    Invalidate();
}

// --- rubber band ----------------------------------------------------------------------------

void Tgw_XYPlot::DrawRubberBand(const TRect &rect)
{
    const qsizetype i = m_rubberBands.indexOf(rect);
    if (i >= 0)
        m_rubberBands.removeAt(i);
    else
        m_rubberBands.append(rect);
    // With the picture current, only the band's pixels are painted again: a
    // buffered paint copies them from the bitmap, so no curve is drawn.
    const bool buffered = m_bufferedDisplay && m_bitmap && m_bitmap->Valid() && m_bitmap->Width() == width()
                          && m_bitmap->Height() == height();
    if (m_layoutValid && (!buffered || (m_frameValid && m_fieldValid))) {
        m_paintPending = true;
        update(RubberBandRegion(rect));
    } else {
        RequestPaint();
    }
}

void Tgw_XYPlot::ShowRubberBands()
{
    if (m_rubberBands.isEmpty())
        return;
    QPainter *p = m_windowCanvas.Painter();
    if (!p)
        return;
    // Black not-xor inverts the dots; the white gaps would leave pixels as they are.
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p->setPen(QPen(Qt::black, 0));
    p->setBrush(Qt::NoBrush);
    for (const TRect &band : std::as_const(m_rubberBands)) {
        const std::vector<QPoint> dots = RubberBandDots(band);
        p->drawPoints(dots.data(), int(dots.size()));
    }
    p->restore();
}
