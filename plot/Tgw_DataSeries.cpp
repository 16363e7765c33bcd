/*
 * Keeps a series and its plot linked both ways and turns each change of a series into a request to
 * that plot. Membership goes through SetPlot, axis choices make the plot re-range the affected
 * pair of axes, and data or appearance changes go through NotifyPlot.
 */
#include "Tgw_DataSeries.h"

#include "Tgw_XYPlot.h"

Tgw_DataSeries::Tgw_DataSeries(QObject *parent) : QObject(parent) {}

Tgw_DataSeries::~Tgw_DataSeries()
{
    // Detach while the base part still answers Active and the axis choice; the
    // plot then re-ranges without this series and never calls its overrides.
    if (m_plot)
        m_plot->RemoveSeries(this);
}

// Leaves the old plot before joining the new one; setting the same plot again does nothing.
void Tgw_DataSeries::SetPlot(Tgw_XYPlot *plot)
{
    if (plot == m_plot)
        return;
    if (m_plot)
        m_plot->RemoveSeries(this);
    m_plot = plot;
    if (m_plot)
        m_plot->AddSeries(this);
}

// Both bottom and top are re-ranged, since the series may leave one axis and join the other.
// Separate variables keep the second call from being skipped.
void Tgw_DataSeries::SetXAxis(Tgw_WhatXAxis value)
{
    if (value == m_xAxis)
        return;
    m_xAxis = value;
    if (m_plot) {
        const bool bottom = m_plot->AutoRangeAxis(m_plot->BottomAxis());
        const bool top = m_plot->AutoRangeAxis(m_plot->TopAxis());
        if (bottom || top)
            m_plot->Invalidate();
    }
}

void Tgw_DataSeries::SetYAxis(Tgw_WhatYAxis value)
{
    if (value == m_yAxis)
        return;
    m_yAxis = value;
    if (m_plot) {
        const bool left = m_plot->AutoRangeAxis(m_plot->LeftAxis());
        const bool right = m_plot->AutoRangeAxis(m_plot->RightAxis());
        if (left || right)
            m_plot->Invalidate();
    }
}

// Reported even when switching off, unlike NotifyPlot, so the plot learns of it.
void Tgw_DataSeries::SetActive(bool value)
{
    if (value == m_active)
        return;
    m_active = value;
    if (m_plot)
        m_plot->SeriesChanged(this);
}

void Tgw_DataSeries::SetLegend(const QString &value)
{
    if (value == m_legend)
        return;
    m_legend = value;
    LegendChanged();
}

// Data changes go to SeriesChanged, and appearance changes only redraw the field; other kinds are
// ignored.
void Tgw_DataSeries::NotifyPlot(int kind)
{
    if (!m_active || !m_plot)
        return;
    if (kind == nkData)
        m_plot->SeriesChanged(this);
    else if (kind == nkAppearance)
        m_plot->RedrawField();
}
