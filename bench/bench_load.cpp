// Opening a recording of a million samples of sixteen waveforms, beside a bare
// std::from_chars pass over every number of the same file; and a table of loads
// of 100,000 rows by line end (CR LF, LF, CR) and row kind (plain numbers,
// blanks after the commas, quoted values) from memory.
//
//   bench_load                 the benchmarks
//   bench_load --load-once [file]  one load in a fresh process, for /usr/bin/time -v

#include "BenchMain.h"
#include "BigRecording.h"
#include "Cp932.h"
#include "DataFileLoader.h"
#include "GridStore.h"
#include "SilentTarget.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QBuffer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void BM_FromCharsPass(benchmark::State &state)
{
    const QString path = bigrecording::Ensure();
    std::vector<std::vector<double>> cols(bigrecording::kWaves + 1);
    // Reserving kRows per column before the timed loop keeps vector growth out of the measured
    // pass.
    for (auto &c : cols)
        c.reserve(bigrecording::kRows);
    for (auto _ : state) {
        bigrecording::FromCharsPass(path, cols);
        // Touching the last column's data keeps the pass from being optimized away.
        benchmark::DoNotOptimize(cols.back().data());
    }
    // Rows are counted from the first column after the final pass.
    state.counters["rows"] = double(cols[0].size());
}

// Each timed load reuses the same form. The rows counter is the grid's row count less one, read
// after the last load.
void BM_LoadDataFile(benchmark::State &state)
{
    const QString path = bigrecording::Ensure();
    TForm1 form;
    for (auto _ : state)
        form.LoadDataFile(path);
    state.counters["rows"] = double(form.Grid().RowCount() - 1);
    // File size in decimal megabytes (bytes divided by 1e6).
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}

// --- line ends x row kinds ---------------------------------------------------

constexpr int kTableRows = 100000;
constexpr int kTableWaves = 4;

enum class RowKind { Plain, Blanks, Quoted };

QByteArray TableRecording(const char *eol, RowKind kind)
{
    // Every header line ends with the same eol as the data rows, so each line-end variant covers
    // the whole file.
    std::string s = cp932::Encode(QStringLiteral("《 KYVO! 波形データ 》")).toStdString() + eol;
    const auto line = [&](const QString &text) { s += cp932::Encode(text).toStdString() + eol; };
    line(QStringLiteral("ﾄﾘｶﾞ日時:,2026/12/01,10:15:30"));
    line(QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):,0.001"));
    // The declared counts come from the same constants as the row loop, so header and body agree.
    line(QStringLiteral("波形数:,%1").arg(kTableWaves));
    line(QStringLiteral("ﾃﾞｰﾀ数:,%1").arg(kTableRows));
    line(QStringLiteral("波形名:,a,b,c,d"));
    line(QStringLiteral("ﾃﾞｰﾀ:"));
    const char *sep = kind == RowKind::Blanks ? ", " : ",";
    const char *quote = kind == RowKind::Quoted ? "\"" : "";
    char value[32];
    for (int i = 0; i < kTableRows; ++i) {
        s += std::to_string(i);
        for (int w = 1; w <= kTableWaves; ++w) {
            // Row i, wave w holds (i % 1000) * 0.25 - w * 1.5. For i = 1001 the plain row is
            // "1001,-1.2500,-2.7500,-4.2500,-5.7500". Blanks gives ", -1.2500" and quoted gives
            // ",\"-1.2500\"".
            std::snprintf(value, sizeof value, "%.4f", (i % 1000) * 0.25 - w * 1.5);
            s += sep;
            s += quote;
            s += value;
            s += quote;
        }
        s += eol;
    }
    return QByteArray::fromStdString(s);
}

void BM_LoadTable(benchmark::State &state, const char *eol, RowKind kind)
{
    // Built once, outside the timed loop. It is non-const because QBuffer takes a pointer to a
    // modifiable QByteArray.
    QByteArray bytes = TableRecording(eol, kind);
    int rows = 0;
    for (auto _ : state) {
        // A fresh grid, table and target each iteration, so every load starts empty and nothing
        // carries over.
        GridStore grid;
        TChannelTable table{};
        SilentTarget target;
        // Reading from memory leaves file I/O out of the timing.
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        LoadWaveform(QStringLiteral("table.PRN"), in, grid, table, target);
        rows = grid.RowCount() - 1;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void RegisterLoadTable()
{
    const struct {
        const char *name;
        const char *eol;
    } ends[] = {{"CRLF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    const struct {
        const char *name;
        RowKind kind;
    } kinds[] = {{"plain", RowKind::Plain}, {"blanks", RowKind::Blanks}, {"quoted", RowKind::Quoted}};
    // Three line ends times three row kinds give nine benchmarks, named like
    // BM_LoadTable/CR/quoted.
    for (const auto &e : ends)
        for (const auto &k : kinds)
            benchmark::RegisterBenchmark((std::string("BM_LoadTable/") + e.name + "/" + k.name).c_str(),
                                         BM_LoadTable, e.eol, k.kind)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
}

// Five repetitions of wall-clock time; only the mean, median and spread are reported.
BENCHMARK(BM_FromCharsPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    TApplication app(argc, argv);
    SetUpApplication(app);
    // One load with no benchmarks registered. Without a path, the generated million-sample
    // recording is used.
    if (argc > 1 && std::strcmp(argv[1], "--load-once") == 0) {
        const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : bigrecording::Ensure();
        TForm1 form;
        form.LoadDataFile(path);
        std::printf("rows %d\n", form.Grid().RowCount() - 1);
        return 0;
    }
    // The table benchmarks are registered at run time, before RunBenchmarks, alongside the two
    // static ones.
    RegisterLoadTable();
    return RunBenchmarks(argc, argv);
}
