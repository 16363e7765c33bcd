#include "DataFileLoader.h"
#include "GridStore.h"
#include "MemoryBudget.h"
#include "QmvError.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr quint64 MiB = quint64(1) << 20;

struct Recorder : LoadTarget {
    QStringList items;
    void SetDataFileName(const QString &) override {}
    void SetSampleInterval(double) override {}
    void AddHeaderLine(const QString &) override {}
    void AddChannelItem(const QString &t, bool) override { items << t; }
    void ShowMessage(const QString &) override {}
};

// Files of a fake /proc and /sys/fs/cgroup below a temporary folder.
void Put(const QTemporaryDir &root, const QString &path, const QByteArray &text)
{
    const QString full = root.filePath(path);
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

std::optional<quint64> Mb(std::optional<quint64> bytes)
{
    return bytes ? std::optional(*bytes / MiB) : std::nullopt;
}

} // namespace

class TestMemoryBudget : public QObject {
    Q_OBJECT
private slots:
    void readsTheFigures_data();
    void readsTheFigures();
    void refusal_data();
    void refusal();
    void openRefusedKeepsEarlierRecording();
    void fullDiskKeepsEarlierRecording();
};

void TestMemoryBudget::readsTheFigures_data()
{
    QTest::addColumn<QByteArray>("cgroupLine");
    QTest::addColumn<QStringList>("files"); // path, text, path, text, ...
    QTest::addColumn<std::optional<quint64>>("cgroupMb");
    const QString v2 = QStringLiteral("sys/fs/cgroup/");
    QTest::newRow("no cgroup limit anywhere") << QByteArray("0::/user.slice/app\n")
                                               << QStringList{v2 + "user.slice/app/memory.max", "max\n"}
                                               << std::optional<quint64>();
    QTest::newRow("v2 limit, page cache given back")
        << QByteArray("0::/box\n")
        << QStringList{v2 + "box/memory.max", "1073741824\n", v2 + "box/memory.current", "943718400\n",
                       v2 + "box/memory.stat", "anon 314572800\nfile 629145600\n"}
        << std::optional<quint64>(1024 - 300);
    QTest::newRow("v2 limit of a parent is tighter")
        << QByteArray("0::/outer/inner\n")
        << QStringList{v2 + "outer/inner/memory.max", "4294967296\n", v2 + "outer/inner/memory.current", "0\n",
                       v2 + "outer/memory.max", "536870912\n", v2 + "outer/memory.current", "104857600\n"}
        << std::optional<quint64>(512 - 100);
    QTest::newRow("v2 usage over the limit") << QByteArray("0::/full\n")
                                              << QStringList{v2 + "full/memory.max", "1048576\n",
                                                             v2 + "full/memory.current", "2097152\n"}
                                              << std::optional<quint64>(0);
    QTest::newRow("v1 memory controller")
        << QByteArray("5:cpu,cpuacct:/x\n4:memory:/job\n")
        << QStringList{v2 + "memory/job/memory.limit_in_bytes", "2147483648\n",
                       v2 + "memory/job/memory.usage_in_bytes", "1073741824\n",
                       v2 + "memory/job/memory.stat", "cache 536870912\nrss 536870912\ntotal_cache 536870912\n",
                       v2 + "memory/memory.limit_in_bytes", "9223372036854771712\n"}
        << std::optional<quint64>(2048 - 512);
}

void TestMemoryBudget::readsTheFigures()
{
    QFETCH(QByteArray, cgroupLine);
    QFETCH(QStringList, files);
    QFETCH(std::optional<quint64>, cgroupMb);
    QTemporaryDir root;
    Put(root, "proc/meminfo", "MemTotal:       24000000 kB\nMemAvailable:    1048576 kB\nSwapFree:   524288 kB\n");
    Put(root, "proc/self/cgroup", cgroupLine);
    for (qsizetype i = 0; i + 1 < files.size(); i += 2)
        Put(root, files[i], files[i + 1].toLatin1());
    const MemoryFigures f = ReadMemoryFigures(root.path());
    QCOMPARE(Mb(f.systemRoom), std::optional<quint64>(1024 + 512));
    QCOMPARE(Mb(f.cgroupRoom), cgroupMb);
    QCOMPARE(Mb(MemoryRoom(f)), cgroupMb ? std::min(*cgroupMb, quint64(1536)) : 1536);
}

void TestMemoryBudget::refusal_data()
{
    QTest::addColumn<std::optional<quint64>>("systemMb");
    QTest::addColumn<std::optional<quint64>>("cgroupMb");
    QTest::addColumn<quint64>("needMb");
    QTest::addColumn<bool>("fits");
    const std::optional<quint64> none;
    QTest::newRow("nothing known") << none << none << quint64(40000) << true;
    QTest::newRow("fits beside the reserve") << std::optional<quint64>(1000) << none << quint64(936) << true;
    QTest::newRow("one past the reserve") << std::optional<quint64>(1000) << none << quint64(937) << false;
    QTest::newRow("the cgroup is tighter") << std::optional<quint64>(20000) << std::optional<quint64>(500)
                                           << quint64(600) << false;
    QTest::newRow("room below the reserve") << std::optional<quint64>(10) << none << quint64(0) << false;
}

