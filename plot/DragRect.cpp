/*
 * Zoom band geometry: normalizing a dragged rectangle, mapping a pixel band to an ordered value
 * range, and listing the dotted outline's pixels and the region they fall in.
 */
#include "DragRect.h"

#include "Tgw_Scale.h"

#include <algorithm>

TRect NormalizeDragRect(const TRect &src)
{
    TRect r = src;
    // For example, Left 10 and Right 4 become Left 5 and Right 11.
    if (src.Right < src.Left) {
        r.Left = src.Right + 1;
        r.Right = src.Left + 1;
    }
    if (src.Bottom < src.Top) {
        r.Top = src.Bottom + 1;
        r.Bottom = src.Top + 1;
    }
    return r;
}

TValueRange PixelBandRange(const Tgw_Scale &scale, int p1, int p2)
{
    const double a = scale.PixelToValue(p1);
    const double b = scale.PixelToValue(p2);
    // Ordered after conversion, whichever pixel maps to the smaller value.
    return a > b ? TValueRange{b, a} : TValueRange{a, b};
}

std::vector<QPoint> RubberBandDots(const TRect &r)
{
    const QPoint corners[5] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom},
                               {r.Left, r.Top}};
    std::vector<QPoint> dots;
    int step = 0; // position in the dot pattern, carried round the corners
    for (int side = 0; side < 4; ++side) {
        const QPoint from = corners[side], to = corners[side + 1];
        // Each component is the sign of the difference (-1, 0 or 1); a side of zero length adds no
        // dots.
        const QPoint dir((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
        for (QPoint p = from; p != to; p += dir, ++step)
            if (step % 6 < 3)
                dots.push_back(p);
    }
    // Pixels passed twice (a band of zero width or height) cancel out.
    const auto before = [](const QPoint &a, const QPoint &b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
    // Sorting row by row puts equal points next to each other, so their runs can be counted.
    std::sort(dots.begin(), dots.end(), before);
    std::vector<QPoint> odd;
    odd.reserve(dots.size());
    for (size_t i = 0; i < dots.size();) {
        size_t j = i;
        while (j < dots.size() && dots[j] == dots[i])
            ++j;
        if ((j - i) % 2 == 1)
            odd.push_back(dots[i]);
        i = j;
    }
    return odd;
}

QRegion RubberBandRegion(const TRect &r)
{
    // min and max let an unnormalized band, dragged up or left, still give strips of positive
    // size.
    const int x1 = std::min(r.Left, r.Right), x2 = std::max(r.Left, r.Right);
    const int y1 = std::min(r.Top, r.Bottom), y2 = std::max(r.Top, r.Bottom);
    QRegion region(x1, r.Top, x2 - x1 + 1, 1);
    region += QRect(x1, r.Bottom, x2 - x1 + 1, 1);
    region += QRect(r.Left, y1, 1, y2 - y1 + 1);
    region += QRect(r.Right, y1, 1, y2 - y1 + 1);
    return region;
}
