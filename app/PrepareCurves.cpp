#include "PrepareCurves.h"

#include "HelperThread.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h" // Tgw_XYLine.h needs it to be complete

#include <memory>

namespace {

// Points made ready at a time: small enough for the event loop to turn often.
constexpr int kPiece = 1 << 21;

// The lines of one thread, one piece after another.
struct Queue {
    std::vector<Tgw_XYLine *> lines;
    size_t at = 0;
    bool Done() const { return at == lines.size(); }
    void Step()
    {
        Tgw_XYLine *line = lines[at];
        const int ready = line->PrepareDrawing(0);
        if (line->PrepareDrawing(ready + kPiece) >= line->Count())
            ++at;
    }
};

} // namespace

void PrepareCurves(const std::vector<Tgw_XYLine *> &lines, const std::function<void()> &between)
{
    // Every other line for the helper: no line is ever worked on by both threads.
    Queue mine, helpers;
    for (size_t i = 0; i < lines.size(); ++i)
        (i % 2 ? helpers : mine).lines.push_back(lines[i]);
    std::unique_ptr<HelperThread> helper;
    while (!mine.Done() || !helpers.Done()) {
        const bool both = !helpers.Done();
        if (both) {
            if (!helper)
                helper = std::make_unique<HelperThread>();
            helper->Start([&helpers] { helpers.Step(); });
        }
        if (!mine.Done())
            mine.Step();
        if (both)
            helper->Wait();
        if (between)
            between();
    }
}
