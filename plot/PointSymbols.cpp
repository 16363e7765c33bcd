#include "PointSymbols.h"

#include "TCanvas.h"

#include <QPoint>

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

// The canvas' polygon outline can lose a vertex that ends both of its edges
// (e.g. the lower right corner of a triangle). Drawing the outline as a closed
// polyline keeps every edge's start pixel, so each vertex is painted.
template <std::size_t N>
void FilledPolygon(TCanvas &canvas, const QPoint (&points)[N])
{
    if (canvas.Brush().Style == bsSolid) {
        TPen &pen = canvas.Pen();
        const TPenStyle style = pen.Style;
        pen.Style = psClear;
        canvas.Polygon(points, int(N));
        pen.Style = style;
    }
    QPoint outline[N + 1];
    std::copy(std::begin(points), std::end(points), outline);
    outline[N] = points[0];
    canvas.Polyline(outline, int(N + 1));
}

} // namespace

void DrawRectanglePoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y)
{
    const int hl = attr.HalfLeft(), vu = attr.HalfUp();
    canvas.Rectangle(x - hl, y - vu, x + attr.RightExtent(), y + vu + 1);
}

void DrawEllipsePoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y)
{
    const int hl = attr.HalfLeft(), vu = attr.HalfUp();
    canvas.Ellipse(x - hl, y - vu, x + attr.RightExtent(), y + attr.DownExtent());
}

void DrawDiamondPoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y)
{
    const int hl = attr.HalfLeft(), vu = attr.HalfUp();
    FilledPolygon(canvas, {QPoint(x, y - vu), QPoint(x + hl, y), QPoint(x, y + vu), QPoint(x - hl, y)});
}

void DrawCrossPoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y)
{
    const int hl = attr.HalfLeft(), vu = attr.HalfUp();
    canvas.Line(x - hl, y, x + attr.RightExtent(), y);
    canvas.Line(x, y - vu, x, y + attr.DownExtent());
}

void DrawTrianglePoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y)
{
    const int hl = attr.HalfLeft(), vu = attr.HalfUp();
    FilledPolygon(canvas, {QPoint(x, y - vu), QPoint(x + hl, y + vu), QPoint(x - hl, y + vu)});
}

void DrawDownTrianglePoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y)
{
    const int hl = attr.HalfLeft(), vu = attr.HalfUp();
    FilledPolygon(canvas, {QPoint(x - hl, y - vu), QPoint(x + hl, y - vu), QPoint(x, y + vu)});
}

TSymbolRoutine SymbolRoutineFor(TPointKind kind)
{
    switch (kind) {
    case ptEllipse: return DrawEllipsePoint;
    case ptDiamond: return DrawDiamondPoint;
    case ptCross: return DrawCrossPoint;
    case ptTriangle: return DrawTrianglePoint;
    case ptDownTriangle: return DrawDownTrianglePoint;
    default: return DrawRectanglePoint;
    }
}
