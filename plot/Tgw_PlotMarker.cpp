/*
 * Base for markers that register in a plot's marker list under the layer named by WhenDraw and
 * pick the plot axes that convert their data coordinates. Moving to another plot or layer removes
 * the entry under the old layer before adding one under the new layer, and the destructor also
 * unregisters. Property changes ask the plot to redraw its field.
 */
#include "Tgw_PlotMarker.h"

#include "Tgw_XYPlot.h"

Tgw_PlotMarker::Tgw_PlotMarker(QObject *parent) : QObject(parent) {}

Tgw_PlotMarker::~Tgw_PlotMarker()
{
    if (m_plot)
        m_plot->RemoveMarker(this, m_whenDraw);
}

void Tgw_PlotMarker::SetPlot(Tgw_XYPlot *plot)
{
    if (plot == m_plot)
        return;
    if (m_plot)
        m_plot->RemoveMarker(this, m_whenDraw);
    m_plot = plot;
    if (m_plot)
        m_plot->AddMarker(this, m_whenDraw);
}

Tgw_Axis *Tgw_PlotMarker::HorzAxis() const
{
    if (!m_plot)
        return nullptr;
    return m_xAxis == dsxTop ? m_plot->TopAxis() : m_plot->BottomAxis();
}

Tgw_Axis *Tgw_PlotMarker::VertAxis() const
{
    if (!m_plot)
        return nullptr;
    return m_yAxis == dsyRight ? m_plot->RightAxis() : m_plot->LeftAxis();
}

void Tgw_PlotMarker::SetXAxis(Tgw_WhatXAxis value)
{
    if (value == m_xAxis)
        return;
    m_xAxis = value;
    Changed();
}

void Tgw_PlotMarker::SetYAxis(Tgw_WhatYAxis value)
{
    if (value == m_yAxis)
        return;
    m_yAxis = value;
    Changed();
}

void Tgw_PlotMarker::SetWhenDraw(Tgw_WhenDrawMarker value)
{
    if (value == m_whenDraw)
        return;
    // Removal must use the old layer before it is overwritten, because the plot files the marker
    // by layer.
    if (m_plot)
        m_plot->RemoveMarker(this, m_whenDraw);
    m_whenDraw = value;
    if (m_plot)
        m_plot->AddMarker(this, m_whenDraw);
}

void Tgw_PlotMarker::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    m_visible = value;
    Changed();
}

void Tgw_PlotMarker::Changed()
{
    if (m_plot)
        m_plot->RedrawField();
}
