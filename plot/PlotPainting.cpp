// The paint orders and layers of Tgw_XYPlot.
#include "Tgw_XYPlot.h"

#include "SeriesRaster.h"
#include "Tgw_DataSeries.h"
#include "Tgw_LineAttr.h"
#include "Tgw_MemBitmap.h"
#include "Tgw_PlotMarker.h"

namespace {
// Puts DrawCanvas (and the drawing size) back however drawing ends.
class DrawCanvasRestorer {
public:
    explicit DrawCanvasRestorer(std::function<void()> restore) : m_restore(std::move(restore)) {}
    ~DrawCanvasRestorer() { m_restore(); }
    DrawCanvasRestorer(const DrawCanvasRestorer &) = delete;
    DrawCanvasRestorer &operator=(const DrawCanvasRestorer &) = delete;

private:
    std::function<void()> m_restore;
};
} // namespace

// Buffered display keeps the frame and field layers in the bitmap between paints and redraws only
// those whose flags are cleared. The draw-end handler and the border are redrawn every time over
// the kept layers, before the image is copied. The X cursor and rubber bands go on the window
// afterwards in both paths, so they never enter the bitmap.
void Tgw_XYPlot::Paint()
{
    m_drawWidth = width();
    m_drawHeight = height();
    if (m_bufferedDisplay && m_bitmap && m_bitmap->Valid()) {
        if (m_bitmap->Width() != m_drawWidth || m_bitmap->Height() != m_drawHeight) {
            m_bitmap->SetSize(m_drawWidth, m_drawHeight);
            // When the bitmap cannot take the new size, this paint draws everything unbuffered
            // instead.
            if (!m_bitmap->Valid()) {
                DrawAll();
                return;
            }
            m_layoutValid = m_frameValid = m_fieldValid = false;
        }
        {
            m_drawCanvas = &m_bitmap->Canvas();
            // The restore runs when the block closes, before the copy, which addresses the window
            // canvas directly.
            DrawCanvasRestorer restore([this] { m_drawCanvas = &m_windowCanvas; });
            if (!m_layoutValid)
                LayoutWithFont();
            if (!m_frameValid) {
                DrawFrame();
                m_frameValid = true;
            }
            if (!m_fieldValid) {
                DrawField();
                m_fieldValid = true;
            }
            // The border is drawn again after the handler so it stays on top of anything the
            // handler paints.
            DoDrawEnd();
            DrawBorder();
        }
        m_windowCanvas.CopyImage(0, 0, m_bitmap->Image());
    } else {
        DrawAll();
    }
    ShowXCursor();
    ShowRubberBands();
}

// Renders the whole plot unbuffered onto another canvas at the given size. A missing canvas or a
// side under 10 pixels draws nothing, and the bitmap's cached layers are not touched.
void Tgw_XYPlot::DrawTo(TCanvas *canvas, int width, int height)
{
    if (!canvas || width < 10 || height < 10)
        return;
    m_drawCanvas = canvas;
    m_drawWidth = width;
    m_drawHeight = height;
    // The layout was computed for the widget size, so it is redone for this size. The restorer
    // invalidates it again so the next Paint lays out for the widget.
    m_layoutValid = false;
    DrawCanvasRestorer restore([this] {
        m_layoutValid = false;
        m_drawWidth = this->width();
        m_drawHeight = this->height();
        m_drawCanvas = &m_windowCanvas;
    });
    DrawAll();
}

// The plot font is set on the canvas first so that the digit width and font height passed to
// ComputeLayout are measured in that font.
void Tgw_XYPlot::LayoutWithFont()
{
    m_drawCanvas->Font().Font = font();
    ComputeLayout(m_drawCanvas->TextWidth(QStringLiteral("0")), m_drawCanvas->FontPixelHeight());
}

void Tgw_XYPlot::DrawAll()
{
    if (!m_layoutValid)
        LayoutWithFont();
    DrawFrame();
    DrawField();
    DoDrawEnd();
    DrawBorder();
}

void Tgw_XYPlot::DoDrawEnd()
{
    if (OnDrawEnd)
        OnDrawEnd(this);
}

void Tgw_XYPlot::DoFieldDraw()
{
    if (OnFieldDraw)
        OnFieldDraw(this);
}

// Bold copy of the plot font with Orientation 900, used by DrawCaptions for the left and right
// captions.
void Tgw_XYPlot::MakeVerticalFont()
{
    m_verticalFont.Font = font();
    m_verticalFont.Font.setBold(true);
    m_verticalFont.Orientation = 900;
}

// --- frame layer ----------------------------------------------------------------------

void Tgw_XYPlot::DrawFrame()
{
    DrawBackground();
    DrawAxes();
    DrawBorder();
}

