#include "BlockReader.h"

#include "GridStore.h"
#include "HelperThread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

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

namespace {

// Slices of a block that the two threads take in turn: this thread from the
// front, the helper from the back, until they meet. Small enough that neither
// waits long for the other's last one.
constexpr int kSlices = 32;

class SliceClaims {
public:
    explicit SliceClaims(int count) : back_(count) {}
    // -1 once every slice is taken.
    int FromFront()
    {
        std::lock_guard lock(m_);
        return front_ < back_ ? front_++ : -1;
    }
    int FromBack()
    {
        std::lock_guard lock(m_);
        return front_ < back_ ? --back_ : -1;
    }
    // Nothing more is taken from either end.
    void Close()
    {
        std::lock_guard lock(m_);
        back_ = front_;
    }

private:
    std::mutex m_;
    int front_ = 0;
    int back_;
};

} // namespace

const char *BlockReader::Read(const char *p, const char *end, int rows, const std::function<bool(double)> &tick,
                              End &how, const std::function<void()> &alsoOnHelper)
{
    how = End::Read;
    const double bytes = double(std::max<qint64>(end - p, 1));
    const int first = grid_.NextRow();
    const bool big = minParallel_ >= 0 && end - p >= std::max<qint64>(minParallel_, 2) && rows - first > 1;
    // Slices start at line starts; empty ones are left out.
    std::vector<const char *> cuts{p};
    if (big)
        for (int i = 1; i < kSlices; ++i)
            if (const char *c = LineStartFrom(p + qint64(double(end - p) * i / kSlices), end); c > cuts.back() && c < end)
                cuts.push_back(c);
    cuts.push_back(end);
    const int n = int(cuts.size()) - 1;
    if (n < 2)
        return ReadOnOne(p, end, rows, tick, how, p, bytes);

    if (!helper_)
        helper_ = std::make_unique<HelperThread>();
    std::vector<std::unique_ptr<GridStore::RowWriter>> writers;
    for (int i = 0; i < n; ++i)
        writers.push_back(std::make_unique<GridStore::RowWriter>(grid_));
    std::vector<const char *> stops(size_t(n), nullptr); // where each slice's reading ended; null: not read
    SliceClaims claims(n);
    std::atomic<bool> stop{false};
    std::atomic<qint64> frontDone{0}; // bytes of the block read from the front
    // The helpers use what lives here: they are waited for however this ends.
    struct Join {
        std::array<HelperThread *, 2> helpers;
        std::atomic<bool> &stop;
        bool waited = false;
        ~Join()
        {
            if (waited)
                return;
            stop = true;
            for (HelperThread *h : helpers) {
                if (!h)
                    continue;
                try {
                    h->Wait();
                } catch (...) {
                }
            }
        }
    } join{{helper_.get(), nullptr}, stop};
    // From the back, after the first row of every slice is known from the line
    // ends before it.
    helper_->Start([&] {
        std::vector<long long> firstRow(size_t(n) + 1);
        firstRow[0] = first;
        for (int i = 0; i < n; ++i)
            firstRow[size_t(i) + 1] = firstRow[size_t(i)] + CountLineEnds(cuts[size_t(i)], cuts[size_t(i) + 1]);
        // The next block's rows, about as many as this one's; and what else the
        // caller has for this thread. Meanwhile the other thread reads slices.
        const long long after = std::min<long long>(firstRow[size_t(n)], rows);
        grid_.PrepareRows(int(after), int((after - first) * 5 / 4));
        if (alsoOnHelper)
            alsoOnHelper();
        for (int i; !stop.load(std::memory_order_relaxed) && (i = claims.FromBack()) >= 0;) {
            if (firstRow[size_t(i)] >= rows)
                continue; // beyond the rows to fill
            stops[size_t(i)] = writers[size_t(i)]->ReadRows(int(firstRow[size_t(i)]), rows, cuts[size_t(i)],
                                                           cuts[size_t(i) + 1], &stop);
        }
    });
    // From the front, each slice starting at the row the one before ended at:
    // on this thread when the numbers are in memory; on a helper when they are
    // in a cache file, whose writes may wait for the system's write-back, while
    // this thread only waits and turns the event loop.
    const bool frontOnHelper = grid_.ColumnsInFile();
    if (frontOnHelper && !front_)
        front_ = std::make_unique<HelperThread>();
    const auto readFront = [&] {
        int row = first;
        for (int i; !stop.load(std::memory_order_relaxed) && (i = claims.FromFront()) >= 0;) {
            GridStore::RowWriter &w = *writers[size_t(i)];
            stops[size_t(i)] = w.ReadRows(row, rows, cuts[size_t(i)], cuts[size_t(i) + 1], &stop, [&](const char *at) {
                frontDone.store(at - p, std::memory_order_relaxed);
                return frontOnHelper || !tick || tick(double(at - p) / bytes);
            });
            if (w.Failed() || w.Stopped() || stops[size_t(i)] != cuts[size_t(i) + 1] || w.EndRow() >= rows) {
                // What lies behind is not wanted.
                stop = true;
                claims.Close();
                break;
            }
            row = w.EndRow();
            frontDone.store(cuts[size_t(i) + 1] - p, std::memory_order_relaxed);
        }
    };
    if (frontOnHelper) {
        join.helpers[1] = front_.get();
        front_->Start(readFront);
    }
    else
        readFront();
    // The back may still wait for the disk or a pipe (reading the next block):
    // the event loop keeps turning meanwhile, also once cancelled, and a cancel
    // stops the slices.
    bool cancelled = false;
    HelperThread::WaitForAll({frontOnHelper ? front_.get() : nullptr, helper_.get()}, [&] {
        if (tick && !tick(double(frontDone.load(std::memory_order_relaxed)) / bytes)) {
            cancelled = true;
            stop = true;
        }
    });
    join.waited = true;
    // In order, as far as the slices join up.
    for (int i = 0; i < n; ++i) {
        GridStore::RowWriter &w = *writers[size_t(i)];
        if (!stops[size_t(i)] || w.FirstRow() != grid_.NextRow()) {
            if (cancelled) { // the slices stopped before this one
                how = End::Stopped;
                return cuts[size_t(i)];
            }
            return ReadOnOne(cuts[size_t(i)], end, rows, tick, how, p, bytes); // not expected; the plain way
        }
        grid_.Commit(w);
        if (w.Failed() || w.Stopped()) {
            how = w.Failed() ? End::Failed : End::Stopped;
            return stops[size_t(i)];
        }
        if (grid_.NextRow() >= rows)
            return stops[size_t(i)];
        if (stops[size_t(i)] != cuts[size_t(i) + 1]) // not expected; the plain way
            return ReadOnOne(stops[size_t(i)], end, rows, tick, how, p, bytes);
    }
    if (cancelled)
        how = End::Stopped; // after the whole block: it ends there
    return end;
}
