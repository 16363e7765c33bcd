/*
 * Draws on a paint device through a QPainter that is begun lazily and ended by Flush, by Bind to
 * another device or by destruction; the clip region is kept in m_clip and given to each new
 * painter. One-pixel lines are stepped pixel by pixel with TThinLine, either written straight into
 * a QImage's pixels or merged into small rectangles through the painter, while wider pens go to
 * QPainter polylines. Opaque solid thin lines in copy mode on a writable image can be held back by
 * DeferLines as batches. WritePendingLines writes those batches in Flush and in Painter, before
 * anything else is drawn, so the order of calls is kept.
 */
#include "TCanvas.h"

#include "ColumnLayer.h"
#include "ThinLine.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLine>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Dash patterns of the toolkit's cosmetic pens, in pixels (scaled by Qt for wider pens).
QList<qreal> DashPattern(TPenStyle style)
{
    // Run lengths alternate on and off, starting on; each period (24, 6, 24 and 24 pixels) fits
    // the 32 entries of TDashMask.
    switch (style) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

bool IsStyled(TPenStyle style)
{
    return style == psDash || style == psDot || style == psDashDot || style == psDashDotDot;
}

// Every mode other than pmNot and pmNotXor, pmCopy included, blends normally.
QPainter::CompositionMode ModeOf(TPenMode mode)
{
    switch (mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// A width below 1 is drawn as 1.
QPen MakePen(TColor color, TPenStyle style, int width)
{
    if (style == psClear)
        return QPen(Qt::NoPen);
    const int w = std::max(1, width);
    QPen pen(ToQColor(color), w);
    // Thin pens leave out the end pixel like the toolkit's lines; wide ones get round ends.
    pen.setCapStyle(w == 1 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(w == 1 ? Qt::MiterJoin : Qt::RoundJoin);
    if (IsStyled(style))
        pen.setDashPattern(DashPattern(style));
    return pen;
}

} // namespace

TCanvas::TCanvas() = default;

TCanvas::TCanvas(QPaintDevice *device) : m_device(device) {}

TCanvas::~TCanvas()
{
    // Pending lines are written and the painter is ended while the device is still there.
    Flush();
}

void TCanvas::Bind(QPaintDevice *device)
{
    // A painter is tied to one device, so the old device is finished before switching.
    if (device == m_device)
        return;
    Flush();
    m_device = device;
}

void TCanvas::Flush()
{
    WritePendingLines();
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

QPainter *TCanvas::Painter()
{
    // Deferred lines go out first, so whatever the caller draws through the returned painter lands
    // above them.
    WritePendingLines();
    return BeginPainter();
}

// Does not write pending lines, so DeferLines and WritePendingLines can use it without recursing;
// null when there is no device or begin fails.
QPainter *TCanvas::BeginPainter()
{
    if (!m_device)
        return nullptr;
    if (!m_painter) {
        auto p = std::make_unique<QPainter>();
        if (!p->begin(m_device))
            return nullptr;
        p->setRenderHint(QPainter::Antialiasing, false);
        // A new painter has no clip, so the stored one is given to it again.
        if (m_clip)
            p->setClipRegion(*m_clip);
        m_painter = std::move(p);
    }
    return m_painter.get();
}

int TCanvas::FontPixelHeight() const
{
    const QFont &f = m_font.Font;
    if (f.pixelSize() > 0)
        return f.pixelSize();
    // Points to pixels: 9 pt at 96 dpi gives 9 * 96 / 72 = 12 pixels.
    const int dpi = m_device ? m_device->logicalDpiY() : 96;
    return int(std::lround(f.pointSizeF() * dpi / 72.0));
}

void TCanvas::ApplyMode(QPainter &p)
{
    p.setCompositionMode(ModeOf(m_pen.Mode));
}

void TCanvas::SyncBrushForFill(QPainter &p)
{
    if (m_brush.Style == bsSolid)
        p.setBrush(ToQColor(m_brush.Color));
    else
        p.setBrush(Qt::NoBrush);
}

void TCanvas::SyncFont(QPainter &p)
{
    p.setFont(m_font.Font);
}

namespace {

// The dash patterns above as on/off masks, one entry per pixel along the line.
struct TDashMask {
    // Expands the runs into per-pixel bits: psDashDot gives 9 on, 6 off, 3 on, 6 off, a period of
    // 24.
    explicit TDashMask(TPenStyle style)
    {
        bool on = true;
        for (const qreal run : DashPattern(style)) {
            for (int i = 0; i < int(run); ++i)
                Bits[Period++] = on;
            on = !on;
        }
        // Solid and other unpatterned styles get period 1 with one lit bit, so On is always true.
        if (Period == 0)
            Bits[Period++] = true;
    }
    bool On(int i) const { return Bits[i % Period]; }
    bool Bits[32] = {};
    int Period = 0;
};

} // namespace

// Puts the pixels of one-pixel lines: straight into the image the canvas draws
// on when its format allows it, otherwise as small rectangles through the
// painter. Pixels in the pattern's gaps take the brush colour when the brush
// is solid; every pixel is touched once, so the xor-like modes undo themselves.
class TCanvas::TThinWriter {
public:
    explicit TThinWriter(TCanvas &c) : m_dash(c.m_pen.Style), m_mode(c.m_pen.Mode)
    {
        // Without a device m_drawOn stays false and the clip list stays empty, so nothing is
        // drawn.
        if (!c.m_device)
            return;
        const QColor on = ToQColor(c.m_pen.Color);
        // Gap pixels are drawn only for a patterned pen over a solid brush.
        const bool gaps = IsStyled(c.m_pen.Style) && c.m_brush.Style == bsSolid;
        const QColor off = gaps ? ToQColor(c.m_brush.Color) : QColor(Qt::transparent);
        // Copy mode paints a transparent colour as nothing.
        m_drawOn = m_mode != pmCopy || on.alpha() != 0;
        m_drawOff = gaps && (m_mode != pmCopy || off.alpha() != 0);
        m_on = on;
        m_off = off;
        const QRect device(0, 0, c.m_device->width(), c.m_device->height());
        // The painter, begun on the image, has made the image's pixels its own:
        // writing them as they are keeps the two in step.
        m_painter = c.Painter();
        // With no painter the clip list stays empty, so no pixel is ever visited.
        if (!m_painter)
            return;
        if (QImage *img = DirectImage(c, on, off)) {
            m_stride = img->bytesPerLine();
            m_bits = const_cast<uchar *>(img->constBits());
            m_onRgb = on.rgba();
            m_offRgb = off.rgba();
            // Only this case lets DrawThinSegments skip Put and the dash mask entirely.
            m_plainCopy = m_mode == pmCopy && m_dash.Period == 1 && m_drawOn;
            // Direct writes bypass the painter's clipping, so the exact rectangles of the clip
            // region are kept.
            m_clips = c.DeviceClipRects();
            return;
        }
        // Set once here, since every rectangle goes through the same painter in the same mode.
        m_painter->setCompositionMode(ModeOf(m_mode));
        // The painter clips exactly; the bounding box only saves work.
        const QRect box = c.m_clip ? c.m_clip->boundingRect() & device : device;
        if (!box.isEmpty())
            m_clips.push_back(box);
    }
    ~TThinWriter() { FlushRun(); }
    TThinWriter(const TThinWriter &) = delete;
    TThinWriter &operator=(const TThinWriter &) = delete;

    const std::vector<QRect> &Clips() const { return m_clips; }
    const TDashMask &Dash() const { return m_dash; }
    QRgb OnRgb() const { return m_onRgb; }
    // A solid pen in copy mode on an image: pixels are just set to OnRgb.
    bool PlainCopy() const { return m_plainCopy; }
    // Row y lies y * stride bytes into the image; there is no bounds check, so callers keep x and
    // y inside Clips().
    QRgb &Pixel(int x, int y) const { return reinterpret_cast<QRgb *>(m_bits + qsizetype(y) * m_stride)[x]; }

    // Direct mode: pmNot flips the RGB bits and leaves alpha; pmNotXor xors the destination with
    // the inverted source RGB, so the same line drawn twice restores the pixels. Painter mode:
    // Put(5,3), (6,3), (7,3) grow one QRect(5,3,3,1); then (7,4) neither extends that row nor a
    // one-wide column, so the run is flushed.
    void Put(int x, int y, bool on)
    {
        if (!(on ? m_drawOn : m_drawOff))
            return;
        if (m_bits) {
            QRgb &px = Pixel(x, y);
            switch (m_mode) {
            case pmCopy: px = on ? m_onRgb : m_offRgb; break;
            case pmNot: px ^= 0x00FFFFFFu; break;
            case pmNotXor: px ^= ~(on ? m_onRgb : m_offRgb) & 0x00FFFFFFu; break;
            }
            return;
        }
        // Neighbours in a row or a column of the same colour become one rectangle.
        if (m_run.isValid() && on == m_runOn
            && ((y == m_run.top() && m_run.height() == 1 && (x == m_run.right() + 1 || x == m_run.left() - 1))
                || (x == m_run.left() && m_run.width() == 1 && (y == m_run.bottom() + 1 || y == m_run.top() - 1)))) {
            m_run |= QRect(x, y, 1, 1);
            return;
        }
        FlushRun();
        m_run = QRect(x, y, 1, 1);
        m_runOn = on;
    }

private:
    // The image, when pixels may be written into it as they are.
    QImage *DirectImage(TCanvas &c, const QColor &on, const QColor &off) const
    {
        // Only an image with ratio 1 and an identity transform maps logical coordinates one to one
        // onto stored pixels.
        if (c.m_device->devType() != QInternal::Image)
            return nullptr;
        auto *img = static_cast<QImage *>(c.m_device);
        if (img->devicePixelRatio() != 1.0 || !m_painter->deviceTransform().isIdentity())
            return nullptr;
        // In copy mode a colour that is not fully opaque must be blended by the painter, not
        // stored.
        if (m_mode == pmCopy && ((m_drawOn && on.alpha() != 255) || (m_drawOff && off.alpha() != 255)))
            return nullptr;
        switch (img->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32_Premultiplied: return img;
        // The xor-like modes are written directly only into RGB32 and premultiplied ARGB32.
        case QImage::Format_ARGB32: return m_mode == pmCopy ? img : nullptr;
        default: return nullptr;
        }
    }

    void FlushRun()
    {
        // Filled in the composition mode set in the constructor, so the mix modes apply to whole
        // runs.
        if (m_run.isValid())
            m_painter->fillRect(m_run, m_runOn ? m_on : m_off);
        m_run = QRect();
    }

    TDashMask m_dash;
    TPenMode m_mode;
    bool m_drawOn = false, m_drawOff = false;
    QColor m_on, m_off;
    std::vector<QRect> m_clips;
    uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    bool m_plainCopy = false;
    QRgb m_onRgb = 0, m_offRgb = 0;
    QPainter *m_painter = nullptr;
    QRect m_run;
    bool m_runOn = true;
};

void TCanvas::DrawThinSegments(TThinWriter &w, const QPoint *points, int count, bool closed)
{
    // A closed outline adds the segment from the last point back to the first through the modulo
    // below.
    const int segments = closed ? count : count - 1;
    if (w.PlainCopy()) {
        // The common case: no pattern, no mix mode.
        const QRgb colour = w.OnRgb();
        for (int s = 0; s < segments; ++s) {
            const TThinLine line(points[s], points[(s + 1) % count]);
            for (const QRect &r : w.Clips())
                line.ForEach(r, [&](int x, int y, int) { w.Pixel(x, y) = colour; });
        }
        return;
    }
    const TDashMask &dash = w.Dash();
    int pos = 0; // the pattern runs on across the vertices
    for (int s = 0; s < segments; ++s) {
        const TThinLine line(points[s], points[(s + 1) % count]);
        for (const QRect &r : w.Clips())
            line.ForEach(r, [&](int x, int y, int i) { w.Put(x, y, dash.On(pos + i)); });
        // The pattern position carries on into the next segment: with period 24, pos 20 and a
        // segment of length 10, the next starts at (20 + 10) % 24 = 6.
        pos = (pos + line.Length() % dash.Period) % dash.Period;
    }
}

void TCanvas::DrawSegments(const QPoint *points, int count, bool closed)
{
    // Fewer than two points or a clear pen draws nothing.
    if (count < 2 || m_pen.Style == psClear)
        return;
    if (std::max(1, m_pen.Width) == 1) {
        // The writer's destructor flushes its last merged rectangle when this scope ends.
        TThinWriter w(*this);
        DrawThinSegments(w, points, count, closed);
        return;
    }
    QPainter *p = Painter();
    if (!p)
        return;
    // The painter's pen, brush and mode are set on every call, since other methods change them.
    const auto draw = [&](const QPen &pen) {
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        ApplyMode(*p);
        if (closed)
            p->drawPolygon(points, count);
        else
            p->drawPolyline(points, count);
    };
    // With a solid brush the gaps of a styled line show the brush colour.
    if (IsStyled(m_pen.Style) && m_brush.Style == bsSolid)
        draw(MakePen(m_brush.Color, psSolid, m_pen.Width));
    // The pattern is drawn last so its dashes lie over the solid brush-coloured line.
    draw(MakePen(m_pen.Color, m_pen.Style, m_pen.Width));
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint pts[2] = {m_penPos, QPoint(x, y)};
    DrawSegments(pts, 2, false);
    // The pen position moves even when nothing was drawn.
    m_penPos = QPoint(x, y);
}

void TCanvas::Line(int x1, int y1, int x2, int y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void TCanvas::Lines(const QLine *lines, int count)
{
    if (count <= 0 || m_pen.Style == psClear)
        return;
    // Wide pens draw each line as its own two-point polyline.
    if (std::max(1, m_pen.Width) > 1) {
        for (int i = 0; i < count; ++i) {
            const QPoint pts[2] = {lines[i].p1(), lines[i].p2()};
            DrawSegments(pts, 2, false);
        }
        return;
    }
    if (DeferLines(lines, count))
        return;
    // One writer serves all lines, but each call starts the dash pattern at zero, so patterns
    // restart per line.
    TThinWriter w(*this);
    for (int i = 0; i < count; ++i) {
        const QPoint pts[2] = {lines[i].p1(), lines[i].p2()};
        DrawThinSegments(w, pts, 2, false);
    }
}

// No device gives an empty list, no clip the whole device; region rectangles are cut to the device
// and empty ones dropped.
std::vector<QRect> TCanvas::DeviceClipRects() const
{
    std::vector<QRect> rects;
    if (!m_device)
        return rects;
    const QRect device(0, 0, m_device->width(), m_device->height());
    if (!m_clip) {
        rects.push_back(device);
        return rects;
    }
    for (const QRect &r : *m_clip)
        if (const QRect k = r & device; !k.isEmpty())
            rects.push_back(k);
    return rects;
}

namespace {

// The image the canvas may write opaque pixels into as they are.
QImage *WritableImage(QPaintDevice *device)
{
    // Unlike DirectImage, the painter transform is not checked here; DeferLines checks it.
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto *img = static_cast<QImage *>(device);
    if (img->devicePixelRatio() != 1.0)
        return nullptr;
    switch (img->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return img;
    default: return nullptr;
    }
}

// The pixels of one line as runs down columns, f(x, yFirst, yLast).
template <typename F>
void ForEachColumnRun(const QLine &l, const QRect &clip, F &&f)
{
    // Vertical line (4,10)-(4,5): lo = 6, hi = 10, so the start pixel 10 is lit and the end 5 is
    // not; a zero-length line draws nothing.
    if (l.x1() == l.x2()) {
        // Vertical: start lit, end not.
        if (l.x1() < clip.left() || l.x1() > clip.right() || l.y1() == l.y2())
            return;
        const int lo = std::max(l.y1() < l.y2() ? l.y1() : l.y2() + 1, clip.top());
        const int hi = std::min(l.y1() < l.y2() ? l.y2() - 1 : l.y1(), clip.bottom());
        if (lo <= hi)
            f(l.x1(), lo, hi);
        return;
    }
    TThinLine(l.p1(), l.p2()).ForEachColumnRun(clip, f);
}

} // namespace

bool TCanvas::DeferLines(const QLine *lines, int count)
{
    // Only thin, solid, copy-mode pens can be deferred, since only then does drawing order decide
    // the final pixels.
    if (std::max(1, m_pen.Width) != 1 || IsStyled(m_pen.Style) || m_pen.Style == psClear || m_pen.Mode != pmCopy)
        return false;
    const QColor colour = ToQColor(m_pen.Color);
    if (colour.alpha() != 255 || !WritableImage(m_device))
        return false;
    // The painter, begun on the image, makes the image's pixels its own.
    QPainter *p = BeginPainter();
    if (!p || !p->deviceTransform().isIdentity())
        return false;
    const std::vector<QRect> clips = DeviceClipRects();
    // Nothing is visible, yet true tells Lines the call is done.
    if (clips.empty())
        return true;
    // The clip rectangles are copied now, because the clip may change before the batch is written;
    // the batch records offsets into the flat arrays.
    m_pending.push_back({colour.rgba(), int(m_pendingClips.size()), int(clips.size()), int(m_pendingLines.size()),
                         count});
    m_pendingClips.insert(m_pendingClips.end(), clips.begin(), clips.end());
    m_pendingLines.insert(m_pendingLines.end(), lines, lines + count);
    return true;
}

// Opaque colours in copy mode: each pixel ends up with the colour of the last
// line over it, whichever way the pixels are visited. When the lines cover
// the area many times over, they go through a column layer, latest first.
void TCanvas::WritePendingLines()
{
    if (m_pending.empty())
        return;
    // Whether or not the image can still be written, the pending lists are cleared below.
    QImage *img = WritableImage(m_device);
    if (img && BeginPainter()) {
        QRgb *const origin = reinterpret_cast<QRgb *>(const_cast<uchar *>(img->constBits()));
        // Stride in pixels rather than bytes, for QRgb pointer steps.
        const qsizetype stride = img->bytesPerLine() / qsizetype(sizeof(QRgb));
        QRect box;
        for (const QRect &r : m_pendingClips)
            box |= r;
        qint64 pixels = 0;
        // Each line is counted once by its longer extent, though it is stepped once per clip
        // rectangle.
        for (const QLine &l : m_pendingLines)
            pixels += std::max(std::abs(qint64(l.dx())), std::abs(qint64(l.dy())));
        const auto forEachRun = [&](const TPendingLines &b, auto &&f) {
            for (int c = b.FirstClip; c < b.FirstClip + b.ClipCount; ++c)
                for (int i = b.FirstLine; i < b.FirstLine + b.LineCount; ++i)
                    ForEachColumnRun(m_pendingLines[size_t(i)], m_pendingClips[size_t(c)], f);
        };
        // Example: 20000 lines of 100 pixels give 2000000, more than a 400 by 300 box of 120000,
        // so the column layer is used.
        if (pixels > qint64(box.width()) * box.height()) {
            if (!m_layer)
                m_layer = std::make_unique<TColumnLayer>();
            // The layer is kept between calls and only reset to the new box.
            m_layer->Reset(box);
            // Latest batches are painted first, and PaintUnder lets earlier lines fill only what
            // later ones left.
            for (auto b = m_pending.rbegin(); b != m_pending.rend(); ++b)
                forEachRun(*b, [&](int x, int y0, int y1) { m_layer->PaintUnder(x, y0, y1, b->Colour); });
            m_layer->WriteTo(origin, stride);
        } else {
            for (const TPendingLines &b : m_pending)
                forEachRun(b, [&](int x, int y0, int y1) {
                    QRgb *p = origin + y0 * stride + x;
                    for (int y = y0; y <= y1; ++y, p += stride)
                        *p = b.Colour;
                });
        }
    }
    m_pending.clear();
    m_pendingClips.clear();
    m_pendingLines.clear();
}

void TCanvas::Polyline(const QPoint *points, int count)
{
    DrawSegments(points, count, false);
}

void TCanvas::Polygon(const QPoint *points, int count)
{
    QPainter *p = Painter();
    // Nothing is drawn without a painter or with fewer than two points.
    if (!p || count < 2)
        return;
    const bool thin = std::max(1, m_pen.Width) == 1;
    // A thin outline is stepped like every other thin line, over the fill.
    p->setPen(thin ? QPen(Qt::NoPen) : MakePen(m_pen.Color, m_pen.Style, m_pen.Width));
    SyncBrushForFill(*p);
    ApplyMode(*p);
    // A thin pen with no solid brush draws no fill, only the stepped outline below.
    if (m_brush.Style == bsSolid || !thin)
        p->drawPolygon(points, count);
    if (thin)
        DrawSegments(points, count, true);
}

// Right and bottom are exclusive: (0,0,5,4) outlines x 0..4 and y 0..3; the strips are
// QRect(0,0,5,1) and (0,3,5,1) for top and bottom, and columns x 0 and x 4 for y 1..2; with a pen
// the fill is (1,1)-(3,2), inside the outline.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    QPainter *p = Painter();
    if (!p)
        return;
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    ApplyMode(*p);
    const bool pen = m_pen.Style != psClear;
    if (m_brush.Style == bsSolid) {
        const QColor fill = ToQColor(m_brush.Color);
        const QRect inner = pen ? QRect(QPoint(x1 + 1, y1 + 1), QPoint(x2 - 2, y2 - 2))
                                : QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2));
        if (inner.isValid())
            p->fillRect(inner, fill);
    }
    // No outline for a clear pen or for a rectangle narrower or lower than two pixels.
    if (!pen || x2 - x1 < 1 || y2 - y1 < 1)
        return;
    if (std::max(1, m_pen.Width) == 1 && !IsStyled(m_pen.Style)) {
        // Four strips, so that every outline pixel is touched once (matters for the xor modes).
        const QColor c = ToQColor(m_pen.Color);
        p->fillRect(QRect(x1, y1, x2 - x1, 1), c);
        if (y2 - y1 > 1)
            p->fillRect(QRect(x1, y2 - 1, x2 - x1, 1), c);
        if (y2 - y1 > 2) {
            p->fillRect(QRect(x1, y1 + 1, 1, y2 - y1 - 2), c);
            if (x2 - x1 > 1)
                p->fillRect(QRect(x2 - 1, y1 + 1, 1, y2 - y1 - 2), c);
        }
        return;
    }
    const QPoint pts[4] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}};
    DrawSegments(pts, 4, true);
}

