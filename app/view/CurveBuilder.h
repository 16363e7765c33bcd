#pragma once

#include "MemoryBudget.h"

#include <QtGlobal>

class GridStore;
class Tgw_XYLine;

// Turns grid column n into the points of channel n's curve: x the time
// column, y the column's values times the channel's multiplier, one point per
// data row, as Clear and AddXY row by row would make them. Where the load read
// the numbers with the rows, the curve shares them instead of copying.
class CurveBuilder {
public:
    // Rebuilds `line` from column n, then shows it when `visible`. A cell
    // that is no number throws QmvError naming it; the points before it stay
    // and the line's Active flag is left as it was.
    void Build(Tgw_XYLine &line, const GridStore &grid, int n, double power, bool visible,
               const MemoryFiguresSource &memory = {});

private:
    // Extents of the time column last given to a curve, shared by all channels.
    struct TimeExtents {
        quint64 Generation = ~quint64(0);
        int Count = -1;
        double Min = 0, Max = 0;
    } timeExtents_;
};
