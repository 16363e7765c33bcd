/*
 * Turns wheel deltas into span factors and rescales a range about a fixed value, rejecting results
 * that are not finite or increasing.
 */
#include "WheelZoom.h"

#include <cmath>

double WheelSpanFactor(int angleDelta)
{
    return std::pow(WheelNotchZoom, -double(angleDelta) / WheelNotch);
}

std::optional<TValueRange> ZoomedAbout(double min, double max, double at, double factor)
{
    const TValueRange r{at - (at - min) * factor, at + (max - at) * factor};
    if (!std::isfinite(r.Min) || !std::isfinite(r.Max) || !(r.Min < r.Max))
        return std::nullopt;
    return r;
}
