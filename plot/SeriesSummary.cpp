#include "SeriesSummary.h"

#include <algorithm>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int BlockShift = TSeriesSummary::BlockShift;
constexpr int BlockSize = TSeriesSummary::BlockSize;
constexpr int FanShift = TSeriesSummary::FanShift;
constexpr int Fan = TSeriesSummary::Fan;
constexpr double PlusInf = std::numeric_limits<double>::infinity();

// Extremes of values, and whether any is NaN: std::min/max keep their first
// argument against a NaN, so a NaN is passed over.
bool ScanExtremes(const double *v, std::int64_t n, double &mn, double &mx)
{
    bool nan = false;
    std::int64_t i = 0;
#if defined(__SSE2__)
    // minpd/maxpd return their second operand when either is NaN, which is what
    // std::min(mn, v)/std::max(mx, v) do; two registers each, so that the
    // comparisons need not wait for each other.
    __m128d mnA = _mm_set1_pd(mn), mnB = mnA, mxA = _mm_set1_pd(mx), mxB = mxA;
    __m128d unordered = _mm_setzero_pd();
    for (; i + 4 <= n; i += 4) {
        const __m128d a = _mm_loadu_pd(v + i), b = _mm_loadu_pd(v + i + 2);
        mnA = _mm_min_pd(a, mnA);
        mxA = _mm_max_pd(a, mxA);
        mnB = _mm_min_pd(b, mnB);
        mxB = _mm_max_pd(b, mxB);
        unordered = _mm_or_pd(unordered, _mm_or_pd(_mm_cmpunord_pd(a, a), _mm_cmpunord_pd(b, b)));
    }
    nan = _mm_movemask_pd(unordered) != 0;
    alignas(16) double lanes[4];
    _mm_store_pd(lanes, mnA);
    _mm_store_pd(lanes + 2, mnB);
    for (double l : lanes)
        mn = std::min(mn, l);
    _mm_store_pd(lanes, mxA);
    _mm_store_pd(lanes + 2, mxB);
    for (double l : lanes)
        mx = std::max(mx, l);
#endif
    for (; i < n; ++i) {
        nan |= v[i] != v[i];
        mn = std::min(mn, v[i]);
        mx = std::max(mx, v[i]);
    }
    return nan;
}

