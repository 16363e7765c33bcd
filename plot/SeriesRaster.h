#pragma once

#include "TRect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TCanvas;
class Tgw_Scale;
struct TPen;

// What a repaint needs to know about a series without reading all its points:
// whether X never decreases, and min/max of Y over blocks of 64, 64^2, ...
// points. Holds no pointer to the data; about 1/60 of its size.
class TSeriesSummary {
public:
    // Y extremes of a range of points; NaN values are left out of Min/Max.
    struct TYRange {
        double Min = 0;
        double Max = 0;
        bool HasNaN = false;
        bool HasValue = false; // false when every Y in the range is NaN
    };

    void Clear();
    void Rebuild(const double *x, const double *y, int count);
    // Takes in the points from Count() to count - 1; the earlier points must be
    // unchanged since the last Rebuild/Append. A smaller count rebuilds.
    void Append(const double *x, const double *y, int count);

    // Number of points summarised; a summary is only used for a series of this size.
    int Count() const { return m_count; }
    // True when X[i] >= X[i - 1] for every i (false once a NaN X is involved).
    bool XNonDecreasing() const { return m_xNonDecreasing; }
    // Extremes of y[first..last], both inclusive; y is the array summarised.
    TYRange YRange(const double *y, int first, int last) const;
    // Smallest j in [first, last + 1] such that keep(y[i]) holds for every i in
    // j..last. keep must hold for every value between two values it holds for;
    // whole blocks are then judged by their extremes.
    template <typename Keep>
    int TrailingRunStart(const double *y, int first, int last, Keep keep) const;
    std::size_t MemoryBytes() const;
    // Same points summarised the same way, however the summary was grown.
    friend bool operator==(const TSeriesSummary &, const TSeriesSummary &) = default;

    static constexpr int BlockShift = 6;
    static constexpr int BlockSize = 1 << BlockShift;

private:
    struct TLevel {
        std::vector<double> Min;
        std::vector<double> Max;
        std::vector<std::uint8_t> NaN;
        friend bool operator==(const TLevel &, const TLevel &) = default;
    };
    // Recomputes every block that holds a point at index >= firstPoint.
    void UpdateFrom(const double *y, int firstPoint);

    std::vector<TLevel> m_levels;
    int m_count = 0;
    bool m_xNonDecreasing = true;
};

template <typename Keep>
int TSeriesSummary::TrailingRunStart(const double *y, int first, int last, Keep keep) const
{
    const TLevel *blocks = m_levels.empty() ? nullptr : &m_levels.front();
    int j = last + 1;
    while (j > first) {
        if (blocks && (j & (BlockSize - 1)) == 0 && j - BlockSize >= first && j <= m_count) {
            const int b = (j >> BlockShift) - 1;
            if (!blocks->NaN[b] && keep(blocks->Min[b]) && keep(blocks->Max[b])) {
                j -= BlockSize;
                continue;
            }
        }
        if (!keep(y[j - 1]))
            break;
        --j;
    }
    return j;
}

// Drawing a series' polyline on the plot canvas. Every segment p(i-1)-p(i) is
// drawn by itself (end pixel left out) unless both ends lie beyond +-16000
// pixels. The canvas pen is used as it is.
namespace SeriesRaster {

// A pixel position is far when a coordinate lies beyond +-16000.
constexpr int FarLimit = 16000;

// True when DrawReduced gives the same pixels as DrawSegments with this pen:
// solid, one pixel wide, copy mode (overdrawing a pixel changes nothing).
bool CanReduce(const TPen &pen);

// One canvas line per segment, so dash patterns restart at every point. With a
// clip, segments whose pixels (widened by the pen) all lie outside it are not
// handed to the canvas; pass a rectangle that holds the canvas clip.
void DrawSegments(TCanvas &canvas, const Tgw_Scale &xs, const Tgw_Scale &ys, const double *x, const double *y,
                  int count, const TRect *clip = nullptr);

// Same pixels as DrawSegments for a pen that CanReduce (the pen is not
// checked), in time proportional to the plot width when X never decreases:
// each pixel column becomes at most one vertical line plus the segments that
// enter and leave it. summary is used when it holds exactly count points,
// else one pass over the points reduces runs of points in the same column.
// Pixels outside clip may be left out: pass the rectangle the canvas is
// clipped to (the plot field).
// sharedX, when it holds x: an array nobody writes, whose column runs are
// then found once for every series that shares it.
void DrawReduced(TCanvas &canvas, const Tgw_Scale &xs, const Tgw_Scale &ys, const double *x, const double *y,
                 int count, const TRect &clip, const TSeriesSummary *summary,
                 const std::shared_ptr<const double[]> &sharedX = {});

// DrawReduced when the canvas pen allows it, otherwise DrawSegments; nothing
// for the clear pen style.
void DrawLine(TCanvas &canvas, const Tgw_Scale &xs, const Tgw_Scale &ys, const double *x, const double *y,
              int count, const TRect &clip, const TSeriesSummary *summary,
              const std::shared_ptr<const double[]> &sharedX = {});

} // namespace SeriesRaster
