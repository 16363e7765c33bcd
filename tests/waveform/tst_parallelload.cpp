// The data lines of a block read on two threads give what reading them line by
// line on one thread gives: cells, numbers, messages, the error and the point
// it stops at, and the rows a failed load leaves to the previous recording.
// So do numbers kept in a cache file instead of memory.

#include "BlockReader.h"
#include "DataFileLoader.h"
#include "FieldSplitter.h"
#include "GridStore.h"
#include "QmvError.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <bit>
#include <cmath>
#include <cstring>

#include <unistd.h>

using testfiles::Bytes;
using testfiles::kMagic;
using testfiles::Recording;

namespace {

struct Recorder : LoadTarget {
    QStringList log; // everything the target is told, in order
    int progressCalls = 0;
    int cancelAt = -1; // the Progress call that answers false
    qint64 lastDone = -1;
    bool progressRose = true;
    void SetDataFileName(const QString &p) override { log << "file " + p; }
    void SetSampleInterval(double s) override { log << QStringLiteral("interval %1").arg(s, 0, 'g', 17); }
    void AddHeaderLine(const QString &t) override { log << "header " + t; }
    void AddChannelItem(const QString &t, bool c) override { log << QStringLiteral("item %1 %2").arg(t).arg(c); }
    void ShowMessage(const QString &t) override { log << "message " + t; }
    bool Progress(qint64 done, qint64) override
    {
        progressRose = progressRose && done >= lastDone;
        lastDone = done;
        return progressCalls++ != cancelAt;
    }
};

// Everything a load leaves behind, as text.
struct State {
    bool loaded = false;
    QString error;
    QStringList log;
    QStringList cells; // "col,row=text|number" for every cell
    int cols = 0;
    int rows = 0;
    bool timed = false;
    QStringList extents;
};

QString NumberText(const GridStore &g, int c, int r)
{
    double v = 0;
    if (!g.CellNumber(c, r, v))
        return QStringLiteral("-");
    return QString::number(qint64(std::bit_cast<quint64>(v)), 16);
}

State Snapshot(const GridStore &g, bool loaded, const QString &error, const Recorder &rec)
{
    State s;
    s.loaded = loaded;
    s.error = error;
    s.log = rec.log;
    s.cols = g.ColCount();
    s.rows = g.RowCount();
    for (int r = 0; r < g.RowCount() + 2; ++r)
        for (int c = 0; c < GridStore::kMaxCols + 1; ++c)
            s.cells << QStringLiteral("%1,%2=%3|%4").arg(c).arg(r).arg(g.Cells(c, r), NumberText(g, c, r));
    s.timed = g.RowsTimed(g.RowCount());
    for (int c = 0; c < GridStore::kMaxCols; ++c) {
        double lo = 0, hi = 0;
        if (!g.KnownExtents(c, g.RowCount(), lo, hi))
            continue;
        s.extents << QStringLiteral("%1:%2..%3").arg(c).arg(lo, 0, 'g', 17).arg(hi, 0, 'g', 17);
        // What the load found must be what a look at every cell finds.
        double scanLo = qInf(), scanHi = -qInf(), v = 0;
        for (int r = 1; r < g.RowCount(); ++r) {
            if (!g.CellNumber(c, r, v)) {
                scanLo = qQNaN();
                break;
            }
            scanLo = std::min(scanLo, v);
            scanHi = std::max(scanHi, v);
        }
        if (scanLo != lo || scanHi != hi)
            s.extents << QStringLiteral("wrong extents of column %1").arg(c);
    }
    return s;
}

// Loads `previous` (when not empty), then `bytes`, and reports the second load.
State Load(const QByteArray &previous, QByteArray bytes, const LoadOptions &options, int cancelAt = -1,
           int *progressCalls = nullptr)
{
    GridStore grid;
    TChannelTable table{};
    if (!previous.isEmpty()) {
        Recorder first;
        QByteArray copy = previous;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        LoadWaveform(QStringLiteral("/data/previous.PRN"), in, grid, table, first, options);
    }
    Recorder rec;
    rec.cancelAt = cancelAt;
    bool loaded = false;
    QString error;
    try {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        loaded = LoadWaveform(QStringLiteral("/data/rec.PRN"), in, grid, table, rec, options);
    } catch (const QmvError &e) {
        error = e.Message();
    }
    if (progressCalls)
        *progressCalls = rec.progressCalls;
    if (!rec.progressRose)
        error += QStringLiteral(" [progress went back]");
    if (options.columns.memoryLimit == 0 && grid.RowCount() > 1 && !grid.ColumnsInFile())
        error += QStringLiteral(" [numbers not in the cache file]");
    return Snapshot(grid, loaded, error, rec);
}

LoadOptions OneThread()
{
    LoadOptions o;
    o.parallel = false;
    return o;
}

LoadOptions TwoThreads(qint64 blockSize)
{
    LoadOptions o;
    o.blockSize = blockSize;
    o.parallel = true;
    o.minParallelBytes = 0; // every block of two lines or more is split
    return o;
}

QString CacheDir()
{
    static QTemporaryDir cache;
    return cache.path();
}

// The numbers in a cache file, whatever their size.
LoadOptions InFile(LoadOptions o)
{
    o.columns.dir = CacheDir();
    o.columns.memoryLimit = 0;
    return o;
}

// Lines still unfinished after `bytes` read a piece at a time, their cells kept in a spill file.
LoadOptions LongLines(LoadOptions o, qint64 bytes)
{
    o.columns.dir = CacheDir();
    o.longLineBytes = bytes;
    return o;
}

// A recording of `rows` samples with values of several widths.
QStringList Varied(int waves, int rows)
{
    QStringList lines = Recording(waves, 0);
    lines[4] = QStringLiteral("ﾃﾞｰﾀ数:,%1").arg(rows);
    QRandomGenerator rng(11);
    for (int i = 0; i < rows; ++i) {
        QStringList f{QString::number(i)};
        for (int w = 1; w <= waves; ++w) {
            const int decimals = (i / 37) % 3 == 0 ? 4 : int(rng.bounded(0, 6));
            const double v = (rng.generateDouble() - 0.5) * 200;
            f << QString::number(v, 'f', decimals);
        }
        lines << f.join(QLatin1Char(','));
    }
    return lines;
}

const qint64 kBlockSizes[] = {5, 13, 64, 97, 256, 1000, 4096};

// Bytes that can be read up to `failAt`; reading past it fails.
class FailingDevice : public QIODevice {
public:
    FailingDevice(QByteArray bytes, qint64 failAt) : bytes_(std::move(bytes)), failAt_(failAt)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered); // the loader's reads reach readData as they are
    }
    qint64 size() const override { return bytes_.size(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 at = pos();
        if (at + max > failAt_) {
            setErrorString(QStringLiteral("device gave up"));
            return -1;
        }
        const qint64 n = std::min<qint64>(max, bytes_.size() - at);
        std::memcpy(data, bytes_.constData() + at, size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 failAt_;
};

// The options of a load against one thread, as the test tells them.
struct Variant {
    LoadOptions options;
    QByteArray name;
};

std::vector<Variant> Variants()
{
    std::vector<Variant> out;
    for (qint64 block : kBlockSizes) {
        const QByteArray b = "block " + QByteArray::number(block);
        out.push_back({TwoThreads(block), b});
        out.push_back({InFile(TwoThreads(block)), b + ", numbers in a file"});
    }
    // Every line that one read does not finish is a long one; or only the longest.
    for (qint64 block : {5, 64, 4096})
        for (qint64 bound : {1, 40, 3000})
            out.push_back({LongLines(TwoThreads(block), bound),
                           "block " + QByteArray::number(block) + ", lines over " + QByteArray::number(bound)
                               + " bytes read in pieces"});
    return out;
}

// A pipe: read in pieces of at most `piece` bytes, and between two reads
// nothing is waiting, so it looks at its end though more is to come.
class PipeDevice : public QIODevice {
public:
    PipeDevice(QByteArray bytes, qint64 piece) : bytes_(std::move(bytes)), piece_(piece)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = std::min({max, piece_, qint64(bytes_.size()) - at_});
        std::memcpy(data, bytes_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 piece_;
    qint64 at_ = 0;
};

} // namespace

class TestParallelLoad : public QObject {
    Q_OBJECT
private slots:
    void sameAsOneThread_data();
    void sameAsOneThread();
    void countLineEnds_data();
    void countLineEnds();
    void cancelEndsAtLastRow_data();
    void cancelEndsAtLastRow();
    void cancelInsideLongLine();
    void spillFilesGoWithTheirRows();
    void deviceFailsMidway();
    void pipeReadToItsEnd_data();
    void pipeReadToItsEnd();
};

void TestParallelLoad::sameAsOneThread_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const int rows = 120;
    const auto base = [&] { return Varied(3, rows); };

    QTest::newRow("plain") << Bytes(base());
    QTest::newRow("CR only") << Bytes(base(), "\r");
    QTest::newRow("LF only") << Bytes(base(), "\n");
    {
        QByteArray mixed;
        const QStringList lines = base();
        const char *ends[] = {"\r\n", "\r", "\n"};
        for (int i = 0; i < lines.size(); ++i)
            mixed += cp932::Encode(lines[i]) + ends[i % 3];
        QTest::newRow("mixed line ends") << mixed;
    }
    for (int bad : {1, 40, 61, 62, 119, 120}) {
        QStringList l = base();
        l[6 + bad] = QStringLiteral("t%1,1,2,3").arg(bad);
        QTest::addRow("time not a number in row %d", bad) << Bytes(l);
    }
    {
        QStringList l = base();
        l[6 + 70] = QString();
        QTest::newRow("empty line") << Bytes(l);
    }
    {
        QStringList l = base();
        l[4] = QStringLiteral("ﾃﾞｰﾀ数:,%1").arg(rows + 30);
        QTest::newRow("fewer lines than announced") << Bytes(l);
        QTest::newRow("fewer lines, no last break") << Bytes(l).chopped(2);
    }
    {
        QStringList l = base();
        l << QStringLiteral("after the data") << QStringLiteral("9,9,9,9");
        QTest::newRow("lines after the data") << Bytes(l);
    }
    {
        QStringList l = Varied(20, rows);
        QTest::newRow("twenty waveforms") << Bytes(l);
    }
    {
        QStringList l = base();
        for (int i = 0; i < rows; i += 3)
            l[7 + i] = QStringLiteral("\"%1\",\"1.5\",\"x\"\"y\",\" 2 \"").arg(i);
        for (int i = 1; i < rows; i += 7)
            l[7 + i] = QStringLiteral("%1, +2 ,, 3e1 ,0x1,7").arg(i);
        QTest::newRow("quoted and odd fields") << Bytes(l);
    }
    {
        QByteArray b = Bytes(base());
        b.insert(b.size() * 2 / 3, '\0');
        QTest::newRow("zero byte") << b;
        QByteArray c = Bytes(base());
        c.insert(c.indexOf("\r\n", c.size() / 2) + 1, '\0'); // between CR and LF
        QTest::newRow("zero byte after a CR") << c;
    }
    {
        QStringList l = base();
        for (int i = 0; i < rows; ++i)
            if (i % 5 == 0)
                l[7 + i] = QStringLiteral("%1,1.5,-2.25,3").arg(i);
        QTest::newRow("decimals by column and by row") << Bytes(l);
    }
    {
        QStringList l = base();
        l[6 + 90] = QStringLiteral("89,表示,\"ﾃﾞｰﾀ\",x");
        QTest::newRow("double-byte text") << Bytes(l);
    }
    {
        // Fields far longer than others: exact numbers of thousands of digits,
        // a time among them, a quoted name, a long header line and a long date.
        QStringList l = base();
        const QString zeros(4000, QLatin1Char('0'));
        l[1] = QStringLiteral("ﾄﾘｶﾞ日時:,2026/12/01") + QString(5000, QLatin1Char('x')) + QStringLiteral(",10:15:30");
        l.insert(2, QStringLiteral("x,") + QString(6000, QLatin1Char('y')));
        l[6] = QStringLiteral("波形名:,\"ch\"\"1") + QString(5000, QChar(0x8868)) + QStringLiteral("\",ch2,ch3");
        l[7 + 10] = QStringLiteral("0009,") + zeros + QStringLiteral("1.5,0.") + zeros + QStringLiteral("1e4001,")
                    + QString(3000, QLatin1Char('7')) + QStringLiteral(",x");
        l[7 + 11] = QStringLiteral("\" 10") + zeros + QStringLiteral("e-4000 \",1,") + QString(3500, QLatin1Char('z'))
                    + QStringLiteral(",2");
        QTest::newRow("long fields") << Bytes(l);
        l[7 + 50] = QStringLiteral("t") + zeros + QStringLiteral(",1,2,3");
        QTest::newRow("long time not a number") << Bytes(l);
        l[5] = QStringLiteral("ﾃﾞｰﾀ数:,") + zeros + QStringLiteral("120");
        l[3] = QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):,0.") + zeros + QStringLiteral("5e4000");
        QTest::newRow("long header numbers") << Bytes(l);
    }
}