void TCanvas::FillRect(const TRect &r)
{
    if (m_brush.Style != bsSolid || r.IsEmpty())
        return;
    if (QPainter *p = Painter()) {
        // Fills always blend normally, whatever the pen mode.
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->fillRect(r.ToQRect(), ToQColor(m_brush.Color));
    }
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    QPainter *p = Painter();
    if (!p)
        return;
    p->setPen(MakePen(m_pen.Color, m_pen.Style, m_pen.Width));
    SyncBrushForFill(*p);
    ApplyMode(*p);
    // The ellipse gets the same shrunk bounding box as the rectangle fill.
    p->drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2)));
}

// y is the top of the text, whose baseline is then placed at the font ascent.
void TCanvas::TextOut(int x, int y, const QString &text)
{
    QPainter *p = Painter();
    if (!p || text.isEmpty())
        return;
    SyncFont(*p);
    const QFontMetrics fm(m_font.Font, m_device);
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->translate(x, y);
    // Orientation is in tenths of a degree counter-clockwise: 900 rotates by -90.
    if (m_font.Orientation != 0)
        p->rotate(-m_font.Orientation / 10.0);
    // A solid brush paints a background box the size of the text first.
    if (m_brush.Style == bsSolid)
        p->fillRect(QRect(0, 0, fm.horizontalAdvance(text), fm.height()), ToQColor(m_brush.Color));
    p->setPen(ToQColor(m_font.Color));
    p->drawText(QPoint(0, fm.ascent()), text);
    p->restore();
}

