#pragma once

#include <QString>

#include <string>

class GridStore;

// The arithmetic behind the marker readouts: snapping a time to the sampling
// grid, finding a time in the grid's time column by its text, and the
// statistics between two marker times. Widget-free; the window only shows the
// texts. Failures (a cell that is no number) throw QmvError.
namespace readouts {

// The text of every number shown: the viewer's one formatter.
QString Text(double v);
inline const QString Null = QStringLiteral("NULL");

// k * interval with k = t / interval truncated toward zero to a 32-bit integer:
// a click between two samples gives the earlier one (nearer zero when negative).
double Snap(double t, double interval);

// Finds rows of the time column by text. It keeps, per grid content, whether
// the times rise, so that a look-up in a long recording bisects the numbers and
// compares the texts of the few rows near the one looked for.
class TimeLookup {
public:
    // The first row of column 0 whose text is `text`, or -1.
    int FindRow(const GridStore &grid, const std::string &text) const;

private:
    bool Rising(const GridStore &grid, int rows) const;

    mutable unsigned long long m_generation = ~0ull;
    mutable int m_rows = -1;
    mutable bool m_rising = false;
};

// The number of cell (col, row); throws when it holds none.
double CellValue(const GridStore &grid, int col, int row);

// The readout of one marker: the value of channel ch at the row whose time text
// is `timeText`, times `power`; "NULL" when no data row has that time.
QString ValueAtTime(const GridStore &grid, const TimeLookup &lookup, int ch, double power, const std::string &timeText);

struct IntervalStats {
    QString Max, Min, Ave;
};

// Maximum, minimum and average of channel ch over the rows from time t1 to t2
// (t1 < t2), both ends counted. Ends before the first sample count from the
// first data row, ends after the last from the last. Taken over the file's
// values in row order and multiplied by `power` afterwards.
IntervalStats ComputeIntervalStats(const GridStore &grid, const TimeLookup &lookup, int ch, double power, double t1,
                                   double t2);

} // namespace readouts