void TestMemoryBudget::refusal()
{
    QFETCH(std::optional<quint64>, systemMb);
    QFETCH(std::optional<quint64>, cgroupMb);
    QFETCH(quint64, needMb);
    QFETCH(bool, fits);
    const auto bytes = [](std::optional<quint64> mb) { return mb ? std::optional(*mb * MiB) : std::nullopt; };
    const MemoryFigures figures{bytes(systemMb), bytes(cgroupMb)};
    QString error;
    try {
        RequireMemory(needMb * MiB, [&] { return figures; });
    } catch (const QmvError &e) {
        error = e.Message();
    }
    QCOMPARE(error, fits ? QString() : QStringLiteral("メモリが足りません。"));
}

// A load whose numbers fit in memory keeps them there; one that does not fit
// keeps them in a cache file; one that fits in neither is refused before a row
// is stored, and the grid still holds the recording before.
void TestMemoryBudget::openRefusedKeepsEarlierRecording()
{
    QTemporaryDir dir;
    GridStore grid;
    TChannelTable table{};
    Recorder rec;
    const auto load = [&](const QByteArray &bytes, MemoryFiguresSource figures, const QString &cacheDir) {
        QByteArray copy = bytes;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        LoadOptions options;
        options.memoryFigures = std::move(figures);
        options.columns.dir = cacheDir;
        try {
            LoadWaveform(QStringLiteral("/data/rec.PRN"), in, grid, table, rec, options);
        } catch (const QmvError &e) {
            return e.Message();
        }
        return QString();
    };
    const QString cache = dir.filePath(QStringLiteral("cache"));
    QCOMPARE(load(testfiles::Bytes(testfiles::Recording(2, 4)), {}, cache), QString());
    QCOMPARE(grid.Cells(2, 4), QStringLiteral("32"));
    QVERIFY(!grid.ColumnsInFile());

    // 200,000 rows need about 27 MB: more than 60 MB of room less the reserve.
    // Where no cache file can be made either (its folder would be under a file):
    const MemoryFigures tight{60 * MiB, std::nullopt};
    const QString noFolder =
        testfiles::Write(QDir(dir.path()), QStringLiteral("plain"), "x") + QStringLiteral("/cache");
    const QString error = load(testfiles::Bytes(testfiles::Recording(3, 200000)), [&] { return tight; }, noFolder);
    QVERIFY2(error.startsWith(QStringLiteral("メモリが足りません。") + QDir::toNativeSeparators(noFolder)
                              + QStringLiteral(" に作業用のファイル（27 MB）を作れません。")),
             qPrintable(error));
    QCOMPARE(grid.RowCount(), 5);
    QCOMPARE(grid.Cells(2, 4), QStringLiteral("32"));
    QCOMPARE(grid.Cells(1, 1), QStringLiteral("1"));
    double t = 0;
    QVERIFY(grid.CellNumber(0, 2, t) && t == 0.5);

    // With a cache folder it opens, its numbers in a file that no folder lists.
    QCOMPARE(load(testfiles::Bytes(testfiles::Recording(3, 200000)), [&] { return tight; }, cache), QString());
    QCOMPARE(grid.RowCount(), 200001);
    QVERIFY(grid.ColumnsInFile());
    QCOMPARE(grid.Cells(3, 200000), QStringLiteral("1999993"));
    QCOMPARE(QDir(cache).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());

    // With room, in memory, also where no cache file could be made.
    const MemoryFigures roomy{200 * MiB, 100 * MiB};
    QCOMPARE(load(testfiles::Bytes(testfiles::Recording(3, 200000)), [&] { return roomy; }, noFolder), QString());
    QCOMPARE(grid.RowCount(), 200001);
    QVERIFY(!grid.ColumnsInFile());
}

// A cache file on a full disk: a message that says so, before anything is
// stored, and the next load goes on working.
void TestMemoryBudget::fullDiskKeepsEarlierRecording()
{
    if (::geteuid() != 0)
        QSKIP("mounting the small file system needs root");
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(mountPoint));
    const QByteArray target = QFile::encodeName(mountPoint);
    if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno))));
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{target};

    GridStore grid;
    TChannelTable table{};
    Recorder rec;
    const auto load = [&](const QByteArray &bytes) {
        QByteArray copy = bytes;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        LoadOptions options;
        options.memoryFigures = [] { return MemoryFigures{60 * MiB, std::nullopt}; };
        options.columns.dir = mountPoint;
        options.columns.memoryLimit = 0;
        try {
            LoadWaveform(QStringLiteral("/data/rec.PRN"), in, grid, table, rec, options);
        } catch (const QmvError &e) {
            return e.Message();
        }
        return QString();
    };
    QCOMPARE(load(testfiles::Bytes(testfiles::Recording(2, 4))), QString());
    QVERIFY(grid.ColumnsInFile());
    QCOMPARE(load(testfiles::Bytes(testfiles::Recording(3, 200000))),
             QStringLiteral("メモリが足りません。") + QDir::toNativeSeparators(mountPoint)
                 + QStringLiteral(" に作業用のファイル（27 MB）を作れません。ディスクの空きが足りません。"));
    QCOMPARE(grid.RowCount(), 5);
    QCOMPARE(grid.Cells(2, 4), QStringLiteral("32"));
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    // What fits on the small disk goes there.
    QCOMPARE(load(testfiles::Bytes(testfiles::Recording(2, 4000))), QString());
    QVERIFY(grid.ColumnsInFile());
    QCOMPARE(grid.Cells(2, 4000), QStringLiteral("39992"));
}

QTEST_GUILESS_MAIN(TestMemoryBudget)
#include "tst_memorybudget.moc"