void Tgw_XYPlot::DrawBackground()
{
    TCanvas &c = *m_drawCanvas;
    const TRect &f = m_fieldRect;
    const int w = m_drawWidth, h = m_drawHeight;
    c.Brush() = TBrush{m_color, bsSolid};
    // The row y = bottom under the field belongs to the bottom axis line.
    c.FillRect({0, 0, w, f.Top});
    // With field {40, 10, 300, 200}, rows 0–9 and from 201 on are filled across the width, and
    // columns 0–39 and from 300 on are filled over rows 10–200.
    c.FillRect({0, f.Bottom + 1, w, h});
    c.FillRect({0, f.Top, f.Left, f.Bottom + 1});
    c.FillRect({f.Right, f.Top, w, f.Bottom + 1});
}

void Tgw_XYPlot::DrawAxes()
{
    TCanvas &c = *m_drawCanvas;
    c.Brush().Style = bsClear;
    // Each line runs on by the width of its visible neighbour, closing the corners.
    const auto ext = [](const Tgw_Axis *axis) {
        return axis->LineAttr()->Visible() ? int(axis->LineAttr()->Width()) : 0;
    };
    // Each line takes the width of one visible neighbour: top from right, right from bottom,
    // bottom from left and left from top, chaining round all four corners.
    TopAxis()->DrawLine(&c, 0, ext(RightAxis()));
    RightAxis()->DrawLine(&c, ext(BottomAxis()), 0);
    BottomAxis()->DrawLine(&c, ext(LeftAxis()), 0);
    LeftAxis()->DrawLine(&c, 0, ext(TopAxis()));

    c.Pen() = TPen{m_fontColor, psSolid, 1, pmCopy};
    c.Font() = TFont{font(), m_fontColor, 0};
    TopAxis()->DrawTicks(&c);
    RightAxis()->DrawTicks(&c);
    LeftAxis()->DrawTicks(&c);
    BottomAxis()->DrawTicks(&c);
    DrawCaptions();
}

void Tgw_XYPlot::DrawCaptions()
{
    TCanvas &c = *m_drawCanvas;
    const TRect &f = m_fieldRect;
    if (BottomAxis()->HasCaption()) {
        c.Font().SetBold(true);
        const QString &text = BottomAxis()->Caption();
        const int w = c.TextWidth(text);
        // Centred on the field: with Left 40, Right 300 and text width 60, x = (340 − 60) / 2 =
        // 140, so the text spans 140–200 around the middle 170.
        c.TextOut((f.Right + f.Left - w) / 2, m_drawHeight - BottomAxis()->Margin(), text);
    }
    if (TopAxis()->HasCaption()) {
        // Bold only when the bottom caption was drawn just before.
        const QString &text = TopAxis()->Caption();
        const int w = c.TextWidth(text);
        const int h = c.TextHeight(QStringLiteral("8"));
        c.TextOut((f.Right + f.Left - w) / 2, TopAxis()->Margin() - 1 - h, text);
    }
    if (!LeftAxis()->HasCaption() && !RightAxis()->HasCaption())
        return;
    c.Font() = m_verticalFont;
    // MakeVerticalFont gives the vertical font no colour, so the font colour is applied to the
    // copy here.
    c.Font().Color = m_fontColor;
    if (LeftAxis()->HasCaption()) {
        const QString &text = LeftAxis()->Caption();
        const int w = c.TextWidth(text);
        const int h = c.TextHeight(QStringLiteral("8"));
        // The start point lies half the text width below the field's vertical middle: with Top 10,
        // Bottom 200 and width 80, y = 290 / 2 = 145, which is 40 below the middle 105.
        c.TextOut(LeftAxis()->Margin() - 1 - h, (f.Bottom + f.Top + w) / 2, text);
    }
    if (RightAxis()->HasCaption()) {
        const QString &text = RightAxis()->Caption();
        const int w = c.TextWidth(text);
        c.TextOut(m_drawWidth - RightAxis()->Margin(), (f.Bottom + f.Top + w) / 2, text);
    }
}

// --- field layer ------------------------------------------------------------------------

