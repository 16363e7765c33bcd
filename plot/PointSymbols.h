#pragma once

#include "Tgw_PointAttr.h"

class TCanvas;

// Draws one symbol centred on pixel (x, y) with the canvas' current pen (outline)
// and brush (fill); the size comes from the attributes' half extents.
using TSymbolRoutine = void (*)(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y);

void DrawRectanglePoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y);
void DrawEllipsePoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y);
void DrawDiamondPoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y);
// Two lines, no fill.
void DrawCrossPoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y);
// Apex up.
void DrawTrianglePoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y);
// Apex down.
void DrawDownTrianglePoint(TCanvas &canvas, const Tgw_PointAttr &attr, int x, int y);

// The routine for a kind; ptCustom and unknown values get the rectangle.
TSymbolRoutine SymbolRoutineFor(TPointKind kind);
