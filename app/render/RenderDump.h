#pragma once

#include "RenderOptions.h"

#include <QStringList>

#include <optional>

class RecordingView;

// What the window would list, one item a line, for scripts:
//   header: 測定日=2026/12/01          each line of the header list
//   channel: W1: ch1 [x]               each channel list item; [ ] when unticked
//   rows: 401                          the grid's row count (title row included)
//   columns: 4                         the grid's column count (time column included)
// With a range, the interval page for each ticked channel n, marker A set at
// From and B at To as clicks there set them (snapped to the sampling grid):
//   Wn A T=<time> Value=<value>
//   Wn B T=<time> Value=<value>
//   Wn ΔT=<text>
//   Wn MAX=<text>
//   Wn MIN=<text>
//   Wn AVE=<text>
// Each text is the page's label text: the viewer's number form, "NULL", or
// nothing. A recording sampled at interval 0 takes no markers: all are empty.
QStringList DumpLines(const RecordingView &view, const std::optional<RenderOptions::Range> &range);
