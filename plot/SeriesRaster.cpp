#include "SeriesRaster.h"

#include "TCanvas.h"
#include "Tgw_Scale.h"

#include <QLine>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace SeriesRaster {

namespace {

bool Far(int v) { return v < -FarLimit || v > FarLimit; }
bool Far(QPoint p) { return Far(p.x()) || Far(p.y()); }

struct TMapper {
    const Tgw_Scale &Xs;
    const Tgw_Scale &Ys;
    const double *X;
    TScaledValues Y;
    int Px(std::int64_t i) const { return Xs.ValueToPixel(X[i]); }
    int Py(std::int64_t i) const { return Ys.ValueToPixel(Y[i]); }
    QPoint P(std::int64_t i) const { return QPoint(Px(i), Py(i)); }
};

// True when every pixel of the line a-b (inside its endpoints' bounding box)
// lies outside r widened by margin.
bool OutsideRect(QPoint a, QPoint b, const TRect &r, int margin)
{
    return std::max(a.x(), b.x()) < r.Left - margin || std::min(a.x(), b.x()) >= r.Right + margin ||
           std::max(a.y(), b.y()) < r.Top - margin || std::min(a.y(), b.y()) >= r.Bottom + margin;
}

// The lines of a reduced series, for one TCanvas::Lines call. The canvas
// lights a line's start pixel and never its end, inside the box of the two.
class TLineBatch {
public:
    explicit TLineBatch(const TRect &clip) : m_clip(clip)
    {
        // A column's line and the step to the next, for most series.
        m_lines.reserve(2 * std::size_t(std::max(0, clip.Width())) + 16);
    }

    // The segment a-b as the reference draws it: skipped when both ends are far;
    // also skipped when it has no pixel (zero length) or none inside the clip.
    void Segment(QPoint a, QPoint b)
    {
        if (a == b || (Far(a) && Far(b)) || OutsideRect(a, b, m_clip, 0))
            return;
        m_lines.emplace_back(a, b);
    }

    // Rows lo..hi of column x, both included.
    void Vertical(int x, int lo, int hi)
    {
        if (x < m_clip.Left || x >= m_clip.Right)
            return;
        lo = std::max(lo, m_clip.Top);
        hi = std::min(hi, m_clip.Bottom - 1);
        if (lo <= hi)
            m_lines.emplace_back(x, lo, x, hi + 1);
    }

    const TRect &Clip() const { return m_clip; }
    const std::vector<QLine> &Lines() const { return m_lines; }

private:
    TRect m_clip;
    std::vector<QLine> m_lines;
};

// Column reduction. Inside one pixel column, consecutive points form vertical
// segments, each covering its start row up to but not including its end row.
// Their union is every row strictly between the run's extreme rows lo and hi,
// plus an extreme row when some segment starts on it: always when the run
// reaches that row before its last point, otherwise only when the row is also
// reached before the run's final stretch on it. So a run becomes one vertical
// line, and the segments entering and leaving it are kept as they are. A run
// with a far row (where far-far segments are skipped) is reduced from its
// segments one by one.
class TColumnReducer {
public:
    TColumnReducer(const TMapper &map, TLineBatch &batch) : m_map(map), m_batch(batch) {}

    // True when the inner segments of a run in column x can be visible.
    bool Visible(int x) const
    {
        return !Far(x) && x >= m_batch.Clip().Left && x < m_batch.Clip().Right;
    }

    // A run in the visible column x whose rows span lo..hi, none of them far;
    // the flags tell whether an inner segment starts on row lo or row hi.
    void Span(int x, int lo, int hi, bool loCovered, bool hiCovered)
    {
        if (lo < hi)
            m_batch.Vertical(x, loCovered ? lo : lo + 1, hiCovered ? hi : hi - 1);
    }

