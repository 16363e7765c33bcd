/*
 * A widget that owns its four axes and keeps lists of series and markers that it does not own.
 * Repainting is tracked by three validity flags, for layout, frame and field. A change clears the
 * flags it affects and asks Qt for a paint. paintEvent binds the window canvas only while Paint
 * runs, so direct window drawing (border, cursor line) happens within a paint, and outside one a
 * paint is requested instead. A change to an active series re-ranges the auto-ranging axes on its
 * sides from every active series there. Series and markers leave the lists when destroyed and are
 * told when the plot ends.
 */
#include "Tgw_XYPlot.h"

#include "Guarded.h"
#include "Tgw_DataSeries.h"
#include "Tgw_LineAttr.h"
#include "Tgw_MemBitmap.h"
#include "Tgw_PlotMarker.h"

#include <QPaintEvent>
#include <QResizeEvent>

namespace {
// Creation flags of the four axes (scale flag bits).
constexpr std::uint32_t LeftFlags = 1;     // vertical
constexpr std::uint32_t RightFlags = 57;   // vertical, no marks, no labels, far side
constexpr std::uint32_t BottomFlags = 0;
constexpr std::uint32_t TopFlags = 56;     // no marks, no labels, far side
} // namespace

Tgw_XYPlot::Tgw_XYPlot(QWidget *parent) : QWidget(parent)
{
    // The plot paints every pixel itself; no background erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true); // the application follows the mouse without a button

    // Only the left and bottom axes start with a visible grid.
    m_axes[0] = std::make_unique<Tgw_Axis>(LeftFlags);
    m_axes[0]->GridAttr()->SetVisible(true);
    m_axes[1] = std::make_unique<Tgw_Axis>(RightFlags);
    m_axes[2] = std::make_unique<Tgw_Axis>(BottomFlags);
    m_axes[2]->GridAttr()->SetVisible(true);
    m_axes[3] = std::make_unique<Tgw_Axis>(TopFlags);
    for (auto &axis : m_axes)
        axis->SetOwnerPlot(this);

    resize(m_drawWidth, m_drawHeight);
    MakeVerticalFont();
}

Tgw_XYPlot::~Tgw_XYPlot()
{
    // Members learn of the plot's end here, so that none calls back into a
    // half-destroyed plot (e.g. children deleted by QWidget afterwards).
    for (Tgw_PlotMarker *m : m_markersBefore + m_markersAfter)
        m->PlotDestroyed();
    for (Tgw_DataSeries *s : m_series)
        s->PlotDestroyed();
    m_markersBefore.clear();
    m_markersAfter.clear();
    m_series.clear();
    m_bitmap.reset();
    m_axes[3].reset();
    m_axes[2].reset();
    m_axes[0].reset();
    m_axes[1].reset();
}

void Tgw_XYPlot::AssignAxis(Tgw_Axis *own, const Tgw_Axis *source)
{
    // A null source or an axis assigned to itself is ignored.
    if (source && source != own)
        own->Assign(source);
}

// --- repaint requests ---------------------------------------------------------

void Tgw_XYPlot::Invalidate()
{
    InvalidateParts(true, true, true);
}

// Each part is invalidated on its own, but a paint is requested in every case.
void Tgw_XYPlot::InvalidateParts(bool layout, bool frame, bool field)
{
    if (layout)
        m_layoutValid = false;
    if (frame)
        m_frameValid = false;
    if (field)
        m_fieldValid = false;
    RequestPaint();
}

void Tgw_XYPlot::RedrawField()
{
    InvalidateParts(false, false, true);
}

// No paint is requested here; each caller requests one itself afterwards.
void Tgw_XYPlot::DiscardBuffers()
{
    m_frameValid = false;
    m_fieldValid = false;
}

// --- registries -----------------------------------------------------------------

void Tgw_XYPlot::AddSeries(Tgw_DataSeries *series)
{
    if (!series)
        return;
    if (!m_series.contains(series)) {
        m_series.append(series);
        // Compares the pointer only: the object is gone by then.
        connect(series, &QObject::destroyed, this, [this, series] { m_series.removeAll(series); });
    }
    // An inactive series does not count toward axis ranges, so adding one changes nothing visible.
    if (series->Active())
        SeriesChanged(series);
}

void Tgw_XYPlot::RemoveSeries(Tgw_DataSeries *series)
{
    // The destroyed connection exists only for listed series, so it is dropped only when the
    // series was in the list.
    if (m_series.removeAll(series) > 0)
        disconnect(series, &QObject::destroyed, this, nullptr);
    if (series && series->Active())
        SeriesChanged(series);
}

