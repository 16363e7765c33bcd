// Repaint cost of the empty plot: everything redrawn versus only the bitmap copied.
#include "BenchMain.h"
#include "Tgw_XYPlot.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

struct PlotFixture {
    PlotFixture()
    {
        plot.resize(1000, 600);
        plot.SetBufferedDisplay(true);
        plot.SetFieldColor(colors::clBlack);
        plot.BottomAxis()->SetCaption(QStringLiteral("Time (sec)"));
        target.fill(Qt::white);
        plot.render(&target); // first paint: layout and both layers
    }
    Tgw_XYPlot plot;
    QImage target{1000, 600, QImage::Format_RGB32};
};

void BM_FullBufferedRepaint(benchmark::State &state)
{
    PlotFixture f;
    for (auto _ : state) {
        f.plot.Invalidate();
        f.plot.render(&f.target);
        benchmark::DoNotOptimize(f.target.constBits());
    }
}
BENCHMARK(BM_FullBufferedRepaint)->Unit(benchmark::kMicrosecond);

void BM_UncoverCopiesBitmap(benchmark::State &state)
{
    PlotFixture f;
    for (auto _ : state) {
        f.plot.render(&f.target);
        benchmark::DoNotOptimize(f.target.constBits());
    }
}
BENCHMARK(BM_UncoverCopiesBitmap)->Unit(benchmark::kMicrosecond);

// A closed dialog of 300 x 200 uncovers only its own area, and only that is copied.
void BM_UncoverPartCopiesBitmap(benchmark::State &state)
{
    PlotFixture f;
    const QRegion uncovered(350, 200, 300, 200);
    for (auto _ : state) {
        f.plot.render(&f.target, QPoint(350, 200), uncovered);
        benchmark::DoNotOptimize(f.target.constBits());
    }
}
BENCHMARK(BM_UncoverPartCopiesBitmap)->Unit(benchmark::kMicrosecond);

// The floor of any whole-window uncover: one plain copy of the bitmap's bytes.
void BM_BareImageCopy(benchmark::State &state)
{
    QImage source(1000, 600, QImage::Format_RGB32);
    QImage target(1000, 600, QImage::Format_RGB32);
    source.fill(Qt::black); // untouched pages would all read the one zero page
    target.fill(Qt::white);
    for (auto _ : state) {
        std::memcpy(target.bits(), source.constBits(), size_t(source.sizeInBytes()));
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareImageCopy)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
