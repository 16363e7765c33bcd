#pragma once

#include <cmath>
#include <cstdint>

// An array of values read as values[i] * factor: a multiplier applied as the
// values are read, so that the raw array is shared instead of copied.
// Reading a value multiplies as a scaled copy would have been computed, so
// every value equals the copy's bit for bit.
struct TScaledValues {
    const double *Values = nullptr;
    double Factor = 1.0;

    TScaledValues() = default;
    // Not explicit: an array on its own is read unscaled.
    TScaledValues(const double *values, double factor = 1.0) : Values(values), Factor(factor) {}

    double operator[](std::int64_t i) const { return Values[i] * Factor; }

    // Whether extremes and NaN found over the raw values give those of the
    // scaled ones: rounding keeps a finite nonzero multiplication monotone
    // (reversed for a negative factor), and it makes no NaN of a number. A
    // factor of 0 makes NaN of an infinite value, an infinite one NaN of 0,
    // and a NaN factor NaN of every value.
    static bool KeepsOrder(double factor) { return std::isfinite(factor) && factor != 0; }
};
