#include "DataFileLoader.h"
#include "GridStore.h"
#include "MemoryBudget.h"
#include "QmvError.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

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
    void lineCopiesLookForRoom();
    void fullDiskKeepsEarlierRecording_data();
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

namespace {

// Loads bytes into one grid, one load after another, with the memory figures
// and the cache options given; returns the error's message.
struct Loads {
    GridStore grid;
    TChannelTable table{};
    Recorder rec;
    QString operator()(const QByteArray &bytes, MemoryFigures figures, const QString &cacheDir,
                       quint64 memoryLimit = quint64(256) << 20)
    {
        QByteArray copy = bytes;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        LoadOptions options;
        options.memoryFigures = [figures] { return figures; };
        options.columns.dir = cacheDir;
        options.columns.memoryLimit = memoryLimit;
        try {
            LoadWaveform(QStringLiteral("/data/rec.PRN"), in, grid, table, rec, options);
        } catch (const QmvError &e) {
            return e.Message();
        }
        return QString();
    }
    // The recording of Recording(4, 4), every cell as it was.
    void ExpectEarlier()
    {
        QCOMPARE(grid.ColCount(), 5);
        QCOMPARE(grid.RowCount(), 5);
        QCOMPARE(grid.Cells(4, 0), QStringLiteral("ch4"));
        QCOMPARE(grid.Cells(2, 4), QStringLiteral("32"));
        QCOMPARE(grid.Cells(4, 4), QStringLiteral("34"));
        QCOMPARE(grid.Cells(1, 1), QStringLiteral("1"));
        double t = 0;
        QVERIFY(grid.CellNumber(0, 2, t) && t == 0.5);
    }
};

// A small file system mounted for the test; empty Path() where none could be.
class SmallMount {
public:
    // type "tmpfs", or "ext4" (an image of `size` bytes, looped).
    SmallMount(const QString &type, const QString &size)
    {
        if (::geteuid() != 0) {
            why_ = QStringLiteral("mounting a file system needs root");
            return;
        }
        const QString at = dir_.filePath(QStringLiteral("mnt"));
        QDir().mkpath(at);
        QProcess p;
        if (type == QLatin1String("tmpfs")) {
            p.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", at});
        } else {
            const QString image = dir_.filePath(QStringLiteral("disk.img"));
            p.start(QStringLiteral("sh"), {"-c", QStringLiteral("truncate -s %1 '%2' && mkfs.ext4 -q -F '%2' && "
                                                                "mount -o loop '%2' '%3'")
                                                     .arg(size, image, at)});
        }
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            why_ = QStringLiteral("cannot mount %1 here: %2").arg(type, QString::fromLocal8Bit(p.readAllStandardError()));
            return;
        }
        path_ = at;
    }
    ~SmallMount()
    {
        if (!path_.isEmpty())
            QProcess::execute(QStringLiteral("umount"), {"-l", path_});
    }
    QString Path() const { return path_; }
    QString Why() const { return why_; }

private:
    QTemporaryDir dir_;
    QString path_, why_;
};

} // namespace

// A load whose numbers fit in memory keeps them there; one that does not fit
// keeps them in a cache file; one that fits in neither is refused before a row
// is stored or a column dropped, and the grid still holds the recording before.
void TestMemoryBudget::openRefusedKeepsEarlierRecording()
{
    QTemporaryDir dir;
    Loads load;
    const QString cache = dir.filePath(QStringLiteral("cache"));
    const MemoryFigures roomy{200 * MiB, 100 * MiB};
    QCOMPARE(load(testfiles::Bytes(testfiles::Recording(4, 4)), roomy, cache), QString());
    load.ExpectEarlier();
    QVERIFY(!load.grid.ColumnsInFile());

    // 200,000 rows need about 27 MB: more than 60 MB of room less the reserve.
    // Where no cache file can be made either (its folder would be under a file):
    const MemoryFigures tight{60 * MiB, std::nullopt};
    const QString noFolder =
        testfiles::Write(QDir(dir.path()), QStringLiteral("plain"), "x") + QStringLiteral("/cache");
    const QByteArray big = testfiles::Bytes(testfiles::Recording(1, 200000));
    const QString error = load(big, tight, noFolder);
    QVERIFY2(error.startsWith(QStringLiteral("メモリが足りません。") + QDir::toNativeSeparators(noFolder)
                              + QStringLiteral(" に作業用のファイル（27 MB）を作れません。")),
             qPrintable(error));
    load.ExpectEarlier();

    // With a cache folder it opens, its numbers in a file that no folder lists.
    QCOMPARE(load(big, tight, cache), QString());
    QCOMPARE(load.grid.RowCount(), 200001);
    QVERIFY(load.grid.ColumnsInFile());
    QCOMPARE(load.grid.Cells(1, 200000), QStringLiteral("1999991"));
    QCOMPARE(QDir(cache).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());

    // With room, in memory; and in memory after all where a file was wanted
    // (above the limit) but none could be made.
    QCOMPARE(load(big, roomy, noFolder), QString());
    QVERIFY(!load.grid.ColumnsInFile());
    QCOMPARE(load(big, roomy, noFolder, 0), QString());
    QVERIFY(!load.grid.ColumnsInFile());
    QCOMPARE(load.grid.Cells(1, 200000), QStringLiteral("1999991"));
}