// Each file is loaded over a previous, longer recording, so that a load that
// stops early shows which rows it gave back.
void TestParallelLoad::sameAsOneThread()
{
    QFETCH(QByteArray, bytes);
    const QByteArray previous = Bytes(Varied(4, 200));
    for (const QByteArray &before : {QByteArray(), previous}) {
        const State reference = Load(before, bytes, OneThread());
        for (const Variant &v : Variants()) {
            {
                const State s = Load(before, bytes, v.options);
                const QByteArray where = v.name + (before.isEmpty() ? " on an empty grid" : " over a recording");
                QVERIFY2(s.error == reference.error,
                         where + ": " + s.error.toUtf8() + " / " + reference.error.toUtf8());
                QVERIFY2(s.loaded == reference.loaded, where);
                QVERIFY2(s.log == reference.log, where);
                QVERIFY2(s.cols == reference.cols && s.rows == reference.rows, where);
                QVERIFY2(s.timed == reference.timed, where);
                QVERIFY2(s.extents == reference.extents, where);
                QVERIFY2(!s.extents.join(' ').contains(QStringLiteral("wrong")),
                         where + s.extents.join(' ').toUtf8());
                for (int i = 0; i < s.cells.size(); ++i)
                    QVERIFY2(s.cells[i] == reference.cells[i],
                             where + ": " + s.cells[i].toUtf8() + " / " + reference.cells[i].toUtf8());
            }
        }
    }
}