    // The union of the run's inner segments, as a few vertical lines.
    void Scan(std::int64_t s, std::int64_t e, int x)
    {
        const TRect &clip = m_batch.Clip();
        m_spans.clear();
        int a = m_map.Py(s);
        for (std::int64_t i = s + 1; i <= e; ++i) {
            const int b = m_map.Py(i);
            if (a != b && !(Far(a) && Far(b))) {
                const int lo = std::max(a < b ? a : b + 1, clip.Top);
                const int hi = std::min(a < b ? b - 1 : a, clip.Bottom - 1);
                if (lo <= hi)
                    m_spans.emplace_back(lo, hi);
            }
            a = b;
        }
        if (m_spans.empty())
            return;
        std::sort(m_spans.begin(), m_spans.end());
        std::pair<int, int> cur = m_spans.front();
        for (const auto &sp : m_spans) {
            if (sp.first <= cur.second + 1) {
                cur.second = std::max(cur.second, sp.second);
            } else {
                m_batch.Vertical(x, cur.first, cur.second);
                cur = sp;
            }
        }
        m_batch.Vertical(x, cur.first, cur.second);
    }

private:
    const TMapper &m_map;
    TLineBatch &m_batch;
    std::vector<std::pair<int, int>> m_spans;
};

// The first index in (lo, hi] with key >= k, given key(lo) < k and hi == end or key(hi) >= k.
template <typename Key>
std::int64_t Bisect(const Key &key, int k, std::int64_t lo, std::int64_t hi)
{
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (key(mid) < k)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

// First index i in [from, to) with key(i) >= k for a key that never decreases
// with i: galloping from `from`, then bisection; to when there is none.
template <typename Key>
std::int64_t LowerBound(const Key &key, int k, std::int64_t from, std::int64_t to)
{
    if (from >= to || key(from) >= k)
        return from;
    std::int64_t lo = from, hi = from + 1, step = 1; // key(lo) < k
    while (hi < to && key(hi) < k) {
        lo = hi;
        step *= 2;
        hi = lo + step;
    }
    hi = std::min(hi, to);
    return Bisect(key, k, lo, hi);
}

// LowerBound when the answer is expected near guess: galloping outward from
// it. key(from - 1) < k is assumed.
template <typename Key>
std::int64_t LowerBoundNear(const Key &key, int k, std::int64_t from, std::int64_t to, std::int64_t guess)
{
    guess = std::clamp(guess, from, to);
    std::int64_t lo, hi, step = 1; // key(lo) < k (lo may be from - 1); hi == to or key(hi) >= k
    if (guess < to && key(guess) < k) {
        lo = guess;
        hi = guess + 1;
        while (hi < to && key(hi) < k) {
            lo = hi;
            step *= 2;
            hi = lo + step;
        }
        hi = std::min(hi, to);
    } else {
        hi = guess;
        lo = guess - 1;
        while (lo >= from && key(lo) >= k) {
            hi = lo;
            step *= 2;
            lo = hi - step;
        }
        lo = std::max(lo, from - 1);
    }
    return Bisect(key, k, lo, hi);
}

// Rows of the extreme values of y[s..e], lowest first; false when a row is
// far or a value NaN.
bool ExtremeRows(const TMapper &map, const TSeriesSummary::TYRange &r, int &lo, int &hi)
{
    if (r.HasNaN || !r.HasValue)
        return false;
    // Rows follow the values monotonically, whichever way the axis runs.
    const int ra = map.Ys.ValueToPixel(r.Min), rb = map.Ys.ValueToPixel(r.Max);
    lo = std::min(ra, rb);
    hi = std::max(ra, rb);
    return !Far(lo) && !Far(hi);
}

// Whether a segment of the run s..e starts on the extreme row `row`, which the
// run's last point lies on: only when the row is reached before the final
// stretch of points on it.
bool ExtremeCovered(const TMapper &map, const TSeriesSummary &summary, std::int64_t s, std::int64_t e, int row)
{
    const int j = summary.TrailingRunStart(map.Y, int(s), int(e),
                                           [&](double v) { return map.Ys.ValueToPixel(v) == row; });
    int lo = 0, hi = 0;
    return j > s && ExtremeRows(map, summary.YRange(map.Y, int(s), int(j - 1)), lo, hi) && (lo == row || hi == row);
}

// X never decreases, so the pixel column never moves backward along the series
// (forward on a reversed axis): columns are found by search and only the
// segments near the clip are looked at.
// The runs of points per pixel column, for an X array that never decreases.
struct TColumnRuns {
    std::int64_t First = 0, End = 0;
    std::vector<std::int64_t> Starts; // run starts in [First, End), then End
    std::vector<int> Columns;         // the pixel column of each run
};

void FindColumnRuns(const TMapper &map, const TRect &clip, std::int64_t n, TColumnRuns &runs)
{
    const int dir = map.Xs.PixelScale() < 0 ? -1 : 1;
    const auto key = [&](std::int64_t i) { return dir * map.Px(i); };
    const int kLo = dir > 0 ? clip.Left : -(clip.Right - 1);
    const int kHi = dir > 0 ? clip.Right - 1 : -clip.Left;
    // Points wholly left or right of the clip need no run; the segment entering is kept.
    runs.First = LowerBound(key, kLo, 0, n);
    runs.End = LowerBound(key, kHi + 1, runs.First, n);
    runs.Starts.clear();
    runs.Columns.clear();
    // Runs tend to be as long as the one before (evenly sampled data).
    std::int64_t runLength = std::max<std::int64_t>(1, (runs.End - runs.First) / std::max(1, kHi - kLo + 1));
    for (std::int64_t s = runs.First; s < runs.End;) {
        const int k = key(s);
        runs.Starts.push_back(s);
        runs.Columns.push_back(dir * k);
        const std::int64_t next = LowerBoundNear(key, k + 1, s + 1, runs.End, s + runLength);
        runLength = next - s;
        s = next;
    }
    runs.Starts.push_back(runs.End);
}

// The sixteen curves of a recording share one array of times: their column runs
// are the same, found once per mapping. The entry holds the array, so that its
// address cannot come back with other values while the entry lives.
struct TSharedRuns {
    std::shared_ptr<const double[]> X;
    std::int64_t N = -1;
    const Tgw_Scale *Xs = nullptr;
    double Min = 0, Max = 0, Scale = 0;
    int Origin = 0, ClipLeft = 0, ClipRight = 0;
    TColumnRuns Runs;
};

TSharedRuns &SharedRunsCache()
{
    static TSharedRuns cache;
    return cache;
}

const TColumnRuns &SharedColumnRuns(const TMapper &map, const TRect &clip, std::int64_t n,
                                    const std::shared_ptr<const double[]> &sharedX, TColumnRuns &own)
{
    TSharedRuns &cache = SharedRunsCache();
    if (!sharedX || sharedX.get() != map.X) {
        FindColumnRuns(map, clip, n, own);
        return own;
    }
    const double lo = map.Xs.Min(), hi = map.Xs.Max(), scale = map.Xs.PixelScale();
    const int origin = map.Xs.ValueToPixel(lo);
    if (cache.X != sharedX || cache.N != n || cache.Xs != &map.Xs || cache.Min != lo || cache.Max != hi
        || cache.Scale != scale || cache.Origin != origin || cache.ClipLeft != clip.Left
        || cache.ClipRight != clip.Right) {
        cache.X = sharedX;
        cache.N = n;
        cache.Xs = &map.Xs;
        cache.Min = lo;
        cache.Max = hi;
        cache.Scale = scale;
        cache.Origin = origin;
        cache.ClipLeft = clip.Left;
        cache.ClipRight = clip.Right;
        FindColumnRuns(map, clip, n, cache.Runs);
    }
    return cache.Runs;
}

void ReduceSorted(const TMapper &map, TLineBatch &batch, std::int64_t n, const TSeriesSummary &summary,
                  const std::shared_ptr<const double[]> &sharedX)
{
    const TRect &clip = batch.Clip();
    TColumnReducer reducer(map, batch);
    TColumnRuns own;
    const TColumnRuns &runs = SharedColumnRuns(map, clip, n, sharedX, own);
    const std::int64_t runCount = std::int64_t(runs.Columns.size());
    // The points a run ends on lie far apart in memory, each on a page of its
    // own, so they are asked for all at once first: the lookups of their pages
    // and their reads then overlap. Then, some runs ahead of their use, the
    // summary is read and the points whose extremes it does not settle are
    // asked for.
    for (std::int64_t r = 0; r < runCount; ++r)
        summary.Prefetch(map.Y.Values, int(runs.Starts[r + 1]));
    constexpr std::int64_t Plan = 8, Ring = 16;
    TSeriesSummary::TPendingYRange pending[Ring];
    const auto plan = [&](std::int64_t r) {
        pending[r % Ring] = summary.BeginYRange(map.Y.Values, int(runs.Starts[r]), int(runs.Starts[r + 1] - 1));
    };
    for (std::int64_t r = 0; r < std::min(Plan, runCount); ++r)
        plan(r);
    if (runs.First > 0 && runs.First < n)
        batch.Segment(map.P(runs.First - 1), map.P(runs.First));
    int nextRow = runs.First < runs.End ? map.Py(runs.First) : 0;
    for (std::int64_t r = 0; r < runCount; ++r) {
        if (r + Plan < runCount)
            plan(r + Plan);
        const std::int64_t s = runs.Starts[r];
        const std::int64_t next = runs.Starts[r + 1];
        const std::int64_t e = next - 1;
        const int x = runs.Columns[r];
        const int firstRow = nextRow;
        const QPoint last(x, e == s ? firstRow : map.Py(e));
        int lo = 0, hi = 0;
        if (e == s || !reducer.Visible(x)) {
            // no inner segment, or none that shows
        } else if (!ExtremeRows(map, summary.EndYRange(map.Y, pending[r % Ring]), lo, hi)) {
            reducer.Scan(s, e, x);
        } else if (lo < hi) {
            const bool loCovered = last.y() != lo || ExtremeCovered(map, summary, s, e, lo);
            const bool hiCovered = last.y() != hi || ExtremeCovered(map, summary, s, e, hi);
            reducer.Span(x, lo, hi, loCovered, hiCovered);
        }
        if (next < n) {
            const int nextColumn = r + 1 < runCount ? runs.Columns[r + 1] : map.Px(next);
            nextRow = map.Py(next);
            batch.Segment(last, QPoint(nextColumn, nextRow));
        }
    }
}

// Any order of X: one pass converting every point once; each run of points in
// the same column is reduced when it ends.
void ReduceUnsorted(const TMapper &map, TLineBatch &batch, std::int64_t n)
{
    TColumnReducer reducer(map, batch);
    QPoint prev = map.P(0);
    std::int64_t s = 0;
    int lo = prev.y(), hi = lo;
    bool loCovered = false, hiCovered = false, far = Far(lo);
    const auto endRun = [&](std::int64_t e) {
        if (e == s || !reducer.Visible(prev.x()))
            return;
        if (far)
            reducer.Scan(s, e, prev.x());
        else
            reducer.Span(prev.x(), lo, hi, loCovered, hiCovered);
    };
    for (std::int64_t i = 1; i < n; ++i) {
        const QPoint p = map.P(i);
        if (p.x() != prev.x()) {
            endRun(i - 1);
            batch.Segment(prev, p);
            s = i;
            lo = hi = p.y();
            loCovered = hiCovered = false;
            far = Far(lo);
        } else if (p.y() != prev.y()) {
            // The segment from prev starts on prev's row; a new extreme is only reached.
            loCovered = loCovered || prev.y() == lo;
            hiCovered = hiCovered || prev.y() == hi;
            if (p.y() < lo) {
                lo = p.y();
                loCovered = false;
            } else if (p.y() > hi) {
                hi = p.y();
                hiCovered = false;
            }
            far = far || Far(p.y());
        }
        prev = p;
    }
    endRun(n - 1);
}

TRect Intersect(const TRect &a, const TRect &b)
{
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

} // namespace

bool CanReduce(const TPen &pen)
{
    return (pen.Style == psSolid || pen.Style == psInsideFrame) && pen.Width <= 1 && pen.Mode == pmCopy &&
           (ToQColor(pen.Color).alpha() == 255 || pen.Color == colors::clNone);
}

void DrawSegments(TCanvas &canvas, const Tgw_Scale &xs, const Tgw_Scale &ys, const double *x, TScaledValues y,
                  int count, const TRect *clip)
{
    if (count < 2 || canvas.Pen().Style == psClear)
        return;
    // A thin line stays inside the box of its ends; a wide pen reaches beyond
    // it by half its width.
    const int margin = canvas.Pen().Width > 1 ? canvas.Pen().Width : 0;
    const TMapper map{xs, ys, x, y};
    QPoint pts[2] = {QPoint(), map.P(0)};
    for (int i = 1; i < count; ++i) {
        pts[0] = pts[1];
        pts[1] = map.P(i);
        if (Far(pts[0]) && Far(pts[1]))
            continue;
        if (clip && OutsideRect(pts[0], pts[1], *clip, margin))
            continue;
        canvas.Polyline(pts, 2);
    }
}

void DrawReduced(TCanvas &canvas, const Tgw_Scale &xs, const Tgw_Scale &ys, const double *x, TScaledValues y,
                 int count, const TRect &clip, const TSeriesSummary *summary,
                 const std::shared_ptr<const double[]> &sharedX)
{
    if (count < 2)
        return;
    const TRect area = Intersect(clip, canvas.ClipRect());
    if (area.IsEmpty() || !canvas.IsBound())
        return;
    const TMapper map{xs, ys, x, y};
    TLineBatch batch(area);
    // A summary of the raw values tells nothing of values scaled by 0 or infinity.
    if (summary && summary->Count() == count && summary->XNonDecreasing() && TScaledValues::KeepsOrder(y.Factor))
        ReduceSorted(map, batch, count, *summary, sharedX);
    else
        ReduceUnsorted(map, batch, count);
    canvas.Lines(batch.Lines().data(), int(batch.Lines().size()));
}

void DrawLine(TCanvas &canvas, const Tgw_Scale &xs, const Tgw_Scale &ys, const double *x, TScaledValues y,
              int count, const TRect &clip, const TSeriesSummary *summary,
              const std::shared_ptr<const double[]> &sharedX)
{
    if (canvas.Pen().Style == psClear)
        return;
    if (CanReduce(canvas.Pen()))
        DrawReduced(canvas, xs, ys, x, y, count, clip, summary, sharedX);
    else
        DrawSegments(canvas, xs, ys, x, y, count, &clip);
}

void ForgetSharedColumnRuns()
{
    SharedRunsCache() = {};
}

} // namespace SeriesRaster
