/*
 * Draws an XY series as a polyline with optional point symbols, and keeps a summary of its points
 * (their extremes by blocks) that the line drawing uses. Changes to the point attributes come back
 * through AttrChanged, which refreshes the cached symbol routine before passing the change on to
 * the plot as an appearance change. CurrentSummary and PrepareDrawing share m_summary and
 * m_summaryReset. A changed ResetVersion, or a summary longer than the series, means points were
 * removed or replaced, so the summary is rebuilt or cleared; a shorter one is only extended. Draw
 * works on the axes picked by XAxis and YAxis and skips a series that lies wholly outside their
 * ranges.
 */
#include "Tgw_XYLine.h"

#include "TCanvas.h"
#include "Tgw_Axis.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYPlot.h"

#include <algorithm>

Tgw_XYLine::Tgw_XYLine(QObject *parent)
    : Tgw_XYDataSeries(parent), m_pointAttr(std::make_unique<Tgw_PointAttr>())
{
    // The callback captures this, so the destructor clears it before the attribute object is
    // destroyed along with the series.
    m_pointAttr->SetOnChange([this](Tgw_PointAttr *a) { AttrChanged(a); });
}

Tgw_XYLine::~Tgw_XYLine()
{
    m_pointAttr->SetOnChange(nullptr);
}

void Tgw_XYLine::SetLineAttr(const Tgw_LineAttr &value)
{
    if (!LineAttr()->IsSame(value))
        LineAttr()->Assign(&value);
}

void Tgw_XYLine::SetPointAttr(const Tgw_PointAttr &value)
{
    m_pointAttr->Assign(value);
}

void Tgw_XYLine::AttrChanged(TPersistent *sender)
{
    // The symbol routine is looked up once per change of kind rather than once per drawn point.
    if (sender == m_pointAttr.get())
        m_symbol = SymbolRoutineFor(m_pointAttr->Kind());
    Tgw_XYDataSeries::AttrChanged(sender);
}

Tgw_Axis *Tgw_XYLine::HorzAxis() const
{
    return XAxis() == dsxTop ? Plot()->TopAxis() : Plot()->BottomAxis();
}

Tgw_Axis *Tgw_XYLine::VertAxis() const
{
    return YAxis() == dsyRight ? Plot()->RightAxis() : Plot()->LeftAxis();
}

// The summary follows the points: appended points are added, anything else
// rebuilds it. It is of the values as stored, whatever factor they are shown with.
const TSeriesSummary *Tgw_XYLine::CurrentSummary()
{
    // Removed or replaced points bump ResetVersion, and appended ones only raise Count. Built at
    // version 3 with 100 points: after Clear (version 4) it is rebuilt; after 20 appends it gains
    // only those 20. The initial m_summaryReset of ~0 forces a build on first use.
    if (m_summaryReset != ResetVersion() || m_summary.Count() > Count()) {
        m_summary.Rebuild(XValues(), YValues().Values, Count());
        m_summaryReset = ResetVersion();
    } else if (m_summary.Count() < Count()) {
        m_summary.Append(XValues(), YValues().Values, Count());
    }
    return &m_summary;
}

int Tgw_XYLine::PrepareDrawing(int count, bool xRises)
{
    // Same test as CurrentSummary, but the summary is cleared rather than rebuilt, so that only up
    // to count points are built here.
    if (m_summaryReset != ResetVersion() || m_summary.Count() > Count()) {
        m_summary.Clear();
        m_summaryReset = ResetVersion();
    }
    // A negative count gives 0 and a count past the end gives Count(): asking for 5000 of 3000
    // points builds 3000. The result can exceed count when earlier calls already built further.
    const int upTo = std::clamp(count, 0, Count());
    if (m_summary.Count() < upTo)
        m_summary.Append(XValues(), YValues().Values, upTo, xRises);
    return m_summary.Count();
}

