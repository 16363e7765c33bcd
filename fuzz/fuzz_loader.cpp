// The whole loader on any bytes, read three ways: on one thread in one block
// (the reference), on two threads in small blocks, and (on a flag) on one
// thread in the same small blocks. All must leave the same cells, numbers,
// extents, messages and error, also over a previous recording. Each grid is
// also checked on its own: a value cell's number is its text read the strict
// way, a time cell's text is its number written, and extents the load found
// are those of the cells.
//
// Input: a flag byte, two bytes of block size, one byte of header choices,
// then the file, or the data lines after a made-up header when flag 1 is set.
// Flag 16 has the two-thread load read lines over a few bytes a piece at a
// time, as it reads lines too long to hold.

#include "Cp932.h"
#include "DataFileLoader.h"
#include "FuzzSupport.h"
#include "GridStore.h"
#include "NumberText.h"
#include "QmvError.h"

#include <QBuffer>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Recorder : LoadTarget {
    QStringList log;
    qint64 lastDone = -1;
    void SetDataFileName(const QString &p) override { log << "file " + p; }
    void SetSampleInterval(double s) override { log << QStringLiteral("interval %1").arg(s, 0, 'g', 17); }
    void AddHeaderLine(const QString &t) override { log << "header " + t; }
    void AddChannelItem(const QString &t, bool c) override { log << QStringLiteral("item %1 %2").arg(t).arg(c); }
    void ShowMessage(const QString &t) override { log << "message " + t; }
    bool Progress(qint64 done, qint64) override
    {
        FUZZ_CHECK(done >= lastDone, "progress went back from %lld to %lld", lastDone, done);
        lastDone = done;
        return true;
    }
};

struct State {
    bool loaded = false;
    QString error;
    QStringList log;
    int cols = 0, rows = 0;
    bool timed = false;
    std::vector<std::string> cells; // bytes, then the number's bits or "-"
    std::vector<std::string> extents;
    bool operator==(const State &) const = default;
};

std::string NumberBits(const GridStore &g, int c, int r)
{
    double v = 0;
    return g.CellNumber(c, r, v) ? std::to_string(std::bit_cast<std::uint64_t>(v)) : "-";
}

State Snapshot(const GridStore &g, bool loaded, const QString &error, const Recorder &rec)
{
    State s{loaded, error, rec.log, g.ColCount(), g.RowCount(), g.RowsTimed(g.RowCount()), {}, {}};
    std::string scratch;
    for (int r = 0; r < g.RowCount() + 2; ++r) {
        for (int c = 0; c < GridStore::kMaxCols + 1; ++c) {
            const std::string text(g.CellBytes(c, r, scratch));
            double v = 0;
            const bool number = g.CellNumber(c, r, v);
            if (c == 0 && r >= 1 && number) {
                FUZZ_CHECK(FormatNumber(v) == text, "time cell (0, %d) '%s' holds %.17g", r, text.c_str(), v);
            } else {
                const auto parsed = ParseNumber(text);
                FUZZ_CHECK(number == parsed.has_value()
                               && (!number || std::bit_cast<std::uint64_t>(v) == std::bit_cast<std::uint64_t>(*parsed)),
                           "cell (%d, %d) '%s' holds %s", c, r, text.c_str(), NumberBits(g, c, r).c_str());
            }
            s.cells.push_back(text + '|' + NumberBits(g, c, r));
        }
    }
    for (int c = 0; c < GridStore::kMaxCols; ++c) {
        double lo = 0, hi = 0;
        if (!g.KnownExtents(c, g.RowCount(), lo, hi))
            continue;
        double scanLo = INFINITY, scanHi = -INFINITY, v = 0;
        for (int r = 1; r < g.RowCount(); ++r) {
            FUZZ_CHECK(g.CellNumber(c, r, v), "extents of column %d over a cell without a number in row %d", c, r);
            scanLo = std::min(scanLo, v);
            scanHi = std::max(scanHi, v);
        }
        FUZZ_CHECK(scanLo == lo && scanHi == hi, "column %d: extents %.17g..%.17g, cells %.17g..%.17g", c, lo, hi,
                   scanLo, scanHi);
        s.extents.push_back(std::to_string(c) + ':' + std::to_string(std::bit_cast<std::uint64_t>(lo)) + ".."
                            + std::to_string(std::bit_cast<std::uint64_t>(hi)));
    }
    return s;
}

