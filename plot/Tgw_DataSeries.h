#pragma once

#include "PlotTypes.h"
#include "TRect.h"

#include <QObject>
#include <QPointer>
#include <QString>

class TCanvas;
class Tgw_XYPlot;

// A set of data drawn into a plot. The plot lists the series without owning
// it; the series refers to the plot without owning it, and each side forgets
// the other when it is destroyed.
class Tgw_DataSeries : public QObject {
    Q_OBJECT
public:
    explicit Tgw_DataSeries(QObject *parent = nullptr);
    ~Tgw_DataSeries() override;

    Tgw_XYPlot *Plot() const { return m_plot; }
    void SetPlot(Tgw_XYPlot *plot);
    Tgw_WhatXAxis XAxis() const { return m_xAxis; }
    void SetXAxis(Tgw_WhatXAxis value);
    Tgw_WhatYAxis YAxis() const { return m_yAxis; }
    void SetYAxis(Tgw_WhatYAxis value);
    // Only active series are drawn and counted in automatic ranges.
    bool Active() const { return m_active; }
    void SetActive(bool value);
    const QString &Legend() const { return m_legend; }
    void SetLegend(const QString &value);

    virtual void LegendChanged() {}
    // Paints on the plot's DrawCanvas, inside the clipped field.
    virtual void Draw() = 0;
    // Extents of the data; false (value untouched) when there is none.
    virtual bool GetXMin(double &value) const = 0;
    virtual bool GetXMax(double &value) const = 0;
    virtual bool GetYMin(double &value) const = 0;
    virtual bool GetYMax(double &value) const = 0;
    virtual void DrawLegendMarker(TCanvas &, const TRect &) {}

protected:
    enum NotifyKind { nkData = 0, nkAppearance = 1 };
    // Acts only for an active series with a plot.
    void NotifyPlot(int kind);

private:
    friend class Tgw_XYPlot;
    void PlotDestroyed() { m_plot = nullptr; }

    QPointer<Tgw_XYPlot> m_plot;
    Tgw_WhatXAxis m_xAxis = dsxBottom;
    Tgw_WhatYAxis m_yAxis = dsyLeft;
    bool m_active = true;
    QString m_legend;
};
