// Opening a recording of sixteen waveforms as the user does (load, build the
// curves, first paint of a 1000 x 600 plot), beside a bare single-threaded
// std::from_chars pass over the same file, at 100,000, 1,000,000 and
// 10,000,000 samples; the longest wait between two turns of the event loop
// during the open; then repaints of all curves and a scroll through the grid,
// by its thumb and by keys, with and without a screen reader listening, and
// what a screen reader's question about one cell of the grid costs.
//
//   bench_open                       the benchmarks
//   bench_open --open-once [ROWS]    one open in a fresh process, for /usr/bin/time -v
//   bench_open --open-once PATH
//   bench_open --open-in-cgroup DIR PATH   one open after moving into a cgroup
//   bench_open --open-once A B ...   opens in turn (ROWS or PATH each), printing the
//                                    resident memory after each

#include "BenchMain.h"
#include "BigRecording.h"
#include "FormSteps.h"
#include "GridAccessible.h"
#include "MemoryCgroup.h"
#include "ProcStatus.h"
#include "QmvError.h"
#include "TApplication.h"
#include "TForm1.h"
#include "Tgw_XYPlot.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace {

// As the open command does; the first paint comes with it.
// Milliseconds spent in each step of the last open.
struct OpenSteps {
    double load = 0, rebuild = 0, paint = 0;
};

OpenSteps Open(TForm1 &form, const QString &path)
{
    OpenSteps steps;
    QElapsedTimer clock;
    clock.start();
    form.LoadDataFile(path);
    steps.load = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    form.RebuildAllChannels();
    steps.rebuild = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    form.XYPlot1->repaint();
    steps.paint = double(clock.nsecsElapsed()) / 1e6;
    if (!form.XYPlot1->FieldValid())
        qFatal("the plot did not paint");
    return steps;
}

void BM_FromCharsPass(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = bigrecording::Ensure(rows);
    std::vector<std::vector<double>> cols(bigrecording::kWaves + 1);
    for (auto &c : cols)
        c.reserve(size_t(rows));
    for (auto _ : state)
        bigrecording::FromCharsPass(path, cols);
    state.counters["rows"] = rows;
}

void BM_OpenRecording(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = bigrecording::Ensure(rows);
    auto form = MakeForm();
    LoopGaps gaps;
    double worst = 0;
    OpenSteps steps;
    for (auto _ : state) {
        gaps.Start();
        steps = Open(*form, path);
        worst = std::max(worst, gaps.Stop());
    }
    state.counters["rows"] = rows;
    state.counters["loop_gap_ms"] = worst;
    // Of the last open, to show where the time goes.
    state.counters["load_ms"] = steps.load;
    state.counters["rebuild_ms"] = steps.rebuild;
    state.counters["paint_ms"] = steps.paint;
}

// Everything in the field drawn again: sixteen curves.
void BM_RepaintAllCurves(benchmark::State &state)
{
    const int rows = int(state.range(0));
    auto form = MakeForm();
    Open(*form, bigrecording::Ensure(rows));
    form->Button3Click();
    form->XYPlot1->repaint();
    for (auto _ : state) {
        form->XYPlot1->RedrawField();
        form->XYPlot1->repaint();
        if (!form->XYPlot1->FieldValid())
            state.SkipWithError("the plot did not paint");
    }
    state.counters["rows"] = rows;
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

// The window with a recording of `rows` samples open, its data page showing
// and the grid holding the keyboard focus.
std::unique_ptr<TForm1> FormOnDataPage(int rows)
{
    auto form = MakeForm();
    Open(*form, bigrecording::Ensure(rows));
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    form->activateWindow();
    while (!form->isActiveWindow())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    form->StringGrid1->setFocus();
    QCoreApplication::processEvents();
    return form;
}

// A screen reader's part while it lives: each event of the grid is looked at
// as a bridge does, the interface it names read for its name and state.
// Qt turns accessibility on only from a platform's bridge, which the offscreen
// platform has none of, so the grid's event hook stands in for it.
class ScreenReader {
public:
    explicit ScreenReader(TStringGrid *grid)
    {
        QAccessible::queryAccessibleInterface(grid);
        GridAccessible::SetEventHook([this](QAccessibleEvent &e) {
            if (QAccessibleInterface *iface = e.accessibleInterface()) {
                heard_ += iface->text(QAccessible::Name).size() + int(iface->state().focused);
                ++events_;
            }
        });
    }
    ~ScreenReader()
    {
        GridAccessible::SetEventHook(nullptr);
        benchmark::DoNotOptimize(heard_);
    }
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    qint64 Events() const { return events_; }

private:
    qint64 events_ = 0;
    qint64 heard_ = 0;
};

void PressKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
}

// The data page: from the first row to the last and back by the thumb, each
// painted; the second argument 1 with a screen reader listening.
void BM_ScrollGridEndToEnd(benchmark::State &state)
{
    const int rows = int(state.range(0));
    auto form = FormOnDataPage(rows);
    std::unique_ptr<ScreenReader> reader;
    if (state.range(1))
        reader = std::make_unique<ScreenReader>(form->StringGrid1);
    QScrollBar *bar = form->StringGrid1->verticalScrollBar();
    if (bar->maximum() < rows - 100)
        state.SkipWithError("the grid does not reach the last row");
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        form->StringGrid1->viewport()->repaint();
        bar->setValue(0);
        form->StringGrid1->viewport()->repaint();
    }
    state.counters["rows"] = rows;
    state.counters["a11y_events"] = reader ? double(reader->Events()) / double(state.iterations()) : 0;
}