void Tgw_XYPlot::SeriesChanged(Tgw_DataSeries *series)
{
    if (!series)
        return;
    Tgw_Axis *horz = series->XAxis() == dsxBottom ? BottomAxis() : TopAxis();
    Tgw_Axis *vert = series->YAxis() == dsyLeft ? LeftAxis() : RightAxis();
    // Both axes are ranged before the test; combining the two calls with || would skip the
    // vertical axis whenever the horizontal one changed.
    const bool h = AutoRangeAxis(horz);
    const bool v = AutoRangeAxis(vert);
    // A re-ranged axis can change labels and so the layout, hence a full invalidate; otherwise
    // only the field is redrawn.
    if (h || v)
        Invalidate();
    else
        RedrawField();
}

void Tgw_XYPlot::AddMarker(Tgw_PlotMarker *marker, Tgw_WhenDrawMarker when)
{
    if (!marker)
        return;
    QList<Tgw_PlotMarker *> &list = when == dmBeforeSeries ? m_markersBefore : m_markersAfter;
    if (!list.contains(marker)) {
        // A marker may sit in both lists but gets a single destroyed connection, made when it
        // enters the first of them; the handler removes it from both.
        if (!m_markersBefore.contains(marker) && !m_markersAfter.contains(marker))
            connect(marker, &QObject::destroyed, this, [this, marker] {
                m_markersBefore.removeAll(marker);
                m_markersAfter.removeAll(marker);
            });
        list.append(marker);
    }
    if (marker->Visible())
        RedrawField();
}

void Tgw_XYPlot::RemoveMarker(Tgw_PlotMarker *marker, Tgw_WhenDrawMarker when)
{
    QList<Tgw_PlotMarker *> &list = when == dmBeforeSeries ? m_markersBefore : m_markersAfter;
    list.removeAll(marker);
    // The connection goes only when the marker has left both lists.
    if (marker && !m_markersBefore.contains(marker) && !m_markersAfter.contains(marker))
        disconnect(marker, &QObject::destroyed, this, nullptr);
    if (marker && marker->Visible())
        RedrawField();
}

bool Tgw_XYPlot::AutoRangeAxis(Tgw_Axis *axis)
{
    if (!axis || !(axis->AutoMin() || axis->AutoMax()))
        return false;
    const bool vertical = axis->Vertical();
    // side is 0 for the left or bottom axis and 1 for the other. A series counts when the int of
    // its YAxis (vertical) or XAxis equals it.
    const int side = vertical ? (axis == LeftAxis() ? 0 : 1) : (axis == BottomAxis() ? 0 : 1);

    // Every series is asked; only active ones on this side count.
    const auto extent = [&](bool lower, double &result) {
        bool found = false;
        for (Tgw_DataSeries *s : std::as_const(m_series)) {
            double v = 0;
            const bool ok = vertical ? (lower ? s->GetYMin(v) : s->GetYMax(v))
                                     : (lower ? s->GetXMin(v) : s->GetXMax(v));
            const int seriesSide = vertical ? int(s->YAxis()) : int(s->XAxis());
            if (!ok || seriesSide != side || !s->Active())
                continue;
            // The first value found seeds the result; later ones replace it only when lower (or
            // higher).
            if (!found || (lower ? v < result : v > result))
                result = v;
            found = true;
        }
        return found;
    };
    double foundMin = 0, foundMax = 0;
    const bool applyMin = extent(true, foundMin) && axis->AutoMin();
    const bool applyMax = extent(false, foundMax) && axis->AutoMax();
    if (!applyMin && !applyMax)
        return false;

    // An end that is not auto-ranged keeps the axis's current value.
    double lo = applyMin ? foundMin : axis->Min();
    double hi = applyMax ? foundMax : axis->Max();
    // Padding is 2.5% of the span, added only to auto ends. Data 0..100 with both ends auto gives
    // -2.5..102.5; with only Max auto, axis Min 0 and data max 40, it gives 0..41. Equal ends give
    // no pad, and SetMinMax widens them.
    const double pad = (hi - lo) * 0.025;
    if (applyMin)
        lo -= pad;
    if (applyMax)
        hi += pad;
    if (lo != axis->Min() || hi != axis->Max())
        axis->SetMinMax(lo, hi);
    // True even when the range came out the same, so the caller still does a full invalidate.
    return true;
}

// --- properties -------------------------------------------------------------------

void Tgw_XYPlot::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    Invalidate();
}

void Tgw_XYPlot::SetFontColor(TColor value)
{
    if (value == m_fontColor)
        return;
    m_fontColor = value;
    Invalidate();
}

void Tgw_XYPlot::SetFieldColor(TColor value)
{
    if (value == m_fieldColor)
        return;
    m_fieldColor = value;
    // The field color affects only the field, so frame and layout stay valid.
    RedrawField();
}

void Tgw_XYPlot::SetBorderStyle(Tgw_BorderStyle value)
{
    if (value == m_borderStyle)
        return;
    m_borderStyle = value;
    // Buffered pictures hold the old border, so they are dropped.
    if (m_bufferedDisplay)
        DiscardBuffers();
    // Outside a paint the window cannot be drawn on; the next paint shows it.
    if (m_drawCanvas->IsBound())
        DrawBorder();
    RequestPaint();
}

