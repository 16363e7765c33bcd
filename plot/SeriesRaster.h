#pragma once

#include "SeriesSummary.h"
#include "TRect.h"

#include <memory>

class TCanvas;
class Tgw_Scale;
struct TPen;

// Drawing a series' polyline on the plot canvas. Every segment p(i-1)-p(i) is
// drawn by itself (end pixel left out) unless both ends lie beyond +-16000
// pixels. The canvas pen is used as it is. Y is read through TScaledValues, so
// that a channel's multiplier is applied to shared values as they are drawn.
namespace SeriesRaster {

// A pixel position is far when a coordinate lies beyond +-16000.
constexpr int FarLimit = 16000;

// True when DrawReduced gives the same pixels as DrawSegments with this pen:
// solid, one pixel wide, copy mode (overdrawing a pixel changes nothing).
bool CanReduce(const TPen &pen);

// One canvas line per segment, so dash patterns restart at every point. With a
// clip, segments whose pixels (widened by the pen) all lie outside it are not
// handed to the canvas; pass a rectangle that holds the canvas clip.
void DrawSegments(TCanvas &canvas, const Tgw_Scale &xs, const Tgw_Scale &ys, const double *x, TScaledValues y,
                  int count, const TRect *clip = nullptr);

// Same pixels as DrawSegments for a pen that CanReduce (the pen is not
// checked), in time proportional to the plot width when X never decreases:
// each pixel column becomes at most one vertical line plus the segments that
// enter and leave it. summary, of y.Values, is used when it holds exactly
// count points and y's factor keeps the order of the values, else one pass
// over the points reduces runs of points in the same column.
// Pixels outside clip may be left out: pass the rectangle the canvas is
// clipped to (the plot field).
// sharedX, when it holds x: an array nobody writes, whose column runs are
// then found once for every series that shares it.
void DrawReduced(TCanvas &canvas, const Tgw_Scale &xs, const Tgw_Scale &ys, const double *x, TScaledValues y,
                 int count, const TRect &clip, const TSeriesSummary *summary,
                 const std::shared_ptr<const double[]> &sharedX = {});

// DrawReduced when the canvas pen allows it, otherwise DrawSegments; nothing
// for the clear pen style.
void DrawLine(TCanvas &canvas, const Tgw_Scale &xs, const Tgw_Scale &ys, const double *x, TScaledValues y,
              int count, const TRect &clip, const TSeriesSummary *summary,
              const std::shared_ptr<const double[]> &sharedX = {});

// Ends the sharing of column runs between curves drawn one after another, and
// lets go of the array of times they were found for: the plot calls it once its
// series are drawn, so that no array outlives the curves that showed it.
void ForgetSharedColumnRuns();

} // namespace SeriesRaster
