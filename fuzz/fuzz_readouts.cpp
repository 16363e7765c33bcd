// The marker readouts and interval statistics against a plain recomputation
// from the rules: the row of a time is the first row whose time text is the
// time's text; an end with no such row counts from the first data row when
// its time is negative, from the last when that row's time is below it, and
// has no row otherwise; two unfound ends on the same row, or an end without a
// row, give NULL; otherwise maximum, minimum and sum in row order over the
// numbers of the cells' texts, the average NULL for one row, each multiplied
// by the channel's multiplier afterwards. A cell without a number fails both.
// Value cells are read from their texts; the time column from the times the
// grid keeps (not from their 15-digit texts).
//
// The recording is made up from the input: times in order or not, repeated,
// missing or starting late; values of any decimals, some not numbers.

#include "Cp932.h"
#include "DataFileLoader.h"
#include "FuzzSupport.h"
#include "GridStore.h"
#include "IntervalReadouts.h"
#include "NumberText.h"
#include "QmvError.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QBuffer>
#include <QStringList>

#include <optional>
#include <string>

namespace {

struct Silent : LoadTarget {
    void SetDataFileName(const QString &) override {}
    void SetSampleInterval(double) override {}
    void AddHeaderLine(const QString &) override {}
    void AddChannelItem(const QString &, bool) override {}
    void ShowMessage(const QString &) override {}
};

const double kIntervals[] = {0.1, 0.5, 1, 0.001, 0.3, 2.5, 1e-5, 0.7};
const double kPowers[] = {1, -1, 0.5, 2.5, 1e-3, 0, -0.1, 3, 1e300};

QByteArray MakeRecording(FuzzedDataProvider &in, double interval, int &rows)
{
    const int waves = in.ConsumeIntegralInRange(1, 4);
    rows = in.ConsumeIntegralInRange(0, 60);
    QStringList lines = {QStringLiteral("《 KYVO! 波形データ 》"), QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):,%1").arg(interval, 0, 'g', 17),
                         QStringLiteral("波形数:,%1").arg(waves), QStringLiteral("ﾃﾞｰﾀ数:,%1").arg(rows),
                         QStringLiteral("波形名:,a,b,c,d"), QStringLiteral("ﾃﾞｰﾀ:")};
    long long index = in.ConsumeIntegralInRange(-3, 3);
    for (int i = 0; i < rows; ++i) {
        QStringList f;
        switch (in.ConsumeIntegralInRange(0, 15)) {
        case 0: break;                                      // the same time again
        case 1: index -= in.ConsumeIntegralInRange(1, 3); break; // back
        case 2: index += in.ConsumeIntegralInRange(2, 9); break; // a gap
        case 3: f << QStringLiteral("%1.5").arg(index++); break; // between samples
        case 4: f << QStringLiteral("t"); break;            // no time: the load stops here
        default: ++index; break;
        }
        if (f.isEmpty())
            f << QString::number(index);
        for (int w = 0; w < waves; ++w) {
            const int kind = in.ConsumeIntegralInRange(0, 15);
            const double v = in.ConsumeIntegralInRange(-99999, 99999) / 100.0;
            if (kind == 0)
                f << QStringLiteral("x");
            else if (kind == 1)
                f << QStringLiteral("%1e%2").arg(v).arg(in.ConsumeIntegralInRange(-320, 310));
            else
                f << QString::number(v, 'f', kind % 6);
        }
        lines << f.join(QLatin1Char(','));
    }
    lines << QString();
    return cp932::Encode(lines.join(QStringLiteral("\r\n"))); // one encoder for the file
}

struct Grid {
    const GridStore &g;
    std::string Text(int c, int r) const
    {
        std::string scratch;
        return std::string(g.CellBytes(c, r, scratch));
    }
    // A value cell's number is its text read; a time cell's is the time the
    // grid keeps, which its text writes to 15 digits.
    std::optional<double> Number(int c, int r) const
    {
        double t = 0;
        if (c == 0)
            return g.CellNumber(0, r, t) ? std::optional(t) : std::nullopt;
        return ParseNumber(Text(c, r));
    }
    int FindRow(double t) const
    {
        const std::string text = FormatNumber(t);
        for (int r = 0; r < g.RowCount(); ++r)
            if (Text(0, r) == text)
                return r;
        return -1;
    }
};

