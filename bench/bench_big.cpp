// A user's first minutes with a recording that may be bigger than the memory
// the viewer is given: open it (with the progress bar), plot all sixteen
// curves and AutoScale, scroll the data grid from the first row to the last,
// band-zoom and pan the plot, and set marker A on the first sample and B on
// the last one so that the interval readouts run over the whole recording.
// Each row of the table runs these steps in one child process, inside a
// memory cgroup of the given limit or without one, so that a kill by the
// kernel is seen as the child's crash; each step is timed, with the longest
// wait between two turns of the event loop in it. A thread of the child reads
// RssAnon from /proc/self/status every 5 ms from before the open to the end:
// anon_peak_mb is its highest value, to be set against the file's size
// (anon_per_file). The recording is /tmp/qmvozo-bench-<rows>-16.PRN, written on
// first use (10,000,000 rows: about 1.3 GB; 100,000,000 rows: about 13 GB of
// disk and minutes to write) and usually still in the page cache when opened.
//
//   bench_big --benchmark_filter='rows:1000000/'      the quick rows (1,000,000 samples)
//   bench_big --benchmark_filter='limit_mb:1024/'     1 GB limit, 10,000,000 rows
//   bench_big --benchmark_filter='limit_mb:4096/'     4 GB limit, 100,000,000 rows, and the
//                                                     same steps without a limit (open_ratio)
//   bench_big --benchmark_filter='limit_mb:0/rows:10000000/'    no limit, 10,000,000 rows
//   bench_big --benchmark_filter='limit_mb:0/rows:100000000/'   no limit, 100,000,000 rows
//   bench_big                                         every row (long, and about 15 GB of disk)
//   bench_big --steps ROWS|PATH                       the steps once, in this process
//
// The rows with a limit need a memory cgroup (cgroup v2 with its memory
// controller, or v1's at /sys/fs/cgroup/memory) and the rights to make one
// (root); without it they are skipped with the reason. The children's own
// lines are copied to stderr as they are read.
//
// Counters: <step>_ms for open, plot, scroll, zoom_pan and markers, -1 where
// the step was not reached; open_gap_ms the longest loop gap of the open,
// loop_gap_ms that of all steps; progress 1 when the open showed its bar;
// anon_base_mb before the open, anon_peak_mb, hwm_mb (VmHWM, file pages
// included; -1 when the child did not live to tell); under_quarter 1 when the
// peak stayed within a quarter of the file (-1 unless every step ran); killed
// 1 when the child died of a signal, its anon_peak_mb then the last the
// sampler told of (oom_kills: the group's count of kills for want of memory);
// refused 1 when the viewer said "メモリが足りません。". With the comparison
// run, free_* are the same figures without a limit and open_ratio = open_ms /
// free_open_ms (-1 unless both opens read every row).

#include "BenchMain.h"
#include "BigRecording.h"
#include "Dialogs.h"
#include "FormSteps.h"
#include "Guarded.h"
#include "IntervalMarkers.h"
#include "IntervalReadouts.h"
#include "LoadProgress.h"
#include "MemoryCgroup.h"
#include "ProcStatus.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TStringGrid.h"
#include "Tgw_Axis.h"
#include "Tgw_LineMarker.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray kRefused = QStringLiteral("メモリが足りません。").toUtf8();
constexpr const char *kSteps[] = {"open", "plot", "scroll", "zoom_pan", "markers"};

// --- the child: the steps, and what it reports ----------------------------------------

