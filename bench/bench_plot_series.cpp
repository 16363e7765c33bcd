// Drawing the viewer's worst case: 16 series of 1,000,000 points on a
// 1000 x 600 image, column-reduced and (once, for comparison) segment by segment.
#include "BenchMain.h"
#include "SeriesRaster.h"
#include "TCanvas.h"
#include "Tgw_Scale.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int SeriesCount = 16;
constexpr int Points = 1000000;
constexpr TRect Field{60, 10, 990, 560};

// Built once per process by Data(): one shared time axis in 1 ms steps, so 1,000,000 points span
// 1000 s, and sixteen noisy sines, series s centred on s so they stack, each with its summary
// rebuilt from the finished samples.
struct TData {
    TData()
    {
        x.resize(Points);
        for (int i = 0; i < Points; ++i)
            x[i] = i * 1e-3; // seconds
        std::mt19937 rng(7);
        std::normal_distribution<double> noise(0, 0.08);
        y.resize(SeriesCount);
        summaries.resize(SeriesCount);
        for (int s = 0; s < SeriesCount; ++s) {
            y[s].resize(Points);
            // Frequencies run from 0.05 Hz to 0.8 Hz, so the full view holds 50 to 800 cycles per
            // series.
            const double freq = 0.05 * (s + 1);
            for (int i = 0; i < Points; ++i)
                y[s][i] = s + 0.4 * std::sin(2 * M_PI * freq * x[i]) + noise(rng);
            summaries[s].Rebuild(x.data(), y[s].data(), Points);
        }
    }
    std::vector<double> x;
    std::vector<std::vector<double>> y;
    std::vector<TSeriesSummary> summaries;
};

TData &Data()
{
    // A function-local static, built on the first call, which main makes before any timing.
    static TData data;
    return data;
}

// Reduced passes each series' prebuilt summary to DrawReduced, NoSummary passes nullptr instead,
// and Segments calls DrawSegments.
enum class TMode { Reduced, NoSummary, Segments };

// Draws all series with the X axis showing [x0, x1] seconds, Y times yFactor.
void DrawAll(benchmark::State &state, double x0, double x1, TMode mode, double yFactor = 1.0)
{
    TData &d = Data();
    QImage image(1000, 600, QImage::Format_RGB32);
    Tgw_Scale xs(0), ys(Tgw_Scale::sfVertical);
    xs.SetMinMax(x0, x1);
    // Y spans -1 to 16 units times yFactor, leaving a unit of room below centre 0 and above centre
    // 15.
    ys.SetMinMax(-1 * yFactor, SeriesCount * yFactor);
    // Both scales start at the field's bottom-left corner and run its full width and height.
    xs.SetLinePos(Field.Left, Field.Bottom, Field.Width());
    ys.SetLinePos(Field.Left, Field.Bottom, Field.Height());
    for (auto _ : state) {
        // Cleared every iteration, so each pass draws the same frame from scratch.
        image.fill(Qt::black);
        TCanvas canvas(&image);
        canvas.SetClipRect(Field);
        for (int s = 0; s < SeriesCount; ++s) {
            // For s = 15 this gives 235, 90, 225, so every component stays within 0 to 255.
            canvas.Pen().Color = RGBColor(40 + 13 * s, 255 - 11 * s, 90 + 9 * s);
            // The samples go through TScaledValues with yFactor, while the summary passed below
            // was built from the unscaled values.
            const TScaledValues y(d.y[s].data(), yFactor);
            switch (mode) {
            case TMode::Reduced:
                SeriesRaster::DrawReduced(canvas, xs, ys, d.x.data(), y, Points, Field, &d.summaries[s]);
                break;
            case TMode::NoSummary:
                SeriesRaster::DrawReduced(canvas, xs, ys, d.x.data(), y, Points, Field, nullptr);
                break;
            case TMode::Segments:
                SeriesRaster::DrawSegments(canvas, xs, ys, d.x.data(), y, Points);
                break;
            }
        }
        // Flushed before the bits are touched, so all the canvas drawing falls inside the timed
        // loop.
        canvas.Flush();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// 1000 s, the time just past the last sample at 999.999 s.
constexpr double Full = Points * 1e-3;

void BM_ReducedFull(benchmark::State &state) { DrawAll(state, 0, Full, TMode::Reduced); }
void BM_ReducedZoomTenth(benchmark::State &state) { DrawAll(state, 0.45 * Full, 0.55 * Full, TMode::Reduced); }
void BM_ReducedZoomTenthPanned(benchmark::State &state) { DrawAll(state, 0.5 * Full, 0.6 * Full, TMode::Reduced); }
// A view from 0.3 to 1.3 of Full, so its right 30% lies past the end of the data.
void BM_ReducedFullPanned(benchmark::State &state) { DrawAll(state, 0.3 * Full, 1.3 * Full, TMode::Reduced); }
void BM_ReducedFullScaled(benchmark::State &state) { DrawAll(state, 0, Full, TMode::Reduced, 2.5); }
void BM_OnePassFull(benchmark::State &state) { DrawAll(state, 0, Full, TMode::NoSummary); }
void BM_SegmentsFull(benchmark::State &state) { DrawAll(state, 0, Full, TMode::Segments); }

// Building the summary of one series (a full repaint of 16 needs 16 of them
// only after the data changed).
void BM_SummaryBuild(benchmark::State &state)
{
    TData &d = Data();
    TSeriesSummary summary;
    for (auto _ : state) {
        summary.Rebuild(d.x.data(), d.y[0].data(), Points);
        benchmark::DoNotOptimize(summary.Count());
    }
}

constexpr int Reps = 9;
BENCHMARK(BM_ReducedFull)->Unit(benchmark::kMillisecond)->Repetitions(Reps)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReducedZoomTenth)->Unit(benchmark::kMillisecond)->Repetitions(Reps)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReducedZoomTenthPanned)->Unit(benchmark::kMillisecond)->Repetitions(Reps)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReducedFullPanned)->Unit(benchmark::kMillisecond)->Repetitions(Reps)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReducedFullScaled)->Unit(benchmark::kMillisecond)->Repetitions(Reps)->ReportAggregatesOnly(true);
BENCHMARK(BM_OnePassFull)->Unit(benchmark::kMillisecond)->Repetitions(Reps)->ReportAggregatesOnly(true);
BENCHMARK(BM_SummaryBuild)->Unit(benchmark::kMillisecond)->Repetitions(Reps)->ReportAggregatesOnly(true);
// Sixteen million segments take long enough that one iteration is run.
BENCHMARK(BM_SegmentsFull)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    Data(); // generate outside the timings
    return RunBenchmarks(argc, argv);
}
