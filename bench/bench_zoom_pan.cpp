// Zooming and panning a 1000 x 600 buffered plot of sixteen curves, through
// real mouse events and the event loop's paint:
//   BM_PanStep/N/F         one Ctrl-drag step of one pixel (frame and field
//                          redrawn, layout kept), N points per curve, a view of 1/F of the data
//   BM_RubberBandMove/N    one move of the zoom band's corner; counts curve drawings
//   BM_PanParts/N/part     where a pan step's time goes: 0 frame layer, 1 field
//                          layer, 2 bitmap copy to the window
//   BM_PanStepScaled/N/F   BM_PanStep with every curve shown times 2.5, as a
//                          channel's multiplier does
// The curves share one array of times, as the viewer's channels do.

#include "BenchMain.h"
#include "TColor.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kCurves = 16;
constexpr int kWidth = 1000;
constexpr int kHeight = 600;

long g_curveDraws = 0;

class CountingLine : public Tgw_XYLine {
public:
    using Tgw_XYLine::Tgw_XYLine;
    void Draw() override
    {
        ++g_curveDraws;
        Tgw_XYLine::Draw();
    }
};

// Sixteen waveforms of n samples: sines of different frequency with noise.
struct Data {
    explicit Data(int count) : n(count)
    {
        std::shared_ptr<double[]> xs(new double[size_t(n)]);
        for (int i = 0; i < n; ++i)
            xs[size_t(i)] = i * 1e-4;
        x = xs;
        std::uint64_t seed = 12345;
        const double step = 0.0007 * 1e6 / n; // the same shapes whatever the count
        for (int w = 1; w <= kCurves; ++w) {
            std::shared_ptr<double[]> ys(new double[size_t(n)]);
            for (int i = 0; i < n; ++i) {
                seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                const double noise = (double(seed >> 11) * 0x1.0p-53 - 0.5) * 1.0;
                ys[size_t(i)] = 5.0 * std::sin(i * step * w) + noise;
            }
            y.push_back(ys);
        }
    }
    int n;
    std::shared_ptr<const double[]> x;
    std::vector<std::shared_ptr<const double[]>> y;
};

const Data &DataOf(int n)
{
    static std::map<int, std::unique_ptr<Data>> cache;
    auto &d = cache[n];
    if (!d)
        d = std::make_unique<Data>(n);
    return *d;
}

struct PlotFixture {
    explicit PlotFixture(int n, int viewFraction = 1, double yFactor = 1.0)
    {
        const Data &d = DataOf(n);
        plot.setFixedSize(kWidth, kHeight);
        plot.SetBufferedDisplay(true);
        plot.SetFieldColor(colors::clBlack);
        plot.BottomAxis()->SetCaption(QStringLiteral("Time (sec)"));
        for (int c = 0; c < kCurves; ++c) {
            auto line = std::make_unique<CountingLine>();
            line->LineAttr()->SetColor(RGBColor(64 + 12 * c, 255 - 10 * c, 128 + 7 * c));
            line->SetPoints(d.x, d.y[size_t(c)], d.n, yFactor);
            line->SetPlot(&plot);
            lines.push_back(std::move(line));
        }
        const double tMax = (d.n - 1) * 1e-4;
        const double span = tMax / viewFraction;
        const double from = (tMax - span) / 2;
        plot.BottomAxis()->SetMinMax(from, from + span);
        plot.LeftAxis()->SetMinMax(-6.5 * yFactor, 6.5 * yFactor);
        plot.show();
        while (!plot.windowHandle() || !plot.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Paint();
    }
    ~PlotFixture()
    {
        for (auto &l : lines)
            l->SetPlot(nullptr);
    }

    // The paint the event loop runs for what was asked to be repainted.
    void Paint() { QCoreApplication::processEvents(); }

    void Send(QEvent::Type type, QPoint p, Qt::KeyboardModifiers mods, Qt::MouseButtons held)
    {
        QMouseEvent ev(type, QPointF(p), QPointF(plot.mapToGlobal(p)),
                       type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, mods);
        QApplication::sendEvent(&plot, &ev);
    }

    Tgw_XYPlot plot;
    std::vector<std::unique_ptr<CountingLine>> lines;
};

void PanSteps(benchmark::State &state, double yFactor)
{
    PlotFixture f(int(state.range(0)), int(state.range(1)), yFactor);
    const QPoint a(500, 300);
    f.Send(QEvent::MouseButtonPress, a, Qt::ControlModifier, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // One pixel to the right, then back: the view stays where it is.
        f.Send(QEvent::MouseMove, a + QPoint(++step & 1, 0), Qt::ControlModifier, Qt::LeftButton);
        f.Paint();
        if (!f.plot.FieldValid() || !f.plot.LayoutValid())
            state.SkipWithError("the pan step did not paint as expected");
    }
    f.Send(QEvent::MouseButtonRelease, a, Qt::ControlModifier, Qt::NoButton);
}

void BM_PanStep(benchmark::State &state) { PanSteps(state, 1.0); }
void BM_PanStepScaled(benchmark::State &state) { PanSteps(state, 2.5); }

void BM_RubberBandMove(benchmark::State &state)
{
    PlotFixture f(int(state.range(0)));
    const QPoint a(200, 150);
    f.Send(QEvent::MouseButtonPress, a, Qt::ShiftModifier, Qt::LeftButton);
    f.Send(QEvent::MouseMove, QPoint(700, 400), Qt::ShiftModifier, Qt::LeftButton);
    f.Paint();
    const long drawsBefore = g_curveDraws;
    int step = 0;
    for (auto _ : state) {
        ++step;
        f.Send(QEvent::MouseMove, QPoint(700 + step % 40, 400 + step % 30), Qt::ShiftModifier, Qt::LeftButton);
        f.Paint();
    }
    state.counters["curveDraws"] = double(g_curveDraws - drawsBefore);
    if (f.plot.MouseState() != Tgw_XYPlot::msZooming)
        state.SkipWithError("the band was not shown");
    // Back to a band too small to zoom: the plot keeps its ranges.
    f.Send(QEvent::MouseMove, a + QPoint(1, 1), Qt::ShiftModifier, Qt::LeftButton);
    f.Send(QEvent::MouseButtonRelease, a + QPoint(1, 1), Qt::ShiftModifier, Qt::NoButton);
}

void BM_PanParts(benchmark::State &state)
{
    PlotFixture f(int(state.range(0)));
    const int part = int(state.range(1));
    for (auto _ : state) {
        f.plot.InvalidateParts(false, part == 0, part == 1);
        f.Paint();
    }
}

void PanArgs(benchmark::internal::Benchmark *b)
{
    b->Args({1000000, 1})->Args({1000000, 10})->Args({10000000, 1})->Args({10000000, 10});
}

BENCHMARK(BM_PanStep)->Apply(PanArgs)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PanStepScaled)->Args({10000000, 1})->Args({10000000, 10})->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RubberBandMove)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMicrosecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PanParts)->ArgsProduct({{1000000, 10000000}, {0, 1, 2}})->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