int TCanvas::TextWidth(const QString &text) const
{
    return QFontMetrics(m_font.Font, m_device).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString &) const
{
    return QFontMetrics(m_font.Font, m_device).height();
}

void TCanvas::SetClipRegion(const QRegion &region)
{
    // Kept for painters begun later and applied at once to the live one.
    m_clip = region;
    if (m_painter)
        m_painter->setClipRegion(region);
}

void TCanvas::SetClipRect(const TRect &r)
{
    SetClipRegion(QRegion(r.ToQRect()));
}

void TCanvas::IntersectClipRect(const TRect &r)
{
    // Without a clip the base is the whole device, or empty when there is no device.
    const QRegion base = m_clip ? *m_clip : QRegion(ClipRect().ToQRect());
    SetClipRegion(base.intersected(r.ToQRect()));
}

void TCanvas::ClearClip()
{
    m_clip.reset();
    if (m_painter)
        m_painter->setClipping(false);
}

TRect TCanvas::ClipRect() const
{
    if (m_clip)
        return TRect::FromQRect(m_clip->boundingRect());
    if (!m_device)
        return {};
    return {0, 0, m_device->width(), m_device->height()};
}

void TCanvas::Draw(int x, int y, const QImage &image)
{
    if (QPainter *p = Painter()) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->drawImage(QPoint(x, y), image);
    }
}

