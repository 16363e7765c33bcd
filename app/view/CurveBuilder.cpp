#include "CurveBuilder.h"

#include "Cp932.h"
#include "GridStore.h"
#include "QmvError.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h" // Tgw_XYLine.h needs it to be complete

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

void CurveBuilder::Build(Tgw_XYLine &line, const GridStore &grid, int n, double power, bool visible,
                         const MemoryFiguresSource &memory)
{
    line.Clear();
    const int rows = grid.RowCount();
    const auto notANumber = [&](int row) {
        return QmvError(QStringLiteral("波形 %1 のデータ %2 行目: '%3' は有効な数値ではありません。")
                            .arg(n)
                            .arg(row)
                            .arg(grid.CellShown(n, row)));
    };
    if (grid.RowsTimed(rows)) {
        // The numbers were read with the file: the curve shares them, as the
        // points Clear and AddXY row by row would have made, and applies the
        // multiplier as it reads them.
        const auto times = grid.ColumnNumbers(0);
        const auto values = grid.ColumnNumbers(n);
        const std::shared_ptr<const double[]> x(times, times.get() + 1);
        const std::shared_ptr<const double[]> y(values, values.get() + 1);
        const int available = rows - 1;
        Tgw_XYDataSeries::Extents known{};
        if (power == 1.0 && grid.KnownExtents(n, rows, known.YMin, known.YMax)
            && grid.KnownExtents(0, rows, known.XMin, known.XMax)) {
            // The load found them while reading the rows.
            line.SetPoints(x, y, available, known);
            line.SetActive(visible);
            return;
        }
        // A multiplier of 0, infinity or NaN still costs the curve a scaled copy of its own.
        if (!TScaledValues::KeepsOrder(power))
            RequireMemory(quint64(std::max(available, 1)) * sizeof(double), memory);
        // One pass: where the numbers end, and their extents as adding them one by one finds them.
        const TScaledValues scaled(y.get(), power);
        Tgw_XYDataSeries::Extents e{};
        int count = 0;
        for (; count < available; ++count) {
            if (std::isnan(y[count]))
                break;
            const double v = scaled[count];
            if (count == 0) {
                e.YMin = e.YMax = v;
            } else if (v < e.YMin) {
                e.YMin = v;
            } else if (v > e.YMax) {
                e.YMax = v;
            }
        }
        if (count > 0) {
            if (timeExtents_.Generation != grid.Generation() || timeExtents_.Count != count) {
                timeExtents_ = {grid.Generation(), count, x[0], x[0]};
                for (int i = 1; i < count; ++i) {
                    if (x[i] < timeExtents_.Min)
                        timeExtents_.Min = x[i];
                    else if (x[i] > timeExtents_.Max)
                        timeExtents_.Max = x[i];
                }
            }
            e.XMin = timeExtents_.Min;
            e.XMax = timeExtents_.Max;
        }
        line.SetPoints(x, y, count, e, power);
        if (count < rows - 1)
            throw notANumber(count + 1);
    } else {
        for (int a = 1; a < rows; ++a) {
            double x = 0, y = 0;
            if (!grid.CellNumber(0, a, x))
                throw QmvError(
                    QStringLiteral("データ %1 行目: '%2' は有効な数値ではありません。").arg(a).arg(grid.CellShown(0, a)));
            if (!grid.CellNumber(n, a, y))
                throw notANumber(a);
            line.AddXY(x, y * power);
        }
    }
    line.SetActive(visible);
}
