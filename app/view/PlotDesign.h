#pragma once

#include "Tgw_PropStream.h"

// The stored design of the main window's plot XYPlot1: the values that differ
// from the plot's and the axes' defaults, read through their own property
// reading (so the scale's rules for SFlags, fMin and fMax apply).
TPropList XYPlot1Design();
