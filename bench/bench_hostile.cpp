// Memory taken by opening each hostile recording of the tests, above an
// empty window: each open runs in a fresh process (this program with --open),
// which reports its peak resident memory less what the shown window held.
//
//   bench_hostile                   the table
//   bench_hostile --open PATH       one open, in this process

#include "BenchMain.h"
#include "Dialogs.h"
#include "HostileRecordings.h"
#include "ProcStatus.h"
#include "QmvError.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

// The child: an empty window first, then the open as a drop would run it.
int OpenOne(const QString &path)
{
    dialogs::SetMessageHook([](dialogs::Kind, const QString &t) { std::printf("message: %s\n", qPrintable(t.left(80))); });
    TForm1 form;
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    const long long window = StatusKb("VmRSS:");
    try {
        form.LoadDataFile(path);
        form.RebuildAllChannels();
    } catch (const QmvError &e) {
        std::printf("error: %s\n", qPrintable(e.Message().left(80)));
    }
    for (QWidget *page : {form.TabSheet1, form.TabSheet2, form.TabSheet3}) {
        form.PageControl1->setCurrentWidget(page);
        form.repaint();
    }
    std::printf("window_kb %lld peak_kb %lld\n", window, StatusKb("VmHWM:"));
    return 0;
}

void BM_OpenHostile(benchmark::State &state, const char *name)
{
    // Written here, so that making its bytes is not part of the child's peak.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("hostile.PRN"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(hostile::Find(QString::fromLatin1(name))->bytes()) < 0) {
            state.SkipWithError("cannot write the recording");
            return;
        }
    }
    double above = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--open", path});
        child.waitForFinished(-1);
        QList<QByteArray> words;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("window_kb"))
                words = line.split(' ');
        if (child.exitStatus() != QProcess::NormalExit || words.size() < 4) {
            state.SkipWithError("the open did not finish");
            return;
        }
        above = double(words[3].toLongLong() - words[1].toLongLong()) / 1024;
    }
    state.counters["peak_above_window_mb"] = above;
}

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    TApplication app(argc, argv);
    SetUpApplication(app);
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0)
        return OpenOne(QString::fromLocal8Bit(argv[2]));
    for (const hostile::Case &c : hostile::Cases())
        benchmark::RegisterBenchmark(c.name, BM_OpenHostile, c.name)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    return RunBenchmarks(argc, argv);
}
