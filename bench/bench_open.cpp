// Opening a recording of a million samples of sixteen waveforms as the user
// does (load, build the curves, first paint of a 1000 x 600 plot), beside a
// bare std::from_chars pass over the same file; then repaints of all curves.
//
//   bench_open                 the benchmarks
//   bench_open --open-once     one open in a fresh process, for /usr/bin/time -v

#include "BigRecording.h"
#include "TApplication.h"
#include "TForm1.h"
#include "Tgw_XYPlot.h"

#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

std::unique_ptr<TForm1> MakeForm()
{
    auto form = std::make_unique<TForm1>();
    form->XYPlot1->setFixedSize(1000, 600);
    form->show();
    // Paints only reach a window once it is exposed.
    while (!form->windowHandle() || !form->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return form;
}

void Open(TForm1 &form, const QString &path)
{
    form.LoadDataFile(path);
    form.RebuildAllChannels();
    form.XYPlot1->repaint();
    if (!form.XYPlot1->FieldValid())
        qFatal("the plot did not paint");
}

void BM_FromCharsPass(benchmark::State &state)
{
    const QString path = bigrecording::Ensure();
    std::vector<std::vector<double>> cols(bigrecording::kWaves + 1);
    for (auto &c : cols)
        c.reserve(bigrecording::kRows);
    for (auto _ : state)
        bigrecording::FromCharsPass(path, cols);
}

void BM_OpenRecording(benchmark::State &state)
{
    const QString path = bigrecording::Ensure();
    auto form = MakeForm();
    for (auto _ : state)
        Open(*form, path);
}

// Everything in the field drawn again: sixteen curves of a million points.
void BM_RepaintAllCurves(benchmark::State &state)
{
    auto form = MakeForm();
    Open(*form, bigrecording::Ensure());
    form->Button3Click();
    for (auto _ : state) {
        form->XYPlot1->RedrawField();
        form->XYPlot1->repaint();
        if (!form->XYPlot1->FieldValid())
            state.SkipWithError("the plot did not paint");
    }
}

// After a zoom to a tenth of the time range, and while panning through it.
void BM_RepaintZoomedAndPanned(benchmark::State &state)
{
    auto form = MakeForm();
    Open(*form, bigrecording::Ensure());
    form->Button3Click();
    Tgw_Axis *bottom = form->XYPlot1->BottomAxis();
    const double lo = bottom->Min(), span = (bottom->Max() - lo) / 10;
    int step = 0;
    for (auto _ : state) {
        const double from = lo + span * 4 + span * 0.01 * (step++ % 50);
        bottom->SetMinMax(from, from + span);
        form->XYPlot1->Invalidate(); // as zooming and panning do
        form->XYPlot1->repaint();
        if (!form->XYPlot1->FieldValid())
            state.SkipWithError("the plot did not paint");
    }
}

BENCHMARK(BM_FromCharsPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenRecording)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintAllCurves)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintZoomedAndPanned)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    SetUpApplication(app);
    if (argc > 1 && std::strcmp(argv[1], "--open-once") == 0) {
        auto form = MakeForm();
        Open(*form, argc > 2 ? QString::fromLocal8Bit(argv[2]) : bigrecording::Ensure());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