void TCanvas::StretchDraw(const TRect &r, const QImage &image)
{
    if (QPainter *p = Painter()) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->drawImage(r.ToQRect(), image);
    }
}

void TCanvas::CopyImage(int x, int y, const QImage &image)
{
    if (QPainter *p = Painter()) {
        // Source mode replaces the pixels, alpha included, instead of blending.
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(QPoint(x, y), image);
    }
}

void TCanvas::Frame3D(TRect &r, TColor topColor, TColor bottomColor, int width)
{
    QPainter *p = Painter();
    if (!p)
        return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor top = ToQColor(topColor);
    const QColor bottom = ToQColor(bottomColor);
    // Each ring shrinks r by one on every side, and the caller's r ends up inside the frame; it
    // stops early once r is empty.
    for (int i = 0; i < width && !r.IsEmpty(); ++i) {
        p->fillRect(TRect{r.Left, r.Top, r.Right - 1, r.Top + 1}.ToQRect(), top);
        p->fillRect(TRect{r.Left, r.Top, r.Left + 1, r.Bottom - 1}.ToQRect(), top);
        p->fillRect(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}.ToQRect(), bottom);
        p->fillRect(TRect{r.Left, r.Bottom - 1, r.Right - 1, r.Bottom}.ToQRect(), bottom);
        r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
}

TRect TCanvas::DrawButtonFace(const TRect &r, bool sunken)
{
    QPainter *p = Painter();
    if (!p || r.IsEmpty())
        return r;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPalette pal = QGuiApplication::palette();
    const QBrush face = pal.button();
    qDrawWinButton(p, r.ToQRect(), pal, sunken, &face);
    // The face area inside the two-pixel button border.
    return {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
}
