/*
 * Draws point symbols around a centre pixel with the canvas' current pen and brush, and chooses
 * the drawing routine for a point kind. HalfLeft and HalfUp give the reach to the left and upward.
 * The diamond and both triangles mirror these to the other side, while the rectangle, ellipse and
 * cross take their right reach from RightExtent.
 */
#include "PointSymbols.h"

#include "TCanvas.h"

#include <QPoint>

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
    // The four corners lie HalfLeft or HalfUp from the centre along the axes, clockwise on screen
    // from the top.
    canvas.Polygon({QPoint(x, y - vu), QPoint(x + hl, y), QPoint(x, y + vu), QPoint(x - hl, y)});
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
    // The base lies HalfUp below the centre and the apex HalfUp above it.
    canvas.Polygon({QPoint(x, y - vu), QPoint(x + hl, y + vu), QPoint(x - hl, y + vu)});
}

void DrawDownTrianglePoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y)
{
    const int hl = attr.HalfLeft(), vu = attr.HalfUp();
    canvas.Polygon({QPoint(x - hl, y - vu), QPoint(x + hl, y - vu), QPoint(x, y + vu)});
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