void TestParallelLoad::countLineEnds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("ends");
    QTest::newRow("CR LF") << QByteArray("ab\r\ncd\r\n") << 2;
    QTest::newRow("lone CR at the end") << QByteArray("ab\rcd\r") << 2;
    QTest::newRow("LF CR") << QByteArray("a\n\rb\n") << 3;
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb\n") << 3;
    QTest::newRow("pairs across words") << QByteArray("1234567\r\n1234567\r\n12345678\r\n") << 3;
    QTest::newRow("none") << QByteArray("no break at all, long enough for words") << 0;
}

void TestParallelLoad::countLineEnds()
{
    QFETCH(QByteArray, text);
    QFETCH(int, ends);
    QCOMPARE(CountLineEnds(text.constData(), text.constData() + text.size()), ends);
    // The splitter agrees.
    int lines = 0;
    for (const char *p = text.constData(), *e = p + text.size(); p < e;) {
        const fields::Line l = fields::NextLine(p, e);
        lines += l.next != l.end;
        p = l.next;
    }
    QCOMPARE(lines, ends);
}

void TestParallelLoad::cancelEndsAtLastRow_data()
{
    QTest::addColumn<bool>("parallel");
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<bool>("inFile");
    for (bool parallel : {false, true})
        for (int at : {0, 1, 2, 4})
            QTest::addRow("%s, call %d", parallel ? "two threads" : "one thread", at) << parallel << at << false;
    for (int at : {0, 2})
        QTest::addRow("two threads, call %d, numbers in a file", at) << true << at << true;
}

