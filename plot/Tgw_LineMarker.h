#pragma once

#include "TCanvas.h"
#include "Tgw_PlotMarker.h"

// A straight line across the whole field at one data value: an x value when
// vertical, a y value when horizontal.
class Tgw_LineMarker : public Tgw_PlotMarker {
    Q_OBJECT
public:
    explicit Tgw_LineMarker(QObject *parent = nullptr);

    const TPen &Pen() const { return m_pen; }
    void SetPen(const TPen &value);
    // The brush the canvas takes over while the line is drawn.
    const TBrush &Brush() const { return m_brush; }
    void SetBrush(const TBrush &value);
    double Position() const { return m_position; }
    void SetPosition(double value);
    Tgw_LMOrientation Orientation() const { return m_orientation; }
    void SetOrientation(Tgw_LMOrientation value);

    void Draw() override;

private:
    TPen m_pen;
    TBrush m_brush;
    double m_position = 0;
    Tgw_LMOrientation m_orientation = loVertical;
};
