#pragma once

#include <cstdint>

// Enumerations shared by the plot, its series and its markers; one byte each.
enum Tgw_WhatXAxis : std::uint8_t { dsxBottom = 0, dsxTop = 1 };
enum Tgw_WhatYAxis : std::uint8_t { dsyLeft = 0, dsyRight = 1 };
enum Tgw_WhenDrawMarker : std::uint8_t { dmBeforeSeries = 0, dmAfterSeries = 1 };
enum Tgw_LMOrientation : std::uint8_t { loVertical = 0, loHorizontal = 1 };

enum Tgw_BorderStyle : std::uint8_t {
    bs_None = 0,
    bs_Raised = 1,
    bs_Lowered = 2,
    bs_Gutter = 3,
    bs_BlackRect = 4,
    bs_BoldRect = 5,
    bs_FocusRect = 6,
};

enum Tgw_zpDirections : std::uint8_t { zpdNone = 0, zpdHorizontal = 1, zpdVertical = 2, zpdBoth = 3 };

// A set of shift keys; the bits are those of the mouse shift-state byte.
using Tgw_ShiftKeys = std::uint8_t;
namespace shiftkeys {
constexpr Tgw_ShiftKeys ssShift = 1;
constexpr Tgw_ShiftKeys ssAlt = 2;
constexpr Tgw_ShiftKeys ssCtrl = 4;
constexpr Tgw_ShiftKeys Mask = ssShift | ssAlt | ssCtrl;
} // namespace shiftkeys
