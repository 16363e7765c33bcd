// Opening a recording of a million samples of sixteen waveforms, beside a bare
// std::from_chars pass over every number of the same file.
//
//   bench_load                 the benchmarks
//   bench_load --load-once [file]  one load in a fresh process, for /usr/bin/time -v

#include "BigRecording.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

void BM_FromCharsPass(benchmark::State &state)
{
    const QString path = bigrecording::Ensure();
    std::vector<std::vector<double>> cols(bigrecording::kWaves + 1);
    for (auto &c : cols)
        c.reserve(bigrecording::kRows);
    for (auto _ : state) {
        bigrecording::FromCharsPass(path, cols);
        benchmark::DoNotOptimize(cols.back().data());
    }
    state.counters["rows"] = double(cols[0].size());
}

void BM_LoadDataFile(benchmark::State &state)
{
    const QString path = bigrecording::Ensure();
    TForm1 form;
    for (auto _ : state)
        form.LoadDataFile(path);
    state.counters["rows"] = double(form.Grid().RowCount() - 1);
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}

BENCHMARK(BM_FromCharsPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    SetUpApplication(app);
    if (argc > 1 && std::strcmp(argv[1], "--load-once") == 0) {
        const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : bigrecording::Ensure();
        TForm1 form;
        form.LoadDataFile(path);
        std::printf("rows %d\n", form.Grid().RowCount() - 1);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
