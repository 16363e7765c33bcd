#pragma once

#include "PlotTypes.h"

#include <QObject>
#include <QPointer>

class Tgw_Axis;
class Tgw_XYPlot;

// A decoration drawn into the field of a plot at data coordinates, in one of
// the two marker layers (under or over the series). The plot lists it without
// owning it.
class Tgw_PlotMarker : public QObject {
    Q_OBJECT
public:
    explicit Tgw_PlotMarker(QObject *parent = nullptr);
    ~Tgw_PlotMarker() override;

    Tgw_XYPlot *Plot() const { return m_plot; }
    void SetPlot(Tgw_XYPlot *plot);
    Tgw_WhatXAxis XAxis() const { return m_xAxis; }
    void SetXAxis(Tgw_WhatXAxis value);
    Tgw_WhatYAxis YAxis() const { return m_yAxis; }
    void SetYAxis(Tgw_WhatYAxis value);
    Tgw_WhenDrawMarker WhenDraw() const { return m_whenDraw; }
    void SetWhenDraw(Tgw_WhenDrawMarker value);
    bool Visible() const { return m_visible; }
    void SetVisible(bool value);

    // The plot's axes chosen by XAxis and YAxis; null without a plot.
    Tgw_Axis *HorzAxis() const;
    Tgw_Axis *VertAxis() const;

    // Paints on the plot's DrawCanvas, inside the clipped field.
    virtual void Draw() = 0;

protected:
    // Asks the plot to redraw its field.
    void Changed();

private:
    friend class Tgw_XYPlot;
    void PlotDestroyed() { m_plot = nullptr; }

    QPointer<Tgw_XYPlot> m_plot;
    Tgw_WhatXAxis m_xAxis = dsxBottom;
    Tgw_WhatYAxis m_yAxis = dsyLeft;
    Tgw_WhenDrawMarker m_whenDraw = dmBeforeSeries;
    bool m_visible = true;
};
