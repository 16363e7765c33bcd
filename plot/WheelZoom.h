#pragma once

#include "DragRect.h"

#include <optional>

// The arithmetic of zooming with the mouse wheel, free of any widget.

// One notch of a common wheel, in the units of QWheelEvent::angleDelta.
inline constexpr int WheelNotch = 120;
// How much one notch zooms.
inline constexpr double WheelNotchZoom = 1.25;

// The factor a span is multiplied by for a turn of angleDelta units: 1 / 1.25
// for a notch away from the user (zoom in), 1.25 for one towards the user; a
// high-resolution wheel's part of a notch zooms by that part, 1.25^(-delta/120).
double WheelSpanFactor(int angleDelta);

// The range min..max with its span multiplied by factor about the value at:
// `at` keeps its share of the span on either side, so it stays on the same
// pixel. Nothing when an end is not finite or the ends fall together (a range
// that the next SetMinMax would widen to something else).
std::optional<TValueRange> ZoomedAbout(double min, double max, double at, double factor);