// One line to the parent, at once: a kill must not take lines with it. The
// sampler's thread says things too.
void Say(const char *format, ...)
{
    static std::mutex one;
    const std::lock_guard<std::mutex> lock(one);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// kB of "RssAnon:" and "RssFile:" read straight from /proc/self/status: the
// sampler's thread reads it 200 times a second and should cost next to nothing.
struct Rss {
    long long anon = -1, file = -1;
};

Rss ReadRss()
{
    Rss r;
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return r;
    char buf[8192];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return r;
    buf[n] = '\0';
    if (const char *p = std::strstr(buf, "RssAnon:"))
        r.anon = std::atoll(p + 8);
    if (const char *p = std::strstr(buf, "RssFile:"))
        r.file = std::atoll(p + 8);
    return r;
}

// The highest resident figures of this process, sampled every 5 ms on a thread
// of its own from construction on, and at every Sample(). The thread tells the
// anonymous peak whenever it has grown by a sixteenth (and 16 MB) since it last
// did: a child killed in the middle of a step has told how far it got.
class RssPeaks {
public:
    RssPeaks() : thread_([this] { Run(); }) {}
    ~RssPeaks()
    {
        stop_ = true;
        thread_.join();
    }
    RssPeaks(const RssPeaks &) = delete;
    RssPeaks &operator=(const RssPeaks &) = delete;

    void Sample()
    {
        const Rss r = ReadRss();
        Raise(anon_, r.anon);
        Raise(stepAnon_, r.anon);
        Raise(file_, r.file);
    }
    long long Anon() const { return anon_; }
    long long File() const { return file_; }
    // The highest anonymous figure since the last call.
    long long TakeStepAnon()
    {
        Sample();
        return stepAnon_.exchange(0);
    }

private:
    static void Raise(std::atomic<long long> &peak, long long v)
    {
        long long seen = peak.load();
        while (v > seen && !peak.compare_exchange_weak(seen, v)) {
        }
    }
    void Run()
    {
        long long told = 0;
        while (!stop_) {
            Sample();
            if (const long long peak = anon_; peak > told + std::max(told / 16, 16LL << 10)) {
                Say("peak anon_peak_kb=%lld", peak);
                told = peak;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<long long> anon_{0}, stepAnon_{0}, file_{0};
    std::thread thread_;
};

// A step's time and its longest loop gap.
class StepClock {
public:
    StepClock() { Restart(); }
    void Restart()
    {
        gaps_.Start();
        clock_.start();
    }
    // Milliseconds of the step, then of its longest gap.
    std::pair<double, double> Stop()
    {
        const double ms = double(clock_.nsecsElapsed()) / 1e6;
        return {ms, gaps_.Stop()};
    }

private:
    LoopGaps gaps_;
    QElapsedTimer clock_;
};

void SayStep(const char *step, std::pair<double, double> time, RssPeaks &rss, const QString &more = {})
{
    const long long stepAnon = rss.TakeStepAnon();
    Say("step %s ms=%.1f gap_ms=%.1f anon_step_peak_kb=%lld anon_peak_kb=%lld %s", step, time.first, time.second,
        stepAnon, rss.Anon(), more.toUtf8().constData());
}

// A mouse event on the plot as the window system delivers it.
void Mouse(Tgw_XYPlot *plot, QEvent::Type type, QPoint p, Qt::KeyboardModifiers keys)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), QPointF(plot->mapToGlobal(p)), button, held, keys);
    QApplication::sendEvent(plot, &e);
}

// A drag from `from` to `to` in `moves` moves, each painted as the event loop paints.
void Drag(Tgw_XYPlot *plot, QPoint from, QPoint to, int moves, Qt::KeyboardModifiers keys)
{
    Mouse(plot, QEvent::MouseButtonPress, from, keys);
    QCoreApplication::processEvents();
    for (int i = 1; i <= moves; ++i) {
        Mouse(plot, QEvent::MouseMove, from + (to - from) * i / moves, keys);
        QCoreApplication::processEvents();
    }
    Mouse(plot, QEvent::MouseButtonRelease, to, keys);
    QCoreApplication::processEvents();
}

QString Flag(const char *name, bool on) { return QStringLiteral(" %1=%2").arg(QLatin1String(name)).arg(on ? 1 : 0); }

// The steps on the recording at `path`; the exit code is 0 when all ran and
// looked right, 3 when one threw (the rest are not run), 4 when a check failed.
int RunSteps(const QString &path)
{
    int failedChecks = 0;
    const auto check = [&failedChecks](const char *step, bool ok, const char *what) {
        if (!ok) {
            Say("error %s %s", step, what);
            ++failedChecks;
        }
    };
    // Failures the window reports go to a message box; here they go to the parent.
    dialogs::SetMessageHook([](dialogs::Kind, const QString &text) { Say("message %s", text.toUtf8().constData()); });

    RssPeaks rss;
    auto form = MakeForm();
    // What the window takes before any recording: the base of the figures below.
    Say("start file_bytes=%lld anon_kb=%lld", QFileInfo(path).size(), ReadRss().anon);
    Tgw_XYPlot *plot = form->XYPlot1;
    const char *step = kSteps[0];
    const auto sayEnd = [&rss] {
        rss.Sample();
        Say("end anon_peak_kb=%lld file_peak_kb=%lld vmhwm_kb=%lld", rss.Anon(), rss.File(), StatusKb("VmHWM:"));
    };
    try {
        // 1. Load and curves as the open command runs them (here each under a
        // progress session of its own), and the first paint.
        bool barShown = false;
        form->LoadProgress1->OnTurn = [&] { barShown = barShown || form->LoadProgress1->isVisible(); };
        rss.TakeStepAnon();
        StepClock clock;
        QElapsedTimer part;
        part.start();
        form->LoadDataFile(path);
        const double load = double(part.nsecsElapsed()) / 1e6;
        part.restart();
        form->RebuildAllChannels();
        const double rebuild = double(part.nsecsElapsed()) / 1e6;
        part.restart();
        plot->repaint();
        const double paint = double(part.nsecsElapsed()) / 1e6;
        auto time = clock.Stop();
        form->LoadProgress1->OnTurn = nullptr;
        const int rows = form->Grid().RowCount() - 1;
        SayStep(step, time, rss,
                QStringLiteral("load_ms=%1 rebuild_ms=%2 paint_ms=%3 rows=%4")
                        .arg(load, 0, 'f', 1)
                        .arg(rebuild, 0, 'f', 1)
                        .arg(paint, 0, 'f', 1)
                        .arg(rows)
                    + Flag("progress", barShown) + Flag("painted", plot->FieldValid()));
        check(step, plot->FieldValid(), "the plot did not paint");
        if (rows < 1) {
            Say("error open no rows were read");
            sayEnd();
            return 3;
        }

        // 2. Every curve on, AutoScale, and the paint.
        step = kSteps[1];
        clock.Restart();
        for (int i = 0; i < form->CheckListBox1->count(); ++i)
            if (form->CheckListBox1->item(i)->checkState() != Qt::Checked)
                form->CheckListBox1->item(i)->setCheckState(Qt::Checked); // as a click on its box
        form->Button3->click();
        plot->repaint();
        time = clock.Stop();
        int curves = 0;
        for (int n = 1; const Tgw_XYLine *line = form->FindSeries(n); ++n)
            curves += line->Active() && line->Count() == rows;
        SayStep(step, time, rss, QStringLiteral("curves=%1").arg(curves) + Flag("painted", plot->FieldValid()));
        check(step, curves == bigrecording::kWaves, "not every curve holds every sample");
        check(step, plot->FieldValid(), "the plot did not paint");

        // 3. The page データ, its grid's thumb dragged from the first row to the last.
        step = kSteps[2];
        TStringGrid *grid = form->StringGrid1;
        QScrollBar *bar = grid->verticalScrollBar();
        clock.Restart();
        form->PageControl1->setCurrentWidget(form->TabSheet1);
        QCoreApplication::processEvents();
        constexpr int kThumbMoves = 100;
        for (int i = 0; i <= kThumbMoves; ++i) {
            bar->setValue(int(qint64(bar->maximum()) * i / kThumbMoves));
            grid->viewport()->repaint();
            QCoreApplication::processEvents();
        }
        time = clock.Stop();
        const bool atEnd = grid->TopRow() + grid->VisibleRowCount() >= grid->RowCount();
        SayStep(step, time, rss,
                QStringLiteral("grid_rows=%1 top_row=%2").arg(grid->model()->rowCount()).arg(grid->TopRow())
                    + Flag("last_row_shown", atEnd));
        check(step, grid->model()->rowCount() == rows, "the grid does not hold every row");
        check(step, atEnd, "the grid did not reach the last row");

        // 4. A Shift-drag band over a tenth of the field's width, then a Ctrl-drag
        // of a fifth of it; every move painted.
        step = kSteps[3];
        Tgw_Axis *bottom = plot->BottomAxis();
        const double spanBefore = bottom->Max() - bottom->Min();
        const TRect field = plot->FieldRect();
        const int w = field.Width(), h = field.Height();
        clock.Restart();
        Drag(plot, QPoint(field.Left + w * 45 / 100, field.Top + h / 10),
             QPoint(field.Left + w * 55 / 100, field.Bottom - h / 10), 5, Qt::ShiftModifier);
        const double zoomed = (bottom->Max() - bottom->Min()) / spanBefore;
        const double minZoomed = bottom->Min();
        Drag(plot, QPoint(field.Left + w * 6 / 10, field.Top + h / 2),
             QPoint(field.Left + w * 4 / 10, field.Top + h / 2), 20, Qt::ControlModifier);
        time = clock.Stop();
        const bool panned = bottom->Min() > minZoomed;
        SayStep(step, time, rss,
                QStringLiteral("span_after_zoom=%1").arg(zoomed, 0, 'f', 3) + Flag("panned", panned)
                    + Flag("painted", plot->FieldValid()));
        check(step, zoomed > 0.05 && zoomed < 0.2, "the band did not zoom to about a tenth");
        check(step, panned, "the drag did not pan");

        // 5. A on the first sample, B on the last, placed as a click places them,
        // and the readouts a click runs. At a zoom that shows the whole recording
        // a pixel spans thousands of samples, so the markers go to the first and
        // last rows' times instead of under a pixel.
        step = kSteps[4];
        const IntervalMarkers markers{form->MarkA, form->MarkB, form->iMarkA, form->iMarkB};
        const double first = readouts::CellValue(form->Grid(), 0, 1);
        const double last = readouts::CellValue(form->Grid(), 0, rows);
        check(step, !form->MarkA->Visible() && !form->MarkB->Visible(), "a marker was already set");
        clock.Restart();
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        for (const double t : {first, last}) {
            markers.Place(t, *plot->LeftAxis());
            form->UpdateMarkerReadouts();
            form->UpdateIntervalData();
            QCoreApplication::processEvents();
        }
        time = clock.Stop();
        const auto shown = [](const QLabel *l) { return !l->text().isEmpty() && l->text() != readouts::Null; };
        SayStep(step, time, rss,
                QStringLiteral("time_a=%1 time_b=%2 value_a=%3 value_b=%4 max=%5 min=%6 ave=%7")
                    .arg(form->Label5->text(), form->Label17->text(), form->Label7->text(), form->Label19->text(),
                         form->Label13->text(), form->Label14->text(), form->Label15->text()));
        check(step, shown(form->Label7) && shown(form->Label19), "a marker found no row at its time");
        check(step, shown(form->Label13) && shown(form->Label14) && shown(form->Label15),
              "the interval readouts are empty");
    } catch (const std::exception &e) {
        Say("error %s %s", step, FailureText(e).toUtf8().constData());
        sayEnd();
        return 3;
    }
    sayEnd();
    return failedChecks ? 4 : 0;
}

// --- the parent: a child per run, read into counters -------------------------------------

// What one child told, and how it ended.
struct ChildRun {
    bool killed = false;  // by a signal
    bool refused = false; // "メモリが足りません。"
    int exitCode = 0;
    int oomKills = -1;
    QMap<QByteArray, QMap<QByteArray, double>> steps; // step name: its figures
    QMap<QByteArray, double> start, end;
    QByteArrayList errors;
    double anonPeakKb = -1; // the highest the sampler told of

    double Step(const char *step, const char *key, double absent = -1) const
    {
        return steps.value(step).value(key, absent);
    }
    // The open finished (though not necessarily with every row).
    bool Opened() const { return steps.contains("open"); }
    double AnonPeakKb() const
    {
        double peak = std::max(anonPeakKb, end.value("anon_peak_kb", -1));
        for (const auto &figures : steps)
            peak = std::max(peak, figures.value("anon_peak_kb", -1));
        return peak;
    }
    // Whatever did not go as planned, for the benchmark's error; empty when all did.
    QString Trouble() const
    {
        if (killed || refused || (exitCode == 0 && errors.isEmpty()))
            return {};
        return errors.isEmpty() ? QStringLiteral("the child exited with %1").arg(exitCode)
                                : QString::fromUtf8(errors.join("; "));
    }
};

// "key=value key=value ...": the numbers among the values.
QMap<QByteArray, double> Figures(const QByteArray &text)
{
    QMap<QByteArray, double> figures;
    for (const QByteArray &word : text.split(' ')) {
        const qsizetype eq = word.indexOf('=');
        bool ok = false;
        const double v = eq > 0 ? word.mid(eq + 1).toDouble(&ok) : 0;
        if (ok)
            figures.insert(word.left(eq), v);
    }
    return figures;
}

// This program again with --steps, in the group in `cgroupDir` unless it is empty.
ChildRun RunChild(const QString &path, const QString &cgroupDir, const QString &label)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args;
    if (!cgroupDir.isEmpty())
        args << QStringLiteral("--steps-in-cgroup") << cgroupDir;
    else
        args << QStringLiteral("--steps");
    child.start(QCoreApplication::applicationFilePath(), args << path);
    ChildRun run;
    QByteArray pending;
    const auto take = [&](bool all) {
        pending += child.readAll();
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0 || (all && !pending.isEmpty())) {
            const QByteArray line = nl >= 0 ? pending.left(nl) : pending;
            pending.remove(0, nl >= 0 ? nl + 1 : pending.size());
            if (line.startsWith("peak ")) { // the climb, for a child that may not live to the end
                run.anonPeakKb = std::max(run.anonPeakKb, Figures(line.mid(5)).value("anon_peak_kb", -1));
                continue;
            }
            std::fprintf(stderr, "  [%s] %s\n", qPrintable(label), line.constData());
            if (line.contains(kRefused))
                run.refused = true;
            if (line.startsWith("step ")) {
                const qsizetype sp = line.indexOf(' ', 5);
                run.steps.insert(line.mid(5, sp - 5), Figures(line.mid(sp + 1)));
            } else if (line.startsWith("start ")) {
                run.start = Figures(line.mid(6));
            } else if (line.startsWith("end ")) {
                run.end = Figures(line.mid(4));
            } else if (line.startsWith("error ")) {
                run.errors << line.mid(6);
            }
        }
    };
    if (!child.waitForStarted(-1)) {
        run.exitCode = -1;
        run.errors << "the child did not start: " + child.errorString().toUtf8();
        return run;
    }
    while (child.state() != QProcess::NotRunning && !child.waitForFinished(1000))
        take(false);
    take(true);
    run.killed = child.exitStatus() == QProcess::CrashExit;
    run.exitCode = child.exitCode();
    if (!cgroupDir.isEmpty())
        run.oomKills = memcgroup::OomKills(cgroupDir);
    if (run.killed)
        std::fprintf(stderr, "  [%s] killed by a signal; %s; the anonymous peak it told of: %.0f kB\n",
                     qPrintable(label),
                     run.oomKills > 0   ? "the kernel killed in its group for want of memory"
                     : run.oomKills == 0 ? "not for want of memory in its group"
                                         : "no memory cgroup to ask why",
                     run.anonPeakKb);
    return run;
}

