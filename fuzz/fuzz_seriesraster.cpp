// A curve drawn reduced per pixel column against the same curve drawn segment
// by segment: pixel-identical, with and without a summary, with a summary
// grown in steps, and with the X array shared. Points come near pixel edges,
// beyond the far limit, out of order, NaN and infinite; the view may be
// inverted and zoomed far in or out.

#include "FuzzSupport.h"
#include "SeriesRaster.h"
#include "SeriesSummary.h"
#include "TCanvas.h"
#include "Tgw_Scale.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::StartGuiApplication(argc, argv);
    return 0;
}

namespace {

constexpr int W = 120, H = 90;
constexpr TRect Field{10, 8, 110, 82}; // the canvas is clipped to it

struct View {
    double XMin, XMax, YMin, YMax;
    bool XInversed, YInversed;
};

enum class Path { Segments, Summary, NoSummary, Appended, SharedX };
const char *const PathNames[] = {"segments", "with summary", "one pass", "grown summary", "shared X"};

QImage Render(const View &v, const std::shared_ptr<double[]> &x, const std::vector<double> &y, Path path)
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::black);
    Tgw_Scale xs{0};
    Tgw_Scale ys{Tgw_Scale::sfVertical};
    xs.SetInversed(v.XInversed);
    ys.SetInversed(v.YInversed);
    xs.SetMinMax(v.XMin, v.XMax);
    ys.SetMinMax(v.YMin, v.YMax);
    xs.SetLinePos(Field.Left, Field.Bottom, Field.Width());
    ys.SetLinePos(Field.Left, Field.Bottom, Field.Height());
    TCanvas canvas(&img);
    canvas.SetClipRect(Field);
    canvas.Pen().Color = RGBColor(0, 255, 0);
    canvas.Brush().Style = bsClear;
    const int n = int(y.size());
    TSeriesSummary summary;
    switch (path) {
    case Path::Segments:
        SeriesRaster::DrawSegments(canvas, xs, ys, x.get(), y.data(), n);
        break;
    case Path::Summary:
        summary.Rebuild(x.get(), y.data(), n);
        SeriesRaster::DrawReduced(canvas, xs, ys, x.get(), y.data(), n, Field, &summary);
        break;
    case Path::NoSummary:
        SeriesRaster::DrawReduced(canvas, xs, ys, x.get(), y.data(), n, Field, nullptr);
        break;
    case Path::Appended:
        for (int k = 0; k < n;)
            summary.Append(x.get(), y.data(), k = std::min(n, k * 3 + 7));
        SeriesRaster::DrawLine(canvas, xs, ys, x.get(), y.data(), n, Field, &summary);
        break;
    case Path::SharedX:
        summary.Append(x.get(), y.data(), n, TSeriesSummary::NonDecreasing(x.get(), n));
        SeriesRaster::DrawReduced(canvas, xs, ys, x.get(), y.data(), n, Field, &summary, x);
        break;
    }
    canvas.Flush();
    return img;
}

// A value of one axis: mostly inside the view, some on pixel edges, beyond
// the far limit, not finite, or anything at all.
double Value(FuzzedDataProvider &in, double lo, double hi, int pixels, double &walk)
{
    const double span = hi - lo;
    switch (in.ConsumeIntegralInRange(0, 15)) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return in.ConsumeBool() ? INFINITY : -INFINITY;
    case 2: return lo + span * (in.ConsumeIntegralInRange(-3, pixels + 3) + 0.5) / pixels; // on an edge
    case 3: return lo + span * in.ConsumeIntegralInRange(-40000, 40000) / pixels;         // far
    case 4: return in.ConsumeFloatingPoint<double>();
    case 5: return std::nextafter(walk, in.ConsumeBool() ? INFINITY : -INFINITY);
    default: return walk = lo + span * (in.ConsumeProbability<double>() * 1.4 - 0.2);
    }
}

double Span(FuzzedDataProvider &in)
{
    static const double spans[] = {1e-9, 0.001, 0.37, 1, 3, 10, 100, 1e4, 1e9, 1e300};
    return in.PickValueInArray(spans);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    View v;
    v.XMin = in.ConsumeIntegralInRange(-1000, 1000) / 8.0;
    v.XMax = v.XMin + Span(in);
    v.YMin = in.ConsumeIntegralInRange(-1000, 1000) / 8.0;
    v.YMax = v.YMin + Span(in);
    v.XInversed = in.ConsumeBool();
    v.YInversed = in.ConsumeBool();
    const bool sortX = in.ConsumeBool();

    std::vector<double> xv, y;
    double wx = v.XMin, wy = v.YMin;
    while (in.remaining_bytes() > 0 && y.size() < 3000) {
        xv.push_back(Value(in, v.XMin, v.XMax, Field.Width(), wx));
        y.push_back(Value(in, v.YMin, v.YMax, Field.Height(), wy));
        if (in.ConsumeIntegralInRange(0, 3) == 0) { // a run of points in one column
            const int run = in.ConsumeIntegralInRange(1, 40);
            for (int k = 0; k < run; ++k) {
                xv.push_back(xv.back());
                y.push_back(Value(in, v.YMin, v.YMax, Field.Height(), wy));
            }
        }
    }
    if (sortX)
        std::sort(xv.begin(), xv.end(), [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; });
    std::shared_ptr<double[]> x(new double[std::max<size_t>(xv.size(), 1)]);
    std::copy(xv.begin(), xv.end(), x.get());

    const QImage ref = Render(v, x, y, Path::Segments);
    for (Path path : {Path::Summary, Path::NoSummary, Path::Appended, Path::SharedX}) {
        const QImage img = Render(v, x, y, path);
        for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px)
                FUZZ_CHECK(ref.pixel(px, py) == img.pixel(px, py), "%s: pixel (%d, %d) is %08x, segments %08x; %zu points",
                           PathNames[int(path)], px, py, img.pixel(px, py), ref.pixel(px, py), y.size());
    }
    return 0;
}