// A cancelled load keeps the rows it read and ends the grid after them.
void TestParallelLoad::cancelEndsAtLastRow()
{
    QFETCH(bool, parallel);
    QFETCH(int, cancelAt);
    QFETCH(bool, inFile);
    const int rows = 12000; // several checks of the stop flag per block
    const QByteArray bytes = Bytes(Varied(3, rows));
    LoadOptions options = parallel ? TwoThreads(64 << 10) : OneThread();
    options.blockSize = 64 << 10;
    if (inFile)
        options = InFile(options);
    const State whole = Load({}, bytes, options);
    int calls = 0;
    const State cut = Load(Bytes(Varied(4, rows + 500)), bytes, options, cancelAt, &calls);
    QVERIFY(calls > cancelAt);
    QVERIFY2(cut.error.isEmpty(), qPrintable(cut.error));
    QVERIFY(cut.loaded);
    QVERIFY(cut.rows < whole.rows);
    QVERIFY(cut.timed); // every row left is a whole row of the file
    QCOMPARE(cut.extents.size(), cut.rows > 1 ? 4 : 0);
    QCOMPARE(cut.log, whole.log);
    const int perRow = GridStore::kMaxCols + 1;
    for (int i = 0; i < cut.rows * perRow; ++i)
        QCOMPARE(cut.cells[i], whole.cells[i]);
    for (int r = cut.rows; r < cut.rows + 2; ++r)
        QVERIFY(cut.cells[r * perRow + 1].endsWith(QStringLiteral("=|-")));
}

