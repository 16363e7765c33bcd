/*
 * Fills the marker texts the window shows from two optional marker positions. UpdateMarkerReadouts
 * sets each marker's time and value and clears the texts of an absent marker. UpdateIntervalData
 * then reads those time texts to compute the difference and the statistics.
 */
#include "MarkerReadouts.h"

#include "NumberText.h"

namespace readouts {

void UpdateMarkerReadouts(MarkerTexts &texts, const GridStore &grid, const TimeLookup &lookup, int ch, double power,
                          const MarkerPositions &markers)
{
    const auto readout = [&](double position, QString &time, QString &value) {
        const std::string text = FormatNumber(position);
        time = QString::fromLatin1(text);
        value = ValueAtTime(grid, lookup, ch, power, text);
    };
    if (markers.A) {
        readout(*markers.A, texts.TimeA, texts.ValueA);
    } else {
        texts.TimeA.clear();
        texts.ValueA.clear();
    }
    if (markers.B) {
        readout(*markers.B, texts.TimeB, texts.ValueB);
    } else {
        // Without B, the interval texts are cleared as well.
        for (QString *t : {&texts.Max, &texts.Min, &texts.Ave, &texts.TimeB, &texts.ValueB, &texts.DeltaT})
            t->clear();
    }
}

void UpdateIntervalData(MarkerTexts &texts, const GridStore &grid, const TimeLookup &lookup, int ch, double power,
                        const MarkerPositions &markers)
{
    if (!markers.A || !markers.B)
        return;
    // The times as shown, which is what the rows are found by.
    const double tA = ParseNumber(texts.TimeA).value_or(0.0);
    const double tB = ParseNumber(texts.TimeB).value_or(0.0);
    const double d = tB - tA;
    texts.DeltaT = Text(d);
    // With equal times, the maximum and minimum are A's value and the average is NULL.
    if (d == 0) {
        texts.Max = texts.ValueA;
        texts.Min = texts.ValueA;
        texts.Ave = Null;
        return;
    }
    // The earlier time goes first. For example, A at 2.5 and B at 1 give d = -1.5 and the interval
    // from 1 to 2.5.
    const IntervalStats s = d > 0 ? ComputeIntervalStats(grid, lookup, ch, power, tA, tB)
                                  : ComputeIntervalStats(grid, lookup, ch, power, tB, tA);
    texts.Max = s.Max;
    texts.Min = s.Min;
    texts.Ave = s.Ave;
}

} // namespace readouts
