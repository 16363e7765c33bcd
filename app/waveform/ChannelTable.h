#pragma once

#include "TColor.h"

#include <array>

// Display settings of one channel; entry 0 belongs to the time column.
struct ChannelEntry {
    double FPower = 1.0; // multiplier applied before plotting, readouts and statistics
    bool Visible = true;  // series shown and check box ticked
};

constexpr int kChannelCount = 16;
using TChannelTable = std::array<ChannelEntry, kChannelCount + 1>;

inline void ResetChannelTable(TChannelTable &t)
{
    for (auto &e : t)
        e = ChannelEntry{};
}

// Line colours the sixteen series get at design, channel 1 first.
inline constexpr std::array<TColor, kChannelCount> kDesignLineColors = {
    65280, 255, 16711680, 65535, 8421504, 181, 16776960, 2391401,
    8421376, 4227327, 16711935, 16777215, 2173040, 7732479, 32768, 3851672,
};