// Cancelled while a long line is read: the rows end before it.
void TestParallelLoad::cancelInsideLongLine()
{
    QStringList lines = Varied(3, 8);
    lines[7 + 5] = QStringLiteral("5,1,") + QString(200000, QLatin1Char('7')) + QStringLiteral(",2");
    const QByteArray bytes = Bytes(lines);
    LoadOptions options = LongLines(TwoThreads(4096), 1024);
    const State whole = Load({}, bytes, options);
    QVERIFY2(whole.error.isEmpty(), qPrintable(whole.error));
    QCOMPARE(whole.rows, 9);
    QVERIFY(whole.cells.join(' ').contains(QString(200000, QLatin1Char('7'))));
    // The first call is before the first block; the next ones come with the pieces of the long line.
    int calls = 0;
    const State cut = Load({}, bytes, options, 3, &calls);
    QVERIFY(calls > 3);
    QVERIFY2(cut.error.isEmpty(), qPrintable(cut.error));
    QCOMPARE(cut.rows, 6);
    QVERIFY(cut.timed);
}

// Files open in the folder (a nameless file's link names it, "(deleted)" for
// one made and removed), and the bytes they hold.
std::pair<int, qint64> OpenFilesIn(const QString &dir)
{
    std::pair<int, qint64> found{0, 0};
    for (const QString &fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files)) {
        const QByteArray link = QFile::encodeName("/proc/self/fd/" + fd);
        char target[4096];
        const ssize_t len = ::readlink(link.constData(), target, sizeof target);
        if (len > 0 && QFile::decodeName(QByteArray(target, int(len))).startsWith(dir + QLatin1Char('/'))) {
            ++found.first;
            found.second += QFileInfo(QFile::decodeName(link)).size();
        }
    }
    return found;
}

