#include "BlockReader.h"

#include "GridStore.h"
#include "HelperThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The start of the first line that begins at or after `from`, or end.
const char *LineStartFrom(const char *from, const char *end)
{
    for (const char *q = from; q < end; ++q) {
        if (*q == '\n')
            return q + 1;
        if (*q == '\r')
            return (q + 1 < end && q[1] == '\n') ? q + 2 : q + 1;
    }
    return end;
}

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

} // namespace

long long CountLineEnds(const char *p, const char *end)
{
    long long n = 0;
    // A CR counts unless an LF follows it; that LF counts instead.
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - p >= 17) {
        // Byte counters, summed before any can pass 255.
        __m128i counts = _mm_setzero_si128();
        for (int k = 0; k < 127 && end - p >= 17; ++k, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
            const __m128i isLf = _mm_cmpeq_epi8(v, lf);
            const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(v, cr));
            counts = _mm_sub_epi8(counts, isLf); // a match is -1
            counts = _mm_sub_epi8(counts, loneCr);
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        n += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    for (; p < end; ++p)
        n += *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'));
    return n;
}

BlockReader::BlockReader(GridStore &grid, qint64 minParallelBytes)
    : grid_(grid), minParallel_(minParallelBytes)
{
}

BlockReader::~BlockReader() = default;

// Seconds per byte of the block: reading the first share, counting its lines,
// reading the rest, and what else the helper did. Both threads should end
// together: share * read = share * count + (1 - share) * rest + extra.
void BlockReader::Balance(double read, double count, double rest, double extra)
{
    if (!(read > 0) || !(rest > 0))
        return;
    const double ideal = (rest + extra) / (read - count + rest);
    share_ = std::clamp(0.5 * share_ + 0.5 * ideal, 0.2, 0.9);
}

const char *BlockReader::ReadOnOne(const char *p, const char *end, int rows, const std::function<bool(double)> &tick,
                                   End &how, const char *blockBegin, double blockBytes)
{
    GridStore::RowWriter w(grid_);
    const char *q = w.ReadRows(grid_.NextRow(), rows, p, end, nullptr, [&](const char *at) {
        return !tick || tick(double(at - blockBegin) / blockBytes);
    });
    grid_.Commit(w);
    how = w.Failed() ? End::Failed : w.Stopped() ? End::Stopped : End::Read;
    return q;
}

const char *BlockReader::Read(const char *p, const char *end, int rows, const std::function<bool(double)> &tick,
                              End &how, const std::function<void()> &alsoOnHelper)
{
    how = End::Read;
    const double bytes = double(std::max<qint64>(end - p, 1));
    const int first = grid_.NextRow();
    const bool big = minParallel_ >= 0 && end - p >= std::max<qint64>(minParallel_, 2) && rows - first > 1;
    const char *mid = big ? LineStartFrom(p + qint64(double(end - p) * share_), end) : end;
    if (mid <= p || mid >= end)
        return ReadOnOne(p, end, rows, tick, how, p, bytes);

    if (!helper_)
        helper_ = std::make_unique<HelperThread>();
    GridStore::RowWriter a(grid_);
    GridStore::RowWriter b(grid_);
    std::atomic<bool> stop{false};
    long long secondFirst = LLONG_MAX;
    const char *secondEnd = mid;
    double countTime = 0, secondTime = 0, extraTime = 0;
    helper_->Start([&] {
        const auto start = std::chrono::steady_clock::now();
        secondFirst = first + CountLineEnds(p, mid);
        countTime = Seconds(start);
        if (secondFirst < rows)
            secondEnd = b.ReadRows(int(secondFirst), rows, mid, end, &stop);
        secondTime = Seconds(start) - countTime;
        if (!stop) {
            // The rows of the next block, about as many as this one's.
            const int next = std::max(b.EndRow(), int(std::min<long long>(secondFirst, rows)));
            grid_.PrepareRows(next, (next - first) * 5 / 4);
            if (alsoOnHelper)
                alsoOnHelper();
            extraTime = Seconds(start) - countTime - secondTime;
        }
    });
    // The helper uses what lives here: it is waited for however this ends.
    struct Join {
        HelperThread &h;
        std::atomic<bool> &stop;
        bool waited = false;
        void Wait()
        {
            waited = true;
            h.Wait();
        }
        ~Join()
        {
            if (!waited) {
                stop = true;
                try {
                    h.Wait();
                } catch (...) {
                }
            }
        }
    } join{*helper_, stop};
    // Both halves move on at about the same pace.
    const double firstBytes = double(mid - p);
    const auto firstStart = std::chrono::steady_clock::now();
    const char *firstEnd = a.ReadRows(first, rows, p, mid, nullptr, [&](const char *at) {
        return !tick || tick(double(at - p) / firstBytes);
    });
    const double firstTime = Seconds(firstStart);
    if (a.Failed() || a.Stopped())
        stop = true; // the second half comes after a row the load stops at
    join.Wait();
    grid_.Commit(a);
    if (a.Failed() || a.Stopped()) {
        how = a.Failed() ? End::Failed : End::Stopped;
        return firstEnd;
    }
    if (a.EndRow() >= rows)
        return firstEnd;
    if (firstEnd != mid || a.EndRow() != secondFirst) // not expected; read the rest the plain way
        return ReadOnOne(firstEnd, end, rows, tick, how, p, bytes);
    grid_.Commit(b);
    how = b.Failed() ? End::Failed : b.Stopped() ? End::Stopped : End::Read;
    if (how == End::Read && secondEnd == end)
        Balance(firstTime / firstBytes, countTime / firstBytes, secondTime / double(end - mid), extraTime / bytes);
    return secondEnd;
}
