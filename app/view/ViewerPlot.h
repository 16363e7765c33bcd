#pragma once

#include "ChannelTable.h"
#include "IntervalMarkers.h"

#include <array>

class QObject;
class Tgw_LineMarker;
class Tgw_XYLine;
class Tgw_XYPlot;

// What the viewer puts on its plot besides the design: the zero lines, the
// interval markers and one line series per channel in the channel's colour.
struct ViewerPlotItems {
    Tgw_LineMarker *YAxis = nullptr; // vertical zero line
    Tgw_LineMarker *XAxis = nullptr; // horizontal zero line
    IntervalMarkers Interval;
    std::array<Tgw_XYLine *, kChannelCount> Lines{}; // channel n is Lines[n - 1]
};

// Gives `plot` the stored design of XYPlot1 and attaches the items, named as
// in the window ("MarkA", "Line1", ..., "line6", ...) and owned by `owner`.
// Markers come first, then the series, so they are drawn in the window's order.
ViewerPlotItems SetUpViewerPlot(Tgw_XYPlot &plot, QObject *owner);