void Report(benchmark::State &state, const ChildRun &run, const std::string &prefix, double fileBytes)
{
    const auto set = [&](const std::string &name, double v) { state.counters[prefix + name] = v; };
    double steps = 0, worstGap = -1;
    for (const char *step : kSteps) {
        set(std::string(step) + "_ms", run.Step(step, "ms"));
        steps += run.steps.contains(step);
        worstGap = std::max(worstGap, run.Step(step, "gap_ms"));
    }
    const double anonPeakKb = run.AnonPeakKb();
    set("open_gap_ms", run.Step("open", "gap_ms"));
    set("loop_gap_ms", worstGap);
    set("progress", run.Step("open", "progress"));
    set("steps_done", steps);
    const auto mb = [](double kb) { return kb < 0 ? -1 : kb / 1024; };
    set("anon_base_mb", mb(run.start.value("anon_kb", -1)));
    set("anon_peak_mb", mb(anonPeakKb));
    set("hwm_mb", mb(run.end.value("vmhwm_kb", -1)));
    set("anon_per_file", fileBytes > 0 && anonPeakKb >= 0 ? anonPeakKb * 1024 / fileBytes : -1);
    // Only a run through every step says whether the viewer kept within a quarter.
    set("under_quarter", steps < double(std::size(kSteps)) ? -1 : anonPeakKb * 1024 <= 0.25 * fileBytes ? 1 : 0);
    set("killed", run.killed ? 1 : 0);
    set("refused", run.refused ? 1 : 0);
    if (run.oomKills >= 0)
        set("oom_kills", run.oomKills);
}