void Tgw_XYPlot::SetBufferedDisplay(bool value)
{
    if (value == m_bufferedDisplay)
        return;
    if (value)
        m_bitmap = std::make_unique<Tgw_MemBitmap>(width(), height());
    else
        m_bitmap.reset();
    // Buffering is on exactly when a bitmap exists, sized to the widget at that moment.
    m_bufferedDisplay = m_bitmap != nullptr;
    Invalidate();
}

void Tgw_XYPlot::SetXCursorOn(bool value)
{
    if (value == m_xCursorOn)
        return;
    m_xCursorOn = value;
    // The cursor line is drawn in pmNot mode, so drawing it again at the same pixel removes it.
    if (value)
        ShowXCursor();
    else
        DrawXCursorLine(); // erases the line
}

void Tgw_XYPlot::SetXCursorVal(double value)
{
    // The value is always stored, but the line is redrawn only when its pixel moves and the cursor
    // is on: the first draw erases the old line, the second draws the new one.
    const int pixel = BottomAxis()->ValueToPixel(value);
    m_xCursorVal = value;
    if (pixel != m_xCursorPixel && m_xCursorOn) {
        DrawXCursorLine();
        m_xCursorPixel = pixel;
        DrawXCursorLine();
    }
}

// --- cursor line ------------------------------------------------------------------

void Tgw_XYPlot::ShowXCursor()
{
    if (!m_xCursorOn)
        return;
    m_xCursorPixel = BottomAxis()->ValueToPixel(m_xCursorVal);
    DrawXCursorLine();
}

void Tgw_XYPlot::DrawXCursorLine()
{
    // The window is drawable only inside a paint; otherwise the line is an
    // overlay that the next paint draws on top of the picture.
    if (m_windowCanvas.IsBound())
        DrawXCursorLine(m_windowCanvas);
    else
        RequestPaint();
}

void Tgw_XYPlot::DrawXCursorLine(TCanvas &canvas) const
{
    const TRect &f = m_fieldRect;
    // The line appears only strictly inside the field, and runs from Top+1 to Bottom-1 so that it
    // stays off the field's edges.
    if (!(f.Left < m_xCursorPixel && m_xCursorPixel < f.Right))
        return;
    const TPen saved = canvas.Pen();
    canvas.Pen() = TPen{colors::clBlack, psSolid, 1, pmNot};
    canvas.Line(m_xCursorPixel, f.Top + 1, m_xCursorPixel, f.Bottom - 1);
    canvas.Pen() = saved;
}

// --- toolkit events -----------------------------------------------------------------

void Tgw_XYPlot::paintEvent(QPaintEvent *)
{
    // A handler that throws ends here, reported once the window painter has ended.
    Guarded([this] {
        // The canvas is unbound even when Paint throws, so later cursor and border calls outside a
        // paint find it unbound and request a paint instead.
        struct Unbind {
            TCanvas &canvas;
            ~Unbind() { canvas.Bind(nullptr); }
        } unbind{m_windowCanvas};
        m_windowCanvas.Bind(this);
        // Cleared before Paint, so a request made during Paint leaves a pending paint for
        // UpdateNow.
        m_paintPending = false;
        Paint();
    });
}

void Tgw_XYPlot::RequestPaint()
{
    m_paintPending = true;
    update();
}

void Tgw_XYPlot::UpdateNow()
{
    // Repaints synchronously only when a paint is pending and the widget can show it; otherwise
    // Qt's queued update paints later.
    if (m_paintPending && isVisible() && updatesEnabled())
        repaint();
}

void Tgw_XYPlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Qt repeats resize events without a change (e.g. when grabbing a hidden
    // widget); only a real change of size needs a new layout.
    if (event->size() == m_lastSize)
        return;
    m_lastSize = event->size();
    Invalidate();
}

void Tgw_XYPlot::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        // Like Invalidate, except that the vertical font is remade before the paint is requested.
        m_layoutValid = m_frameValid = m_fieldValid = false;
        MakeVerticalFont();
        RequestPaint();
        break;
    case QEvent::WindowTitleChange:
        Invalidate();
        break;
    case QEvent::PaletteChange:
        Guarded([this] { SystemColorsChanged(); }); // draws the bitmap: handlers run
        break;
    default:
        break;
    }
    // The base handler runs for every event type, after the plot's own handling.
    QWidget::changeEvent(event);
}

void Tgw_XYPlot::SystemColorsChanged()
{
    if (m_bufferedDisplay && m_bitmap) {
        // The bitmap follows the widget size and, when valid, is redrawn at once with the new
        // system colors; the paint then copies it.
        m_bitmap->SetSize(width(), height());
        if (m_bitmap->Valid())
            DrawTo(&m_bitmap->Canvas(), width(), height());
    }
    RequestPaint();
}
