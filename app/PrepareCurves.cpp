#include "PrepareCurves.h"

#include "HelperThread.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h" // Tgw_XYLine.h needs it to be complete

#include <memory>

void PrepareCurves(const std::vector<Tgw_XYLine *> &lines, const std::function<void()> &between)
{
    std::unique_ptr<HelperThread> helper;
    for (size_t i = 0; i < lines.size(); i += 2) {
        Tgw_XYLine *second = i + 1 < lines.size() ? lines[i + 1] : nullptr;
        if (second) {
            if (!helper)
                helper = std::make_unique<HelperThread>();
            helper->Start([second] { second->PrepareDrawing(); });
        }
        lines[i]->PrepareDrawing();
        if (second)
            helper->Wait();
        if (between)
            between();
    }
}