State Load(const QByteArray *previous, QByteArray bytes, const LoadOptions &options)
{
    GridStore grid;
    TChannelTable table{};
    if (previous) {
        Recorder first;
        QByteArray copy = *previous;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        LoadWaveform(QStringLiteral("previous.PRN"), in, grid, table, first, options);
    }
    Recorder rec;
    bool loaded = false;
    QString error;
    try {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        loaded = LoadWaveform(QStringLiteral("rec.PRN"), in, grid, table, rec, options);
    } catch (const QmvError &e) {
        error = e.Message();
    }
    return Snapshot(grid, loaded, error, rec);
}

QByteArray Lines(const QStringList &lines, const char *eol)
{
    QByteArray out;
    for (const QString &l : lines)
        out += cp932::Encode(l) + eol;
    return out;
}

const QString kMagic = QStringLiteral("《 KYVO! 波形データ 》");

// A recording of four waveforms and 50 rows of assorted decimals, so that a
// load that stops early shows which rows it left to the one before.
QByteArray PreviousRecording()
{
    QStringList lines = {kMagic, QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):,0.1"), QStringLiteral("波形数:,4"),
                         QStringLiteral("ﾃﾞｰﾀ数:,50"), QStringLiteral("波形名:,a,b,c,d"), QStringLiteral("ﾃﾞｰﾀ:")};
    for (int i = 0; i < 50; ++i)
        lines << QStringLiteral("%1,%2,%3,-%4,%5").arg(i).arg(i * 0.25, 0, 'f', i % 3).arg(i % 7).arg(i * 1.5).arg(i % 4 ? "x" : "1e3");
    return Lines(lines, "\r\n");
}

// The header lines before fuzzed data lines: waveform count, row count and
// interval from the choice byte.
QByteArray MadeUpHeader(std::uint8_t choice, int dataBytes)
{
    static const char *const intervals[] = {"0.5", "0.1", "1", "0.001", "0.3", "2.5", "1e-5", "3"};
    const int waves = choice % 18;
    const int rows = (choice >> 3) % 2 ? dataBytes / 8 : dataBytes / 3;
    const QStringList lines = {kMagic,
                               QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):,") + QLatin1String(intervals[(choice >> 5) % 8]),
                               QStringLiteral("波形数:,%1").arg(waves),
                               QStringLiteral("ﾃﾞｰﾀ数:,%1").arg(rows),
                               QStringLiteral("波形名:,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q"),
                               QStringLiteral("ﾃﾞｰﾀ:")};
    return Lines(lines, (choice >> 4) % 2 ? "\n" : "\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const std::uint8_t flags = data[0];
    const qint64 block = 1 + (data[1] | data[2] << 8) % 600;
    QByteArray bytes(reinterpret_cast<const char *>(data) + 4, qsizetype(size - 4));
    if (flags & 1)
        bytes.prepend(MadeUpHeader(data[3], int(bytes.size())));
    static const QByteArray previousBytes = PreviousRecording();
    const QByteArray *previous = flags & 2 ? &previousBytes : nullptr;

    LoadOptions whole; // one block that holds the file: zero-filling the default 4 MB would dominate
    whole.blockSize = std::max<qint64>(std::max(bytes.size(), previousBytes.size()) + 1, 64);
    whole.parallel = false;
    const State reference = Load(previous, bytes, whole);

    LoadOptions two;
    two.blockSize = block;
    two.parallel = true;
    two.minParallelBytes = flags & 8 ? 64 : 0;
    if (flags & 16) {
        // Lines still unfinished after a few bytes are read a piece at a time, their cells spilled.
        static const QTemporaryDir spill;
        two.columns.dir = spill.path();
        two.longLineBytes = 1 + data[3] % 64;
    }
    const State parallel = Load(previous, bytes, two);
    FUZZ_CHECK(parallel == reference,
               "two threads in blocks of %lld (long lines from %lld bytes) differ from one; errors '%s' / '%s'", block,
               two.longLineBytes, qPrintable(parallel.error), qPrintable(reference.error));
    if (flags & 4) {
        LoadOptions one = two;
        one.parallel = false;
        FUZZ_CHECK(Load(previous, bytes, one) == reference, "one thread in blocks of %lld differs", block);
    }
    return 0;
}