// The same by Ctrl+End and Ctrl+Home: the current cell goes along, so a
// listening screen reader is told of each move.
void BM_KeysGridEndToEnd(benchmark::State &state)
{
    const int rows = int(state.range(0));
    auto form = FormOnDataPage(rows);
    TStringGrid *grid = form->StringGrid1;
    std::unique_ptr<ScreenReader> reader;
    if (state.range(1))
        reader = std::make_unique<ScreenReader>(grid);
    if (!grid->hasFocus())
        state.SkipWithError("the grid has no focus");
    for (auto _ : state) {
        PressKey(grid, Qt::Key_End, Qt::ControlModifier);
        grid->viewport()->repaint();
        PressKey(grid, Qt::Key_Home, Qt::ControlModifier);
        grid->viewport()->repaint();
    }
    if (grid->Current().y() != 1)
        state.SkipWithError("the keys did not move the current cell");
    state.counters["rows"] = rows;
    state.counters["a11y_events"] = reader ? double(reader->Events()) / double(state.iterations()) : 0;
}

// A screen reader's question about one cell anywhere in the grid: its
// interface, name and state, as a bridge asks when the user reads a cell.
void BM_GridCellQuery(benchmark::State &state)
{
    const int rows = int(state.range(0));
    auto form = FormOnDataPage(rows);
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(form->StringGrid1)->tableInterface();
    if (table->rowCount() != rows)
        state.SkipWithError("the table does not have the recording's rows");
    std::mt19937 random(1);
    std::uniform_int_distribution<int> row(0, table->rowCount() - 1), col(0, table->columnCount() - 1);
    qint64 chars = 0;
    for (auto _ : state) {
        QAccessibleInterface *cell = table->cellAt(row(random), col(random));
        chars += cell->text(QAccessible::Name).size() + int(cell->state().selected);
    }
    benchmark::DoNotOptimize(chars);
    state.counters["rows"] = rows;
}

// An open in a memory cgroup too small for its numbers: the child keeps them
// in a cache file and opens, or is refused with the viewer's message where it
// cannot; it is never killed by the kernel. The child process is this program
// with --open-in-cgroup.
void BM_OpenInMemoryCgroup(benchmark::State &state)
{
    const quint64 limit = quint64(state.range(0)) << 20;
    const int rows = int(state.range(1));
    const QString path = bigrecording::Ensure(rows);
    memcgroup::Group group(limit);
    if (!group.Valid()) {
        state.SkipWithError(qPrintable(QStringLiteral("no memory cgroup: ") + group.Why()));
        return;
    }
    int refused = 0, killed = 0, opened = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--open-in-cgroup", group.Dir(), path});
        child.waitForFinished(-1);
        const QByteArray out = child.readAll();
        if (child.exitStatus() == QProcess::CrashExit)
            ++killed;
        else if (out.contains("メモリが足りません。"))
            ++refused;
        else if (child.exitCode() == 0)
            ++opened;
        else
            state.SkipWithError(out.constData());
    }
    state.counters["limit_mb"] = double(state.range(0));
    state.counters["rows"] = rows;
    state.counters["refused"] = refused;
    state.counters["killed"] = killed;
    state.counters["opened"] = opened;
    state.counters["child_ms"] = double(clock.nsecsElapsed()) / 1e6;
}

constexpr int kSizes[] = {100000, 1000000, 10000000};

void Sizes(benchmark::internal::Benchmark *b)
{
    for (int rows : kSizes)
        b->Arg(rows);
}

BENCHMARK(BM_FromCharsPass)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenRecording)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintAllCurves)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintZoomedAndPanned)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
// 1,000,000 rows need about 140 MB of column arrays: more than 128 MB holds;
// 100,000 rows fit.
BENCHMARK(BM_OpenInMemoryCgroup)
    ->Args({128, 1000000})
    ->Args({128, 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_ScrollGridEndToEnd)
    ->ArgsProduct({{10000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_KeysGridEndToEnd)
    ->ArgsProduct({{10000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GridCellQuery)
    ->Arg(10000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

bool AllDigits(const char *s)
{
    return *s && std::all_of(s, s + std::strlen(s), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    TApplication app(argc, argv);
    SetUpApplication(app);
    if (argc == 4 && std::strcmp(argv[1], "--open-in-cgroup") == 0) {
        // The child of BM_OpenInMemoryCgroup: into the group first, then the open.
        if (!memcgroup::Enter(QString::fromLocal8Bit(argv[2]), QCoreApplication::applicationPid()))
            return 2;
        auto form = MakeForm();
        try {
            Open(*form, QString::fromLocal8Bit(argv[3]));
        } catch (const QmvError &e) {
            std::printf("%s\n", qPrintable(e.Message()));
            return 3;
        }
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--open-once") == 0) {
        QStringList paths;
        if (argc <= 2)
            paths << bigrecording::Ensure();
        for (int i = 2; i < argc; ++i)
            paths << (AllDigits(argv[i]) ? bigrecording::Ensure(std::atoi(argv[i])) : QString::fromLocal8Bit(argv[i]));
        auto form = MakeForm();
        for (const QString &path : paths) {
            Open(*form, path);
            if (paths.size() > 1)
                std::printf("after opening %s: %lld kB resident\n", qPrintable(path), StatusKb("VmRSS:"));
        }
        return 0;
    }
    return RunBenchmarks(argc, argv);
}
