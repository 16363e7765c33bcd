#pragma once

#include "IntervalReadouts.h"

#include <QString>

#include <optional>

class GridStore;

// The texts of the interval page, worked out the way the page fills its
// labels, step by step: a failure part-way keeps what was set before it.
// Widget-free: the window shows these texts, the render command prints them.
namespace readouts {

// Each marker's time and the active channel's value there; for the interval
// between them ΔT, maximum, minimum and average. Empty where nothing is shown.
struct MarkerTexts {
    QString TimeA, ValueA, TimeB, ValueB, DeltaT, Max, Min, Ave;
    friend bool operator==(const MarkerTexts &, const MarkerTexts &) = default;
};

// Marker times in seconds; a marker that is not set has none.
struct MarkerPositions {
    std::optional<double> A, B;
};

// Both markers' time and value texts for channel ch (0 reads the time column),
// values times `power`. A marker not set empties its texts; B not set empties
// the interval's texts too. Throws QmvError on a cell that is no number.
void UpdateMarkerReadouts(MarkerTexts &texts, const GridStore &grid, const TimeLookup &lookup, int ch, double power,
                          const MarkerPositions &markers);

// Only with both markers set: ΔT and the statistics, from the marker times as
// the time texts show them. Equal times give the value at A as maximum and
// minimum and no average; B before A gives what A before B gives, with ΔT
// negative. Throws QmvError on a cell that is no number.
void UpdateIntervalData(MarkerTexts &texts, const GridStore &grid, const TimeLookup &lookup, int ch, double power,
                        const MarkerPositions &markers);

// Either of the two above.
using ReadoutStep = decltype(&UpdateMarkerReadouts);

} // namespace readouts
