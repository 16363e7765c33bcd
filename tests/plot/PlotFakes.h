/*
 * Test doubles for the plot tests: a data series with extents set by hand, and a marker. Each time
 * either one draws, it appends its name to an optional string list, so a test can read back the
 * drawing order. The series also counts its extent queries and its draws, and keeps the clip
 * rectangle of the plot's canvas at its last draw. Neither class owns the list it writes to, which
 * must outlive it.
 */
#pragma once

#include "TCanvas.h"
#include "Tgw_DataSeries.h"
#include "Tgw_PlotMarker.h"
#include "Tgw_XYPlot.h"

#include <QStringList>

#include <optional>

// A series with fixed extents that records what the plot asks of it.
class FakeSeries : public Tgw_DataSeries {
public:
    explicit FakeSeries(QStringList *log = nullptr, QString name = {}) : m_log(log), m_name(std::move(name)) {}

    void SetExtents(double xMin, double xMax, double yMin, double yMax)
    {
        m_x = {xMin, xMax};
        m_y = {yMin, yMax};
    }
    void Draw() override
    {
        ++draws;
        if (Plot())
            drawClip = Plot()->DrawCanvas()->ClipRect();
        if (m_log)
            *m_log << m_name;
    }
    bool GetXMin(double &v) const override { return Get(m_x, true, v); }
    bool GetXMax(double &v) const override { return Get(m_x, false, v); }
    bool GetYMin(double &v) const override { return Get(m_y, true, v); }
    bool GetYMax(double &v) const override { return Get(m_y, false, v); }

    mutable int queries = 0;
    int draws = 0;
    TRect drawClip;

private:
    using Range = std::optional<std::pair<double, double>>;
    bool Get(const Range &r, bool lower, double &v) const
    {
        ++queries;
        // An unset range makes each getter for that direction return false and leave v untouched,
        // like a series without data; the query is still counted.
        if (!r)
            return false;
        v = lower ? r->first : r->second;
        return true;
    }
    QStringList *m_log;
    QString m_name;
    Range m_x, m_y;
};

// A marker that only records that it was drawn.
class FakeMarker : public Tgw_PlotMarker {
public:
    explicit FakeMarker(QStringList *log = nullptr, QString name = {}) : m_log(log), m_name(std::move(name)) {}
    void Draw() override
    {
        if (m_log)
            *m_log << m_name;
    }

private:
    QStringList *m_log;
    QString m_name;
};
