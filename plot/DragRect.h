#pragma once

#include "TRect.h"

#include <QPoint>
#include <QRegion>

#include <vector>

class Tgw_Scale;

// Geometry of a zoom band: the corners as dragged, the data range a pixel
// band covers on one axis, and the dotted outline drawn while dragging.

// Turns a band dragged up or to the left round; such a band comes out one
// pixel further right or down than the same band dragged the other way.
TRect NormalizeDragRect(const TRect &src);

// A zoom needs a band of at least 3 pixels in both directions.
constexpr bool ZoomBandLargeEnough(const TRect &r)
{
    return r.Right - r.Left > 2 && r.Bottom - r.Top > 2;
}

struct TValueRange {
    double Min = 0;
    double Max = 0;
};
// Data range between two pixel coordinates on the scale, smaller end first.
TValueRange PixelBandRange(const Tgw_Scale &scale, int p1, int p2);

// Pixels inverted by a dotted outline (three on, three off, the pattern running
// on round the corners) along (L,T) -> (R,T) -> (R,B) -> (L,B) -> (L,T), each
// side without its end pixel. A pixel the outline passes an even number of
// times is left out, as inverting it twice would leave it unchanged.
std::vector<QPoint> RubberBandDots(const TRect &r);

// The one-pixel strips the outline of r can touch, ends included.
QRegion RubberBandRegion(const TRect &r);
