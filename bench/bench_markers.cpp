// A marker click on a long recording: marker A at the first sample, then a
// click that sets B at the last one, timed from the window's mouse-up handler
// until every readout label is set (the statistics run over the whole channel).

#include "BenchMain.h"
#include "BigRecording.h"
#include "TApplication.h"
#include "TForm1.h"
#include "Tgw_LineMarker.h"
#include "Tgw_XYPlot.h"

#include <QLabel>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ClickSetsBAtFarEnd(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = bigrecording::Ensure(rows);
    auto form = std::make_unique<TForm1>();
    form->XYPlot1->setFixedSize(1000, 600);
    form->LoadDataFile(path);
    form->RebuildAllChannels();
    form->Button3Click();
    form->XYPlot1->grab();
    const Tgw_Axis *bottom = form->XYPlot1->BottomAxis();
    const int y = 300;
    form->XYPlot1MouseUp(Qt::LeftButton, 0, bottom->ValueToPixel(0.0), y);
    const int xEnd = bottom->ValueToPixel((rows - 1) * form->SampleInterval);
    if (!form->MarkA->Visible())
        state.SkipWithError("marker A was not set");
    for (auto _ : state) {
        form->XYPlot1MouseUp(Qt::LeftButton, 0, xEnd, y);
        benchmark::DoNotOptimize(form->Label15->text());
    }
    if (form->Label15->text() == QStringLiteral("NULL") || form->Label15->text().isEmpty())
        state.SkipWithError("no average over the interval");
    state.counters["rows"] = rows;
}

BENCHMARK(BM_ClickSetsBAtFarEnd)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    TApplication app(argc, argv);
    SetUpApplication(app);
    return RunBenchmarks(argc, argv);
}
