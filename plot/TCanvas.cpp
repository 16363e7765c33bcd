#include "TCanvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace {

// Dash patterns of the toolkit's cosmetic pens, in pixels (scaled by Qt for wider pens).
QList<qreal> DashPattern(TPenStyle style)
{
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

QPainter::CompositionMode ModeOf(TPenMode mode)
{
    switch (mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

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
    Flush();
}

void TCanvas::Bind(QPaintDevice *device)
{
    if (device == m_device)
        return;
    Flush();
    m_device = device;
}

void TCanvas::Flush()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

QPainter *TCanvas::Painter()
{
    if (!m_device)
        return nullptr;
    if (!m_painter) {
        auto p = std::make_unique<QPainter>();
        if (!p->begin(m_device))
            return nullptr;
        p->setRenderHint(QPainter::Antialiasing, false);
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
    const int dpi = m_device ? m_device->logicalDpiY() : 96;
    return int(std::lround(f.pointSizeF() * dpi / 72.0));
}

void TCanvas::ApplyMode(QPainter &p)
{
    p.setCompositionMode(ModeOf(m_pen.Mode));
}

void TCanvas::SyncPen(QPainter &p)
{
    p.setPen(MakePen(m_pen.Color, m_pen.Style, m_pen.Width));
    p.setBrush(Qt::NoBrush);
    ApplyMode(p);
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

// Qt rasterises a thin line the same way whichever end it starts from, leaving
// out the pixel at the larger coordinate of the major axis. The toolkit leaves
// out the end pixel instead, so a line running left or up is drawn one step
// further along (from end + step to start + step).
bool RunsBackward(QPoint from, QPoint to)
{
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    return std::abs(dx) >= std::abs(dy) ? dx < 0 : dy < 0;
}

QLineF ForwardEquivalent(QPoint from, QPoint to)
{
    const QPointF r = QPointF(from - to);
    const double major = std::max(std::abs(r.x()), std::abs(r.y()));
    const QPointF step = r / major;
    return QLineF(QPointF(to) + step, QPointF(from) + step);
}

} // namespace

void TCanvas::DrawSegments(QPainter &p, const QPoint *points, int count, bool closed)
{
    if (count < 2 || m_pen.Style == psClear)
        return;
    const bool thin = std::max(1, m_pen.Width) == 1;
    const auto draw = [&](const QPen &pen) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        ApplyMode(p);
        if (closed) {
            p.drawPolygon(points, count);
            return;
        }
        if (!thin) {
            p.drawPolyline(points, count);
            return;
        }
        // Runs of forward segments go out as one polyline (every vertex once,
        // the dash pattern running on); backward segments are drawn one by one.
        int runStart = 0;
        for (int i = 0; i < count - 1; ++i) {
            if (!RunsBackward(points[i], points[i + 1]))
                continue;
            if (i > runStart)
                p.drawPolyline(points + runStart, i - runStart + 1);
            if (points[i] != points[i + 1])
                p.drawLine(ForwardEquivalent(points[i], points[i + 1]));
            runStart = i + 1;
        }
        if (count - 1 > runStart)
            p.drawPolyline(points + runStart, count - runStart);
    };
    // With a solid brush the gaps of a styled line show the brush colour.
    if (IsStyled(m_pen.Style) && m_brush.Style == bsSolid)
        draw(MakePen(m_brush.Color, psSolid, m_pen.Width));
    draw(MakePen(m_pen.Color, m_pen.Style, m_pen.Width));
}

void TCanvas::LineTo(int x, int y)
{
    if (QPainter *p = Painter()) {
        const QPoint pts[2] = {m_penPos, QPoint(x, y)};
        DrawSegments(*p, pts, 2, false);
    }
    m_penPos = QPoint(x, y);
}

void TCanvas::Line(int x1, int y1, int x2, int y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void TCanvas::Polyline(const QPoint *points, int count)
{
    if (QPainter *p = Painter())
        DrawSegments(*p, points, count, false);
}

void TCanvas::Polygon(const QPoint *points, int count)
{
    QPainter *p = Painter();
    if (!p || count < 2)
        return;
    p->setPen(MakePen(m_pen.Color, m_pen.Style, m_pen.Width));
    SyncBrushForFill(*p);
    ApplyMode(*p);
    p->drawPolygon(points, count);
}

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
    DrawSegments(*p, pts, 4, true);
}

void TCanvas::FillRect(const TRect &r)
{
    if (m_brush.Style != bsSolid || r.IsEmpty())
        return;
    if (QPainter *p = Painter()) {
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
    p->drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2)));
}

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
    if (m_font.Orientation != 0)
        p->rotate(-m_font.Orientation / 10.0);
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
    return {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
}