void Tgw_XYLine::Draw()
{
    Tgw_XYPlot *plot = Plot();
    const int count = Count();
    // A line needs at least two points; a single point can still be shown by its symbol.
    const bool lineWanted = count > 1 && LineAttr()->Visible();
    if (count <= 0 || !plot || !plot->DrawCanvas() || !(lineWanted || m_pointAttr->Visible()))
        return;
    TCanvas &canvas = *plot->DrawCanvas();
    // Kept for subclasses and handlers that draw during this call.
    m_canvas = &canvas;
    const Tgw_Axis &xs = *HorzAxis();
    const Tgw_Axis &ys = *VertAxis();

    // Nothing of a series that lies wholly beside the visible range.
    double lo = 0, hi = 0;
    // These getters cannot fail here because count is above 0. With data X of 0..5 and an axis of
    // 10..20, hi 5 < Min 10 returns early.
    GetXMin(lo);
    GetXMax(hi);
    if (lo > xs.Max() || hi < xs.Min())
        return;
    GetYMin(lo);
    GetYMax(hi);
    if (lo > ys.Max() || hi < ys.Min())
        return;

    // A psClear line style skips only the line; symbols are still drawn, after it, so they lie on
    // top.
    if (lineWanted && LineAttr()->Style() != psClear) {
        LineAttr()->ApplyToPen(canvas.Pen());
        // A clear brush keeps the line from filling anything.
        canvas.Brush().Style = bsClear;
        SeriesRaster::DrawLine(canvas, xs, ys, XValues(), YValues(), count, plot->FieldRect(), CurrentSummary(),
                               SharedXValues());
    }
    if (m_pointAttr->Visible())
        DrawSymbols(canvas, xs, ys);
}

void Tgw_XYLine::DrawSymbol(TCanvas &canvas, double xv, double yv, int x, int y)
{
    // A custom kind is drawn only by the handler; without one the point gets no symbol.
    if (m_pointAttr->Kind() == ptCustom) {
        if (OnDrawCustomPoint)
            OnDrawCustomPoint(this, xv, yv, x, y);
        return;
    }
    m_symbol(canvas, *m_pointAttr, x, y);
}

void Tgw_XYLine::DrawSymbols(TCanvas &canvas, const Tgw_Axis &xs, const Tgw_Axis &ys)
{
    // Checked once so the loop does no useless mapping.
    if (m_pointAttr->Kind() == ptCustom && !OnDrawCustomPoint)
        return;
    m_pointAttr->ApplyBorderPen(canvas.Pen());
    m_pointAttr->ApplyToBrush(canvas.Brush());
    const TRect &field = Plot()->FieldRect();
    const double *x = XValues();
    const TScaledValues y = YValues();
    for (int i = 0; i < Count(); ++i) {
        const double yv = y[i];
        const int px = xs.ValueToPixel(x[i]);
        const int py = ys.ValueToPixel(yv);
        // ValueToPixel clamps to ±16383 and maps NaN to -16383, so points far off or NaN fall
        // outside the field rectangle (right and bottom edges exclusive) and are skipped.
        if (px >= field.Left && px < field.Right && py >= field.Top && py < field.Bottom)
            DrawSymbol(canvas, x[i], yv, px, py);
    }
}

void Tgw_XYLine::DrawLegendMarker(TCanvas &canvas, const TRect &rect)
{
    if (!LineAttr()->Visible() && !m_pointAttr->Visible())
        return;
    m_canvas = &canvas;
    // Pen and brush are restored at the end so the legend drawing around the marker keeps its own.
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    const int midY = (rect.Top + rect.Bottom) / 2;
    if (LineAttr()->Visible()) {
        LineAttr()->ApplyToPen(canvas.Pen());
        canvas.Brush().Style = bsClear;
        canvas.Polyline({QPoint(rect.Left + 1, midY), QPoint(rect.Right, midY)});
    }
    if (m_pointAttr->Visible()) {
        m_pointAttr->ApplyBorderPen(canvas.Pen());
        m_pointAttr->ApplyToBrush(canvas.Brush());
        const int cx = (rect.Left + rect.Right) / 2;
        // The custom handler gets values 0, 0 here, since the legend shows no particular point.
        if (m_pointAttr->Kind() == ptCustom && OnDrawCustomPoint)
            OnDrawCustomPoint(this, 0, 0, cx, midY);
        else
            m_symbol(canvas, *m_pointAttr, cx, midY);
    }
    canvas.Pen() = pen;
    canvas.Brush() = brush;
}

// Qt paints only inside a paint event: the stale buffers are dropped and the
// next paint draws the new segment with the rest.
void Tgw_XYLine::QuickAddXY(double x, double y)
{
    // StorePoint neither notifies the plot nor re-ranges the axes, so the new point may lie
    // outside the visible range.
    StorePoint(x, y);
    Tgw_XYPlot *plot = Plot();
    if (!plot || !Active())
        return;
    if (plot->BufferedDisplay())
        plot->DiscardBuffers();
    plot->RedrawField();
}