// Each load of long lines spills into a file of its own, closed once no row
// refers to it: opening such a recording again and again takes no more disk.
void TestParallelLoad::spillFilesGoWithTheirRows()
{
    QStringList lines = Varied(3, 8);
    lines[7 + 2] = QStringLiteral("2,1,") + QString(20000, QLatin1Char('7')) + QStringLiteral(",2");
    const QByteArray longOne = Bytes(lines);
    const LoadOptions options = LongLines(TwoThreads(4096), 1024);
    GridStore grid;
    TChannelTable table{};
    Recorder rec;
    const auto load = [&](QByteArray bytes) {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        LoadWaveform(QStringLiteral("/data/rec.PRN"), in, grid, table, rec, options);
    };
    const QString dir = QFileInfo(CacheDir()).canonicalFilePath();
    const auto before = OpenFilesIn(dir);
    for (int i = 0; i < 3; ++i) {
        load(longOne);
        const auto now = OpenFilesIn(dir);
        QCOMPARE(now.first, before.first + 1);
        QVERIFY2(now.second - before.second < 2 * 20000, QByteArray::number(now.second - before.second));
        QCOMPARE(grid.Cells(2, 3), QString(20000, QLatin1Char('7')));
    }
    load(Bytes(Varied(3, 8)));
    QCOMPARE(OpenFilesIn(dir), before);
}

// A device that fails part-way: the same error after the same rows, whether
// the next block is read in turn or ahead on the second thread.
void TestParallelLoad::deviceFailsMidway()
{
    const QByteArray bytes = Bytes(Varied(3, 400));
    for (qint64 block : {64, 256, 1000}) {
        for (qint64 failAt = 300; failAt < bytes.size(); failAt += 211) {
            State states[2];
            for (int parallel = 0; parallel < 2; ++parallel) {
                GridStore grid;
                TChannelTable table{};
                Recorder rec;
                QString error;
                FailingDevice in(bytes, failAt);
                try {
                    LoadWaveform(QStringLiteral("/data/rec.PRN"), in, grid, table, rec,
                                 parallel ? TwoThreads(block) : [&] {
                                     LoadOptions o = OneThread();
                                     o.blockSize = block;
                                     return o;
                                 }());
                } catch (const QmvError &e) {
                    error = e.Message();
                }
                states[parallel] = Snapshot(grid, false, error, rec);
            }
            QVERIFY(states[0].error.contains(QStringLiteral("device gave up")));
            QCOMPARE(states[1].error, states[0].error);
            QCOMPARE(states[1].cells, states[0].cells);
        }
    }
}

void TestParallelLoad::pipeReadToItsEnd_data()
{
    QTest::addColumn<qint64>("piece");
    QTest::addColumn<qint64>("block");
    QTest::addColumn<bool>("parallel");
    QTest::addColumn<qint64>("longLine");
    for (qint64 piece : {7, 100, 4096})
        for (qint64 block : {64, 1000})
            for (bool parallel : {false, true})
                QTest::addRow("pieces of %lld, blocks of %lld, %s", piece, block, parallel ? "two threads" : "one")
                    << piece << block << parallel << qint64(4 << 20);
    for (qint64 piece : {7, 4096})
        QTest::addRow("pieces of %lld, lines over 16 bytes read in pieces", piece)
            << piece << qint64(64) << true << qint64(16);
}

// Every row arrives, however the pipe hands them out; and the rows the header
// announces are not capped by what happens to be waiting in the pipe.
void TestParallelLoad::pipeReadToItsEnd()
{
    QFETCH(qint64, piece);
    QFETCH(qint64, block);
    QFETCH(bool, parallel);
    QFETCH(qint64, longLine);
    const QByteArray bytes = Bytes(Varied(3, 400));
    LoadOptions options = parallel ? TwoThreads(block) : OneThread();
    options.blockSize = block;
    const State expected = Load({}, bytes, options);
    QVERIFY(expected.error.isEmpty());
    options = LongLines(options, longLine);

    GridStore grid;
    TChannelTable table{};
    Recorder rec;
    PipeDevice in(bytes, piece);
    QString error;
    bool loaded = false;
    try {
        loaded = LoadWaveform(QStringLiteral("/data/rec.PRN"), in, grid, table, rec, options);
    } catch (const QmvError &e) {
        error = e.Message();
    }
    const State got = Snapshot(grid, loaded, error, rec);
    QCOMPARE(got.error, QString());
    QCOMPARE(got.rows, 401);
    QCOMPARE(got.cells, expected.cells);
    QCOMPARE(got.extents, expected.extents);
}

QTEST_GUILESS_MAIN(TestParallelLoad)
#include "tst_parallelload.moc"
