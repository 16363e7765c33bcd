#pragma once

#include "ScaledValues.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// What a repaint needs to know about a series without reading all its points:
// whether X never decreases, and min/max of Y over blocks of 64 points, then
// of 8 such blocks, of 8 of those, and so on. Holds no pointer to the data;
// about 1/50 of its size. It summarises the values as stored; the queries
// answer for those values times a factor that TScaledValues::KeepsOrder, so
// that one summary serves whatever multiplier the series is shown with.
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
    // xRises: the caller has found x[0..count) never to decrease (with
    // NonDecreasing), so that series sharing one X array read it once.
    void Append(const double *x, const double *y, int count, bool xRises = false);
    // True when x[i] >= x[i - 1] for every i in 1..count - 1.
    static bool NonDecreasing(const double *x, int count);

    // Number of points summarised; a summary is only used for a series of this size.
    int Count() const { return m_count; }
    // True when X[i] >= X[i - 1] for every i (false once a NaN X is involved).
    bool XNonDecreasing() const { return m_xNonDecreasing; }
    // Extremes of y[first..last], both inclusive; y.Values is the array summarised.
    // Points at the ends are read only where their block could hold a new extreme.
    TYRange YRange(TScaledValues y, int first, int last) const;
    // YRange in two steps, so that other work can go on while the points it
    // still has to read come from memory: BeginYRange reads the summary and
    // asks for those points, EndYRange reads them.
    struct TPendingYRange {
        double Min = std::numeric_limits<double>::infinity();
        double Max = -std::numeric_limits<double>::infinity();
        bool NaN = false;
        int From[2] = {0, 0}, To[2] = {0, 0}; // points still to read
    };
    TPendingYRange BeginYRange(const double *y, int first, int last) const;
    TYRange EndYRange(TScaledValues y, const TPendingYRange &pending) const;
    // Asks the memory ahead of time for what YRange reads when a range starts
    // or ends at point i (the points next to it, the blocks around it).
    void Prefetch(const double *y, int i) const;
    // Smallest j in [first, last + 1] such that keep(y[i]) holds for every i in
    // j..last. keep must hold for every value between two values it holds for;
    // whole blocks are then judged by their extremes.
    template <typename Keep>
    int TrailingRunStart(TScaledValues y, int first, int last, Keep keep) const;
    std::size_t MemoryBytes() const;
    // Same points summarised the same way, however the summary was grown.
    friend bool operator==(const TSeriesSummary &, const TSeriesSummary &) = default;

    // Points per block of the first level.
    static constexpr int BlockShift = 6;
    static constexpr int BlockSize = 1 << BlockShift;
    // Blocks of a level per block of the next.
    static constexpr int FanShift = 3;
    static constexpr int Fan = 1 << FanShift;

private:
    struct TExtremes {
        double Min, Max;
        friend bool operator==(const TExtremes &, const TExtremes &) = default;
    };
    struct TLevel {
        std::vector<TExtremes> Blocks;
        std::vector<std::uint8_t> NaN; // a block holds a NaN
        friend bool operator==(const TLevel &, const TLevel &) = default;
    };
    // Recomputes every block that holds a point at index >= firstPoint.
    void UpdateFrom(const double *y, int firstPoint);

    std::vector<TLevel> m_levels;
    int m_count = 0;
    bool m_xNonDecreasing = true;
    bool m_hasNaN = false; // some Y is NaN
};

template <typename Keep>
int TSeriesSummary::TrailingRunStart(TScaledValues y, int first, int last, Keep keep) const
{
    const TLevel *blocks = m_levels.empty() ? nullptr : &m_levels.front();
    int j = last + 1;
    while (j > first) {
        if (blocks && (j & (BlockSize - 1)) == 0 && j - BlockSize >= first && j <= m_count) {
            const int b = (j >> BlockShift) - 1;
            const TExtremes &e = blocks->Blocks[std::size_t(b)];
            // The scaled extremes bound the block's scaled values, whichever way the factor orders them.
            if (!(m_hasNaN && blocks->NaN[std::size_t(b)]) && keep(e.Min * y.Factor) && keep(e.Max * y.Factor)) {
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