// Args: the limit in MB (0: none), the rows of the recording, and 1 to run the
// same steps without a limit after the limited run (open_ratio).
void BM_BigRecording(benchmark::State &state)
{
    const int limitMb = int(state.range(0));
    const int rows = int(state.range(1));
    const bool compare = state.range(2) != 0;
    std::unique_ptr<memcgroup::Group> group;
    if (limitMb > 0) {
        group = std::make_unique<memcgroup::Group>(quint64(limitMb) << 20);
        if (!group->Valid()) {
            state.SkipWithError(qPrintable(QStringLiteral("no memory cgroup: ") + group->Why()));
            return;
        }
    }
    QString why;
    const QString path = bigrecording::Ensure(rows, &why);
    if (path.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("no recording: ") + why));
        return;
    }
    const double fileBytes = double(QFileInfo(path).size());
    const QString label = limitMb > 0 ? QStringLiteral("%1 MB").arg(limitMb) : QStringLiteral("no limit");
    ChildRun run, unlimited;
    for (auto _ : state) {
        run = RunChild(path, group ? group->Dir() : QString(), label);
        if (compare)
            unlimited = RunChild(path, {}, QStringLiteral("no limit"));
    }
    state.counters["limit_mb"] = limitMb;
    state.counters["rows"] = rows;
    state.counters["file_mb"] = fileBytes / (1 << 20);
    Report(state, run, "", fileBytes);
    const auto whole = [rows](const ChildRun &r) { return r.Opened() && r.Step("open", "rows") == rows; };
    if (compare) {
        Report(state, unlimited, "free_", fileBytes);
        state.counters["open_ratio"] =
            whole(run) && whole(unlimited) ? run.Step("open", "ms") / unlimited.Step("open", "ms") : -1;
    }
    // A kill or a refusal is what the row is there to show; anything else
    // unexpected makes its figures worthless.
    for (const ChildRun *r : {&run, compare ? &unlimited : nullptr}) {
        if (!r)
            continue;
        QString trouble = r->Trouble();
        if (trouble.isEmpty() && !r->killed && !r->refused && r->Opened() && !whole(*r))
            trouble = QStringLiteral("the open read %1 of %2 rows").arg(r->Step("open", "rows")).arg(rows);
        if (!trouble.isEmpty()) {
            state.SkipWithError(qPrintable(trouble));
            break;
        }
    }
}