// Whether x never decreases from x[from - 1] to x[to - 1] (from >= 1). In
// pieces without an early exit inside, so that each piece is compared in
// vector registers; NaN compares false.
bool NeverFalls(const double *x, std::int64_t from, std::int64_t to)
{
    constexpr std::int64_t kPiece = 4096;
    for (std::int64_t a = from; a < to; a += kPiece) {
        const std::int64_t b = std::min(to, a + kPiece);
        bool ok = true;
        for (std::int64_t i = a; i < b; ++i)
            ok &= x[i] >= x[i - 1];
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

void TSeriesSummary::Clear()
{
    m_levels.clear();
    m_count = 0;
    m_xNonDecreasing = true;
    m_hasNaN = false;
}

void TSeriesSummary::Rebuild(const double *x, const double *y, int count)
{
    Clear();
    Append(x, y, count);
}

bool TSeriesSummary::NonDecreasing(const double *x, int count)
{
    return NeverFalls(x, 1, count);
}

void TSeriesSummary::Append(const double *x, const double *y, int count, bool xRises)
{
    if (count <= m_count) {
        if (count < m_count)
            Rebuild(x, y, count);
        return;
    }
    // NaN compares false, so a NaN X ends the non-decreasing order.
    if (m_xNonDecreasing && !xRises)
        m_xNonDecreasing = NeverFalls(x, std::max(1, m_count), count);
    const int first = m_count;
    m_count = count;
    UpdateFrom(y, first);
}

void TSeriesSummary::UpdateFrom(const double *y, int firstPoint)
{
    // Level 0 blocks come from the points, each further level from the one below.
    std::int64_t below = m_count; // entries of the level below
    std::int64_t from = firstPoint;
    for (std::size_t level = 0;; ++level) {
        const int shift = level == 0 ? BlockShift : FanShift;
        const std::int64_t size = (below + (std::int64_t(1) << shift) - 1) >> shift;
        std::int64_t start = from >> shift;
        if (level == m_levels.size()) {
            // A new level summarises everything below it, not only what was appended.
            m_levels.emplace_back();
            start = 0;
        }
        TLevel &l = m_levels[level];
        l.Blocks.resize(std::size_t(size));
        l.NaN.resize(std::size_t(size));
        for (std::int64_t b = start; b < size; ++b) {
            const std::int64_t lo = b << shift, hi = std::min(below, lo + (std::int64_t(1) << shift));
            double mn = PlusInf, mx = -PlusInf;
            bool nan = false;
            if (level == 0) {
                nan = ScanExtremes(y + lo, hi - lo, mn, mx);
                m_hasNaN = m_hasNaN || nan;
            } else {
                const TLevel &d = m_levels[level - 1];
                for (std::int64_t i = lo; i < hi; ++i) {
                    mn = std::min(mn, d.Blocks[std::size_t(i)].Min);
                    mx = std::max(mx, d.Blocks[std::size_t(i)].Max);
                    nan = nan || d.NaN[std::size_t(i)];
                }
            }
            l.Blocks[std::size_t(b)] = {mn, mx};
            l.NaN[std::size_t(b)] = nan;
        }
        if (size <= Fan) {
            m_levels.resize(level + 1);
            return;
        }
        below = size;
        from = start;
    }
}

TSeriesSummary::TPendingYRange TSeriesSummary::BeginYRange(const double *y, int first, int last) const
{
    TPendingYRange q;
    double &mn = q.Min, &mx = q.Max;
    const auto scanLevel = [&](const TLevel &l, std::int64_t a, std::int64_t b) {
        for (std::int64_t i = a; i < b; ++i) {
            mn = std::min(mn, l.Blocks[std::size_t(i)].Min);
            mx = std::max(mx, l.Blocks[std::size_t(i)].Max);
        }
        if (m_hasNaN)
            for (std::int64_t i = a; i < b && !q.NaN; ++i)
                q.NaN = l.NaN[std::size_t(i)];
    };
    int ends = 0;
    const auto leavePoints = [&](std::int64_t a, std::int64_t b) {
        q.From[ends] = int(a);
        q.To[ends] = int(b);
        ++ends;
#if defined(__GNUC__)
        for (std::int64_t i = a; i < b; i += 64 / sizeof(double))
            __builtin_prefetch(y + i);
        __builtin_prefetch(y + b - 1);
#else
        (void)y;
#endif
    };
    const std::int64_t lo = std::max(first, 0), hi = std::int64_t(std::min(last, m_count - 1)) + 1;
    if (lo >= hi)
        return q;
    constexpr std::int64_t PointMask = BlockSize - 1;
    const std::int64_t a0 = (lo + PointMask) & ~PointMask, b0 = hi & ~PointMask;
    if (m_levels.empty() || a0 >= b0) {
        leavePoints(lo, hi);
        return q;
    }
    // Whole blocks first, from the highest level that fits; [l0, h0) in
    // entries of the current level.
    std::int64_t l0 = a0 >> BlockShift, h0 = b0 >> BlockShift;
    for (std::size_t level = 0; l0 < h0; ++level) {
        constexpr std::int64_t FanMask = Fan - 1;
        const std::int64_t a = (l0 + FanMask) & ~FanMask, b = h0 & ~FanMask;
        if (!(a < b && level + 1 < m_levels.size())) {
            scanLevel(m_levels[level], l0, h0);
            break;
        }
        scanLevel(m_levels[level], l0, a);
        scanLevel(m_levels[level], b, h0);
        l0 = a >> FanShift;
        h0 = b >> FanShift;
    }
    // The points at either end are left to read, unless the whole block they
    // lie in stays inside the extremes found: such points are not read at all.
    const TLevel &blocks = m_levels.front();
    for (const auto &[a, b] : {std::pair(lo, a0), std::pair(b0, hi)}) {
        if (a >= b)
            continue;
        const std::size_t block = std::size_t(a >> BlockShift);
        const TExtremes &e = blocks.Blocks[block];
        if (!(m_hasNaN && blocks.NaN[block]) && e.Min >= mn && e.Max <= mx)
            continue;
        leavePoints(a, b);
    }
    return q;
}

TSeriesSummary::TYRange TSeriesSummary::EndYRange(TScaledValues y, const TPendingYRange &q) const
{
    double mn = q.Min, mx = q.Max;
    bool nan = q.NaN;
    for (int k = 0; k < 2; ++k) {
        if (q.From[k] >= q.To[k])
            continue;
        nan = ScanExtremes(y.Values + q.From[k], q.To[k] - q.From[k], mn, mx) || nan;
    }
    if (mn <= mx && y.Factor != 1.0) {
        // The scaled extremes are the raw ones scaled, swapped by a negative factor.
        const double a = mn * y.Factor, b = mx * y.Factor;
        mn = y.Factor > 0 ? a : b;
        mx = y.Factor > 0 ? b : a;
    }
    TYRange r;
    r.HasNaN = nan;
    r.HasValue = mn <= mx;
    if (r.HasValue) {
        r.Min = mn;
        r.Max = mx;
    }
    return r;
}

TSeriesSummary::TYRange TSeriesSummary::YRange(TScaledValues y, int first, int last) const
{
    return EndYRange(y, BeginYRange(y.Values, first, last));
}

// Kept out of interprocedural analysis: a function of nothing but prefetches
// looks like one without effect, and its calls would be dropped.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::noipa]]
#endif
void TSeriesSummary::Prefetch(const double *y, int i) const
{
#if defined(__GNUC__)
    if (i < 0 || i >= m_count)
        return;
    // The cache line of point i and of the one before it.
    __builtin_prefetch(y + i);
    if (i > 0)
        __builtin_prefetch(y + i - 1);
    // The entries around it on the two lowest levels.
    std::int64_t k = std::int64_t(i) >> BlockShift;
    for (std::size_t level = 0; level < std::min<std::size_t>(2, m_levels.size()); ++level) {
        const std::vector<TExtremes> &b = m_levels[level].Blocks;
        const std::int64_t from = std::max<std::int64_t>(0, k - Fan), to = std::min<std::int64_t>(std::int64_t(b.size()) - 1, k + Fan);
        for (std::int64_t e = from; e <= to; e += 64 / sizeof(TExtremes))
            __builtin_prefetch(&b[std::size_t(e)]);
        __builtin_prefetch(&b[std::size_t(to)]);
        k >>= FanShift;
    }
#else
    (void)y;
    (void)i;
#endif
}

std::size_t TSeriesSummary::MemoryBytes() const
{
    std::size_t bytes = sizeof(*this);
    for (const TLevel &l : m_levels)
        bytes += l.Blocks.capacity() * sizeof(TExtremes) + l.NaN.capacity();
    return bytes;
}
