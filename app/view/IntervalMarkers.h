#pragma once

#include "MarkerReadouts.h"

class Tgw_Axis;
class Tgw_ImageMarker;
class Tgw_LineMarker;

// The interval markers A and B on the plot: a vertical line each, labelled by
// its 9 x 9 picture. The plot's markers, not owned.
struct IntervalMarkers {
    Tgw_LineMarker *MarkA = nullptr;
    Tgw_LineMarker *MarkB = nullptr;
    Tgw_ImageMarker *iMarkA = nullptr;
    Tgw_ImageMarker *iMarkB = nullptr;

    // A left click at the snapped time `time`: the first sets A, every further
    // one moves B. The picture goes to half the height of the left axis range.
    void Place(double time, const Tgw_Axis &left) const;
    // A right click: B goes first, then A; nothing when neither is set.
    void Remove() const;
    // Keeps the pictures at half height after a zoom, pan or autoscale.
    void CentrePictures(const Tgw_Axis &left) const;
    // The times of the markers that are set.
    readouts::MarkerPositions Positions() const;
};
