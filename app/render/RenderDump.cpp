/*
 * Turns a loaded RecordingView into text lines: the header and channel lists first, then the grid
 * sizes, and only when a range is given, the interval readouts of each ticked channel, taken from
 * RecordingView::Readouts with markers snapped from the range ends.
 */
#include "RenderDump.h"

#include "GridStore.h"
#include "IntervalReadouts.h"
#include "RecordingView.h"

QStringList DumpLines(const RecordingView &view, const std::optional<RenderOptions::Range> &range)
{
    QStringList out;
    for (const QString &h : view.HeaderLines())
        out << QStringLiteral("header: ") + h;
    for (const auto &item : view.ChannelItems())
        out << QStringLiteral("channel: %1 %2").arg(item.Text, item.Checked ? QStringLiteral("[x]") : QStringLiteral("[ ]"));
    out << QStringLiteral("rows: %1").arg(view.Grid().RowCount());
    out << QStringLiteral("columns: %1").arg(view.Grid().ColCount());
    if (!range)
        return out;

    // The window ignores clicks while the interval is 0.
    readouts::MarkerPositions markers;
    // With an interval of 0 both markers stay unset, so every readout text comes back empty.
    if (const double interval = view.SampleInterval(); interval != 0) {
        markers.A = readouts::Snap(range->From, interval);
        markers.B = readouts::Snap(range->To, interval);
    }
    const auto &items = view.ChannelItems();
    for (int i = 0; i < items.size(); ++i) {
        if (!items[i].Checked)
            continue;
        // Channel numbers start at 1, so list item i is channel i + 1; the third item, for
        // example, prints as W3.
        const int n = i + 1;
        const readouts::MarkerTexts t = view.Readouts(n, markers);
        const QString w = QStringLiteral("W%1 ").arg(n);
        out << w + QStringLiteral("A T=") + t.TimeA + QStringLiteral(" Value=") + t.ValueA;
        out << w + QStringLiteral("B T=") + t.TimeB + QStringLiteral(" Value=") + t.ValueB;
        out << w + QStringLiteral("ΔT=") + t.DeltaT;
        out << w + QStringLiteral("MAX=") + t.Max;
        out << w + QStringLiteral("MIN=") + t.Min;
        out << w + QStringLiteral("AVE=") + t.Ave;
    }
    return out;
}