BENCHMARK(BM_BigRecording)
    ->ArgNames({"limit_mb", "rows", "compare"})
    // The quick rows: all is well, and the comparison works.
    ->Args({0, 1000000, 0})
    ->Args({256, 1000000, 1})
    ->Args({1024, 10000000, 0})
    ->Args({4096, 100000000, 1})
    ->Args({0, 10000000, 0})
    ->Args({0, 100000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

bool AllDigits(const char *s)
{
    return *s && std::all_of(s, s + std::strlen(s), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

int main(int argc, char **argv)
{
    // A child of a limited run joins its group before it allocates anything,
    // so that all its memory is the group's.
    if (argc == 4 && std::strcmp(argv[1], "--steps-in-cgroup") == 0
        && !memcgroup::Enter(QString::fromLocal8Bit(argv[2]), ::getpid())) {
        Say("error enter cannot join the memory cgroup %s", argv[2]);
        return 2;
    }
    UseOffscreenPlatform();
    TApplication app(argc, argv);
    SetUpApplication(app);
    if (argc == 4 && std::strcmp(argv[1], "--steps-in-cgroup") == 0)
        return RunSteps(QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "--steps") == 0)
        return RunSteps(AllDigits(argv[2]) ? bigrecording::Ensure(std::atoi(argv[2]))
                                           : QString::fromLocal8Bit(argv[2]));
    return RunBenchmarks(argc, argv);
}
