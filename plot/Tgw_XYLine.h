#pragma once

#include "PointSymbols.h"
#include "SeriesRaster.h"
#include "Tgw_PointAttr.h"
#include "Tgw_XYDataSeries.h"

#include <functional>
#include <memory>

class Tgw_XYLine;
class Tgw_Axis;

// Draws a symbol of kind ptCustom: the series, the point's values and its pixel.
using TDrawCustomPointEvent =
    std::function<void(const Tgw_XYLine *XYLine, const double xv, const double yv, int x, int y)>;

// A series drawn as a polyline in the plot's field, each point optionally
// marked by a symbol.
class Tgw_XYLine : public Tgw_XYDataSeries {
    Q_OBJECT
public:
    explicit Tgw_XYLine(QObject *parent = nullptr);
    ~Tgw_XYLine() override;

    Tgw_PointAttr *PointAttr() const { return m_pointAttr.get(); }
    // Both copy the given values into the series' own attributes.
    void SetLineAttr(const Tgw_LineAttr &value);
    void SetPointAttr(const Tgw_PointAttr &value);

    TDrawCustomPointEvent OnDrawCustomPoint;

    void Draw() override;
    void DrawLegendMarker(TCanvas &canvas, const TRect &rect) override;
    // Appends a point and draws only what it adds, without re-ranging the axes.
    virtual void QuickAddXY(double x, double y);
    // Builds now, for the first `count` points, what the next drawing of the
    // line would build first (the extremes of its points by blocks), so that a
    // long series can be made ready ahead of a paint, a piece at a time.
    // Touches this series only: distinct series may be made ready on
    // different threads at once. Returns how many points are ready.
    // xRises: X is known never to decrease over all points of the series.
    int PrepareDrawing(int count, bool xRises = false);

protected:
    void AttrChanged(TPersistent *sender) override;

private:
    Tgw_Axis *HorzAxis() const;
    Tgw_Axis *VertAxis() const;
    void DrawSymbols(TCanvas &canvas, const Tgw_Axis &xs, const Tgw_Axis &ys);
    void DrawSymbol(TCanvas &canvas, double xv, double yv, int x, int y);
    const TSeriesSummary *CurrentSummary();

    std::unique_ptr<Tgw_PointAttr> m_pointAttr;
    TSymbolRoutine m_symbol = &DrawRectanglePoint;
    TSeriesSummary m_summary;
    quint64 m_summaryReset = ~quint64(0);
};