void Tgw_XYPlot::DrawField()
{
    // Clipping is narrowed to the field and restored at the end, so the border drawn later is not
    // clipped.
    TCanvas &c = *m_drawCanvas;
    const bool hadClip = c.HasClip();
    const TRect savedClip = c.ClipRect();
    c.IntersectClipRect(m_fieldRect);

    // The brush is set even for clNone, so the field-draw handler starts with it. The handler
    // draws before the grid, markers and series, so they cover its output.
    c.Brush() = TBrush{m_fieldColor, bsSolid};
    if (m_fieldColor != colors::clNone)
        c.FillRect(m_fieldRect);
    DoFieldDraw();

    c.Brush().Style = bsClear;
    DrawGrid(LeftAxis());
    DrawGrid(BottomAxis());
    DrawGrid(RightAxis());
    DrawGrid(TopAxis());

    // Copies: a Draw may detach its own item and so change the list.
    for (Tgw_PlotMarker *m : QList(m_markersBefore))
        if (m->Visible())
            m->Draw();
    {
        // The series share their column runs within this drawing only.
        struct Forget {
            // This runs at scope exit, also when a Draw throws; resetting the cache also releases
            // its hold on the shared X array.
            ~Forget() { SeriesRaster::ForgetSharedColumnRuns(); }
        } forget;
        for (Tgw_DataSeries *s : QList(m_series))
            if (s->Active())
                s->Draw();
    }
    for (Tgw_PlotMarker *m : QList(m_markersAfter))
        if (m->Visible())
            m->Draw();

    if (hadClip)
        c.SetClipRect(savedClip);
    else
        c.ClearClip();
}

// A vertical axis gives horizontal lines across the field at its tick rows, and a horizontal axis
// gives vertical lines at its tick columns. Nothing is drawn without shown ticks or with the grid
// hidden.
void Tgw_XYPlot::DrawGrid(Tgw_Axis *axis)
{
    const int n = axis->TicksShown();
    if (n <= 0 || !axis->GridAttr()->Visible())
        return;
    TCanvas &c = *m_drawCanvas;
    axis->GridAttr()->ApplyToPen(c.Pen());
    const TRect &f = m_fieldRect;
    const auto &pixels = axis->TickPixels();
    // Ticks on the outermost rows or columns of the field would cover the frame.
    for (int i = 0; i < n; ++i) {
        const int p = pixels[i];
        if (axis->Vertical()) {
            // With Top 10 and Bottom 200, only rows 11 to 198 get a line.
            if (f.Top < p && p < f.Bottom - 1)
                c.Line(f.Left, p, f.Right, p);
        } else if (f.Left < p && p < f.Right - 1) {
            c.Line(p, f.Top, p, f.Bottom);
        }
    }
}

// --- border -----------------------------------------------------------------------------

void Tgw_XYPlot::DrawBorder()
{
    // The styles draw on the outermost two pixel rows and columns; bs_None paints them in the
    // background colour.
    TCanvas &c = *m_drawCanvas;
    const int w = m_drawWidth, h = m_drawHeight;
    c.Brush().Style = bsClear;
    const auto pen = [&c](TColor color) { c.Pen() = TPen{color, psSolid, 1, pmCopy}; };
    switch (m_borderStyle) {
    case bs_None:
        pen(m_color);
        c.Rectangle(0, 0, w, h);
        c.Rectangle(1, 1, w - 1, h - 1);
        break;
    case bs_Raised:
    case bs_Lowered: {
        const bool raised = m_borderStyle == bs_Raised;
        TRect outer{0, 0, w, h};
        // Raised and lowered swap the two button colours given to Frame3D, and the ring inside
        // takes the background colour.
        c.Frame3D(outer, raised ? colors::clBtnHighlight : colors::clBtnShadow,
                  raised ? colors::clBtnShadow : colors::clBtnHighlight, 1);
        pen(m_color);
        c.Rectangle(1, 1, w - 1, h - 1);
        break;
    }
    case bs_Gutter:
        pen(colors::clBtnHighlight);
        c.Rectangle(1, 1, w, h);
        pen(colors::clBtnShadow);
        c.Rectangle(0, 0, w - 1, h - 1);
        break;
    case bs_BlackRect:
        pen(colors::clBlack);
        c.Rectangle(0, 0, w, h);
        pen(m_color);
        c.Rectangle(1, 1, w - 1, h - 1);
        break;
    case bs_BoldRect:
        pen(colors::clBlack);
        c.Rectangle(0, 0, w, h);
        c.Rectangle(1, 1, w - 1, h - 1);
        break;
    case bs_FocusRect:
        c.Brush() = TBrush{colors::clWhite, bsSolid};
        c.Pen() = TPen{colors::clBlack, psDot, 1, pmCopy};
        // The two dotted loops are offset by one pixel, together covering rows 0, 1, h−2 and h−1
        // and columns 0, 1, w−2 and w−1.
        c.Polyline({{0, 0}, {w - 2, 0}, {w - 2, h - 1}, {1, h - 1}, {1, 0}});
        c.Polyline({{1, 1}, {w - 1, 1}, {w - 1, h - 2}, {0, h - 2}, {0, 0}});
        break;
    }
}
