/*
 * Builds the plot's design as a flat list of property name and value pairs. The Axis helper
 * prefixes each axis's properties with its axis name, and the four axes are added in turn.
 */
#include "PlotDesign.h"

#include "TCanvas.h"
#include "TColor.h"

namespace {
TPropList Axis(const QString &prefix, int margin, int sflags, double fmax, bool grid, const QString &format)
{
    TPropList p{{prefix + QStringLiteral("Margin"), margin},
                {prefix + QStringLiteral("LineAttr.Color"), colors::clBlack},
                {prefix + QStringLiteral("GridAttr.Color"), colors::clGray},
                {prefix + QStringLiteral("GridAttr.Visible"), grid},
                {prefix + QStringLiteral("LabelFormat"), format},
                {prefix + QStringLiteral("SFlags"), sflags},
                {prefix + QStringLiteral("fMax"), fmax}};
    // A dotted style is added only when the grid is shown; a hidden grid leaves the style property
    // out of the list.
    if (grid)
        p << TPropValue{prefix + QStringLiteral("GridAttr.Style"), int(psDot)};
    return p;
}
} // namespace

TPropList XYPlot1Design()
{
    TPropList p{{QStringLiteral("Color"), colors::clBtnFace},
                {QStringLiteral("BorderStyle"), 0},
                {QStringLiteral("FieldColor"), colors::clBlack},
                {QStringLiteral("BufferedDisplay"), true},
                {QStringLiteral("XCursorVal"), 1.0},
                {QStringLiteral("LeftAxis.TicksCount"), 6},
                {QStringLiteral("BottomAxis.Caption"), QStringLiteral("Time (sec)")}};
    // The left and bottom axes get grids, wider margins and finer label formats. The right and top
    // axes get 4-pixel margins, no grid and coarser labels.
    p << Axis(QStringLiteral("LeftAxis."), 25, 1, 10.225, true, QStringLiteral("###0.0###"))
      << Axis(QStringLiteral("BottomAxis."), 20, 0, 9.225, true, QStringLiteral("###0.0###"))
      << Axis(QStringLiteral("RightAxis."), 4, 57, 10.0, false, QStringLiteral("###0.##"))
      << Axis(QStringLiteral("TopAxis."), 4, 56, 10.0, false, QStringLiteral("###0.##"));
    return p;
}