// nullopt: a cell without a number stops the computation.
std::optional<readouts::IntervalStats> Stats(const Grid &grid, int ch, double power, double t1, double t2)
{
    const QString null = readouts::Null;
    const int n = grid.g.RowCount();
    if (n < 2)
        return readouts::IntervalStats{null, null, null};
    bool found = false, unplaced = false, failed = false;
    const auto rowOf = [&](double t) {
        int r = grid.FindRow(t);
        if (r >= 0) {
            found = true;
            return r;
        }
        if (t < 0)
            return 1;
        const auto last = grid.Number(0, n - 1);
        if (!last)
            failed = true;
        else if (*last < t)
            return n - 1;
        unplaced = true;
        return -1;
    };
    int r1 = rowOf(t1);
    if (failed)
        return std::nullopt;
    int r2 = rowOf(t2);
    if (failed)
        return std::nullopt;
    if (!found && r1 == r2)
        return readouts::IntervalStats{null, null, null};
    if (unplaced || r1 < 1 || r2 < 1)
        return readouts::IntervalStats{null, null, null};
    if (r2 < r1)
        std::swap(r1, r2);
    double mx = 0, mn = 0, sum = 0;
    for (int k = r1; k <= r2; ++k) {
        const auto x = grid.Number(ch, k);
        if (!x)
            return std::nullopt;
        if (k == r1) {
            mx = mn = sum = *x;
            continue;
        }
        mx = *x > mx ? *x : mx;
        mn = *x < mn ? *x : mn;
        sum += *x;
    }
    const int count = r2 - r1 + 1;
    return readouts::IntervalStats{readouts::Text(mx * power), readouts::Text(mn * power),
                                   count == 1 ? null : readouts::Text(sum / count * power)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const double interval = in.PickValueInArray(kIntervals);
    int rows = 0;
    const QByteArray bytes = MakeRecording(in, interval, rows);
    GridStore store;
    TChannelTable table{};
    Silent target;
    try {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        LoadWaveform(QStringLiteral("r.PRN"), buffer, store, table, target, bytes.size() + 1); // one block
    } catch (const QmvError &) {
        // What was read stays: the readouts work on that.
    }
    const Grid grid{store};
    readouts::TimeLookup lookup; // shared by every question, as the window's is
    for (int question = 0; question < 8 && in.remaining_bytes() > 0; ++question) {
        const int ch = in.ConsumeIntegralInRange(0, 5);
        const double power = in.PickValueInArray(kPowers);
        const auto time = [&] {
            const int k = in.ConsumeIntegralInRange(-6, rows + 6);
            return in.ConsumeIntegralInRange(0, 7) ? k * interval : readouts::Snap(k * interval * 1.37, interval);
        };
        double t1 = time(), t2 = time();
        if (t1 == t2)
            continue;
        if (t2 < t1)
            std::swap(t1, t2);

        // The single-marker readout.
        const int r = grid.FindRow(t1);
        FUZZ_CHECK(lookup.FindRow(store, FormatNumber(t1)) == r, "time %s: row %d, first row with its text %d",
                   FormatNumber(t1).c_str(), lookup.FindRow(store, FormatNumber(t1)), r);
        std::optional<QString> value;
        try {
            value = readouts::ValueAtTime(store, lookup, ch, power, FormatNumber(t1));
        } catch (const QmvError &) {
        }
        const std::optional<double> cell = r >= 1 ? grid.Number(ch, r) : std::nullopt;
        const std::optional<QString> expected =
            r < 1 ? std::optional(readouts::Null) : cell ? std::optional(readouts::Text(*cell * power)) : std::nullopt;
        FUZZ_CHECK(value == expected, "value of channel %d at %s: '%s', expected '%s'", ch, FormatNumber(t1).c_str(),
                   value ? qPrintable(*value) : "(fails)", expected ? qPrintable(*expected) : "(fails)");

        std::optional<readouts::IntervalStats> got;
        try {
            got = readouts::ComputeIntervalStats(store, lookup, ch, power, t1, t2);
        } catch (const QmvError &) {
        }
        const auto want = Stats(grid, ch, power, t1, t2);
        const auto show = [](const std::optional<readouts::IntervalStats> &s) {
            return s ? QStringLiteral("%1 %2 %3").arg(s->Max, s->Min, s->Ave) : QStringLiteral("(fails)");
        };
        FUZZ_CHECK(got.has_value() == want.has_value()
                       && (!got || (got->Max == want->Max && got->Min == want->Min && got->Ave == want->Ave)),
                   "channel %d x %g from %s to %s: %s, expected %s", ch, power, FormatNumber(t1).c_str(),
                   FormatNumber(t2).c_str(), qPrintable(show(got)), qPrintable(show(want)));
    }
    return 0;
}
