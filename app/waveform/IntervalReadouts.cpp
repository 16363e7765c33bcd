#include "IntervalReadouts.h"

#include "Cp932.h"
#include "GridStore.h"
#include "NumberText.h"
#include "QmvError.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace readouts {

QString Text(double v)
{
    return FormatNumberQ(v);
}

double Snap(double t, double interval)
{
    const double q = std::trunc(t / interval);
    // Beyond the 32-bit range (or not a number) the count stops at its limits.
    const double k = std::isnan(q) ? 0.0 : std::clamp(q, double(INT_MIN), double(INT_MAX));
    return double(int(k)) * interval;
}

double CellValue(const GridStore &grid, int col, int row)
{
    double v = 0;
    if (!grid.CellNumber(col, row, v))
        throw QmvError(QStringLiteral("'%1' は有効な数値ではありません。").arg(grid.CellShown(col, row)));
    return v;
}

bool TimeLookup::Rising(const GridStore &grid, int rows) const
{
    if (m_generation == grid.Generation() && m_rows == rows)
        return m_rising;
    bool rising = grid.RowsTimed(rows);
    if (rising) {
        const auto t = grid.ColumnNumbers(0);
        for (int r = 2; rising && r < rows; ++r)
            rising = t[r - 1] <= t[r];
    }
    m_generation = grid.Generation();
    m_rows = rows;
    m_rising = rising;
    return rising;
}

int TimeLookup::FindRow(const GridStore &grid, const std::string &text) const
{
    const int rows = grid.RowCount();
    std::string scratch;
    const auto textAt = [&](int r) { return grid.CellHead(0, r, text.size() + 1, scratch) == text; };
    if (rows > 0 && textAt(0))
        return 0;
    if (!Rising(grid, rows)) {
        for (int r = 1; r < rows; ++r)
            if (textAt(r))
                return r;
        return -1;
    }
    // Texts of rising times rise too, so rows with one text stand together:
    // bisect to the first time that could print as `text`, then confirm.
    const auto wanted = ParseNumber(text);
    if (!wanted)
        return -1;
    const auto t = grid.ColumnNumbers(0);
    // 15 significant digits: texts differ once numbers differ by more than this.
    const double slack = std::abs(*wanted) * 1e-13;
    const double *first = t.get() + 1;
    const double *last = t.get() + rows;
    for (const double *p = std::lower_bound(first, last, *wanted - slack); p != last && *p <= *wanted + slack; ++p)
        if (textAt(int(p - t.get())))
            return int(p - t.get());
    return -1;
}

QString ValueAtTime(const GridStore &grid, const TimeLookup &lookup, int ch, double power, const std::string &timeText)
{
    const int r = lookup.FindRow(grid, timeText);
    if (r < 1 || r >= grid.RowCount())
        return Null;
    return Text(CellValue(grid, ch, r) * power);
}

namespace {

struct Extremes {
    double Max, Min, Sum;
};

// The hot loop of a long interval, kept apart so its three running values stay
// in registers. The sum keeps row order.
[[gnu::noinline]] Extremes Scan(const double *p, const double *end, double first)
{
    double mx = first, mn = first, sum = first;
    for (; p != end; ++p) {
        const double x = *p;
        mx = x > mx ? x : mx;
        mn = x < mn ? x : mn;
        sum += x;
    }
    return {mx, mn, sum};
}

} // namespace

IntervalStats ComputeIntervalStats(const GridStore &grid, const TimeLookup &lookup, int ch, double power, double t1,
                                   double t2)
{
    const int n = grid.RowCount();
    if (n < 2)
        return {Null, Null, Null};
    bool anyFound = false;
    bool anyUnplaced = false;
    // The row of one end: its own, else the first or last data row when it
    // lies before or after the data.
    const auto rowOf = [&](double t) {
        int r = lookup.FindRow(grid, FormatNumber(t));
        if (r != -1) {
            anyFound = true;
        } else if (t < 0) {
            r = 1;
        } else if (CellValue(grid, 0, n - 1) < t) {
            r = n - 1;
        } else {
            anyUnplaced = true;
        }
        return r;
    };
    int r1 = rowOf(t1);
    int r2 = rowOf(t2);
    if (!anyFound && r1 == r2)
        return {Null, Null, Null};
    // An end inside the data whose time is no row's time (or the title row)
    // has no row to start or stop at: no statistics rather than made-up ones.
    if (anyUnplaced || r1 < 1 || r2 < 1)
        return {Null, Null, Null};
    if (r2 < r1) // times that fall back: the interval is still the rows between
        std::swap(r1, r2);

    double v = CellValue(grid, ch, r1);
    double maximum = v, minimum = v, sum = v;
    // The numbers read with the file, where every row has them.
    const auto col = grid.RowsTimed(n) && ch >= 0 && ch < grid.ColCount() ? grid.ColumnNumbers(ch) : nullptr;
    if (col) {
        // One tight pass; the sum keeps row order. A cell without a number is
        // NaN here, and the slow pass below then names it.
        const Extremes e = Scan(col.get() + r1 + 1, col.get() + r2 + 1, v);
        maximum = e.Max;
        minimum = e.Min;
        sum = e.Sum;
    }
    if (!col || std::isnan(sum)) {
        maximum = minimum = sum = v;
        for (int k = r1 + 1; k <= r2; ++k) {
            const double x = CellValue(grid, ch, k);
            maximum = x > maximum ? x : maximum;
            minimum = x < minimum ? x : minimum;
            sum += x;
        }
    }
    const int count = r2 - r1 + 1;
    IntervalStats s;
    s.Ave = count == 1 ? Null : Text(sum / count * power);
    s.Max = Text(maximum * power);
    s.Min = Text(minimum * power);
    return s;
}

} // namespace readouts
