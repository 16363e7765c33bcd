#include "PrepareCurves.h"

#include "HelperThread.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h" // Tgw_XYLine.h needs it to be complete

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int kPrepareFrom = 100000;

// Points made ready at a time: small enough for the event loop to turn often,
// also when they come from the disk (4 MB of numbers).
constexpr int kPiece = 1 << 19;

// The lines of one thread, one piece after another.
struct Queue {
    std::vector<Tgw_XYLine *> lines;
    std::vector<bool> xRises; // known of the line's X as a whole
    size_t at = 0;
    bool Done() const { return at == lines.size(); }
    void Add(Tgw_XYLine *line, bool rises)
    {
        lines.push_back(line);
        xRises.push_back(rises);
    }
    void Step()
    {
        Tgw_XYLine *line = lines[at];
        const int ready = line->PrepareDrawing(0);
        if (line->PrepareDrawing(ready + kPiece, xRises[at]) >= line->Count())
            ++at;
    }
};

// Whether x[0..count) never falls, looked at a piece at a time with `between`
// after each: the times of a long recording may have to come from the disk.
bool NonDecreasingInPieces(const double *x, int count, const std::function<void()> &between)
{
    for (long long from = 0; from + 1 < count; from += kPiece) {
        if (!TSeriesSummary::NonDecreasing(x + from, int(std::min<long long>(count - from, kPiece + 1))))
            return false;
        if (between)
            between();
    }
    return true;
}

// Lines of one recording share their X array: whether it ever falls is found
// once for them all, not once per line.
std::vector<bool> XRises(const std::vector<Tgw_XYLine *> &lines, const std::function<void()> &between)
{
    std::vector<std::pair<const double *, bool>> found;
    std::vector<bool> rises;
    for (const Tgw_XYLine *line : lines) {
        const double *x = line->XValues();
        auto it = std::find_if(found.begin(), found.end(), [x](const auto &f) { return f.first == x; });
        if (it == found.end()) {
            // Over the longest of the lines: it holds then for every shorter one.
            int longest = 0;
            for (const Tgw_XYLine *other : lines)
                if (other->XValues() == x)
                    longest = std::max(longest, other->Count());
            it = found.insert(found.end(), {x, NonDecreasingInPieces(x, longest, between)});
        }
        rises.push_back(it->second);
    }
    return rises;
}

} // namespace

bool WorthPreparing(const Tgw_XYLine &line)
{
    return line.Active() && line.Count() >= kPrepareFrom;
}

void PrepareCurves(const std::vector<Tgw_XYLine *> &lines, const std::function<void()> &between,
                   const std::function<void()> &alsoOnHelper)
{
    // Lines in turn for two helpers: no line is ever worked on by both. This
    // thread only waits, running `between` now and then: the points of a long
    // recording may have to come from the disk.
    Queue first, second;
    const std::vector<bool> rises = XRises(lines, between);
    for (size_t i = 0; i < lines.size(); ++i)
        (i % 2 ? second : first).Add(lines[i], rises[i]);
    std::unique_ptr<HelperThread> helpers[2];
    Queue *queues[2] = {&first, &second};
    const std::function<void()> *also = alsoOnHelper ? &alsoOnHelper : nullptr; // not run yet
    while (!first.Done() || !second.Done()) {
        for (int h = 0; h < 2; ++h) {
            if (queues[h]->Done())
                continue;
            if (!helpers[h])
                helpers[h] = std::make_unique<HelperThread>();
            helpers[h]->Start([&, h] {
                if (h == 1 && std::exchange(also, nullptr))
                    alsoOnHelper();
                queues[h]->Step();
            });
        }
        HelperThread::WaitForAll({helpers[0].get(), helpers[1].get()}, between);
        if (between)
            between();
    }
    if (also)
        alsoOnHelper();
}
