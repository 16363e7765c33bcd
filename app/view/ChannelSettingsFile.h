#pragma once

#include "ChannelTable.h"

#include <functional>

class TIniKv;
class Tgw_XYLine;

// The ".qmv" settings file: for channel n the section "Line" and n with the
// keys LineColor (the series colour), FPower (the multiplier) and visible.

// The series of channel n, or null when there is none.
using ChannelSeries = std::function<Tgw_XYLine *(int n)>;

// Reads all sixteen channels from the ini's file in turn: a missing key gives
// lime, 1 and visible. `applied(n)` runs after channel n is set. A value that
// cannot be read throws the ini's QmvError and ends the reading there: the
// channels before it, and what was read of its own channel, stay set.
void ReadChannelSettings(const TIniKv &ini, TChannelTable &table, const ChannelSeries &series,
                         const std::function<void(int n)> &applied = {});

// Writes all sixteen channels into the ini's file, keeping its other lines.
void WriteChannelSettings(TIniKv &ini, const TChannelTable &table, const ChannelSeries &series);