// Few rows, so that the numbers stay in memory, but lines that are kept as
// they are, megabytes of them: they go to a cache file once memory has no
// room for them, and are refused where no file can be made either.
void TestMemoryBudget::lineCopiesLookForRoom()
{
    QTemporaryDir dir;
    const QString cache = dir.filePath(QStringLiteral("cache"));
    const QString noFolder =
        testfiles::Write(QDir(dir.path()), QStringLiteral("plain"), "x") + QStringLiteral("/cache");
    QStringList lines = testfiles::Recording(2, 300);
    for (int i = 1; i <= 300; ++i)
        lines[6 + i] = QStringLiteral("%1,\"%2\",%3").arg(i - 1).arg(QString(10000, QLatin1Char('a' + i % 26))).arg(i);
    const QByteArray bytes = testfiles::Bytes(lines);
    const MemoryFigures roomy{200 * MiB, 100 * MiB};
    const MemoryFigures tight{kMemoryReserve + 512 * 1024, std::nullopt}; // the numbers fit, a block of lines not

    Loads reference;
    QCOMPARE(reference(bytes, roomy, cache), QString());
    Loads load;
    QCOMPARE(load(bytes, tight, cache), QString());
    QVERIFY(!load.grid.ColumnsInFile());
    QCOMPARE(load.grid.RowCount(), 301);
    for (int r = 0; r <= 300; r += 7)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(load.grid.Cells(c, r), reference.grid.Cells(c, r));
    QCOMPARE(QDir(cache).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());

    Loads refused;
    const QString error = refused(bytes, tight, noFolder);
    QVERIFY2(error.startsWith(QStringLiteral("メモリが足りません。") + QDir::toNativeSeparators(noFolder)),
             qPrintable(error));
}

// A cache file on a full disk, or in a folder in memory without the room: a
// message that says so, before anything is stored, and the next load goes on
// working.
void TestMemoryBudget::fullDiskKeepsEarlierRecording_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("reason");
    QTest::newRow("small disk") << QStringLiteral("ext4") << QStringLiteral("ディスクの空きが足りません。");
    QTest::newRow("folder in memory") << QStringLiteral("tmpfs")
                                      << QStringLiteral("このフォルダはメモリの上にあり、その空きが足りません。");
}

void TestMemoryBudget::fullDiskKeepsEarlierRecording()
{
    QFETCH(QString, type);
    QFETCH(QString, reason);
    const SmallMount mount(type, QStringLiteral("2m"));
    if (mount.Path().isEmpty())
        QSKIP(qPrintable(mount.Why()));
    Loads load;
    const MemoryFigures roomy{200 * MiB, 100 * MiB};
    const MemoryFigures tight{60 * MiB, std::nullopt};
    QCOMPARE(load(testfiles::Bytes(testfiles::Recording(4, 4)), roomy, mount.Path(), 0), QString());
    QVERIFY(load.grid.ColumnsInFile());
    QCOMPARE(load(testfiles::Bytes(testfiles::Recording(1, 200000)), tight, mount.Path()),
             QStringLiteral("メモリが足りません。") + QDir::toNativeSeparators(mount.Path())
                 + QStringLiteral(" に作業用のファイル（27 MB）を作れません。") + reason);
    load.ExpectEarlier();
    QCOMPARE(QDir(mount.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    // What fits on the small file system goes there.
    QCOMPARE(load(testfiles::Bytes(testfiles::Recording(2, 4000)), roomy, mount.Path(), 0), QString());
    QVERIFY(load.grid.ColumnsInFile());
    QCOMPARE(load.grid.Cells(2, 4000), QStringLiteral("39992"));
}

QTEST_GUILESS_MAIN(TestMemoryBudget)
#include "tst_memorybudget.moc"
