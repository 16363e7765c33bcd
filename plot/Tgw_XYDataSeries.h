#pragma once

#include "ScaledValues.h"
#include "Tgw_DataSeries.h"

#include <memory>
#include <vector>

class Tgw_LineAttr;
class TCanvas;
class TPersistent;

// A series that stores (X, Y) points as doubles in the order they were added,
// keeps their extents current, and owns the attributes of its connecting line.
class Tgw_XYDataSeries : public Tgw_DataSeries {
    Q_OBJECT
public:
    explicit Tgw_XYDataSeries(QObject *parent = nullptr);
    ~Tgw_XYDataSeries() override;

    int Count() const { return m_count; }
    // Highest index the point arrays hold: grows in steps of 32 as points are added.
    int Capacity() const;
    // The stored points, Count() of each, contiguous. Y reads the stored
    // values times the factor they were set with: YValues()[i] is point i's
    // value, YValues().Values the array as stored.
    const double *XValues() const { return m_x; }
    TScaledValues YValues() const { return {m_y, m_yFactor}; }
    // The X and Y arrays when they are shared with others (never written), else null.
    const std::shared_ptr<const double[]> &SharedXValues() const { return m_sharedX; }
    const std::shared_ptr<const double[]> &SharedYValues() const { return m_sharedY; }

    void AddXY(double x, double y);
    void Clear();

    // The series becomes what Clear followed by AddXY(x[i], y[i] * yFactor)
    // for every i below n would make it, with one notification of the plot
    // instead of n. The arrays are shared, not copied, until a point is
    // appended; a factor that TScaledValues::KeepsOrder is applied as the
    // values are read, any other is applied once to a copy of y.
    void SetPoints(std::shared_ptr<const double[]> x, std::shared_ptr<const double[]> y, int n,
                   double yFactor = 1.0);
    // Extents of the points to come (the scaled Y), when the caller already knows them: saves a pass.
    struct Extents {
        double XMin, XMax, YMin, YMax;
    };
    void SetPoints(std::shared_ptr<const double[]> x, std::shared_ptr<const double[]> y, int n,
                   const Extents &known, double yFactor = 1.0);

    bool GetXMin(double &value) const override;
    bool GetXMax(double &value) const override;
    bool GetYMin(double &value) const override;
    bool GetYMax(double &value) const override;

    Tgw_LineAttr *LineAttr() const { return m_lineAttr.get(); }

    // Changes whenever points are removed or replaced (not when they are
    // appended), so that caches built from the points know what they still hold.
    quint64 ResetVersion() const { return m_resetVersion; }

protected:
    // Change callback of the series' attribute objects.
    virtual void AttrChanged(TPersistent *sender);
    // The canvas the series is drawing on, set by the drawing operations.
    TCanvas *m_canvas = nullptr;

    // Appends without telling the plot (for drawing only what is added).
    void StorePoint(double x, double y);

private:
    void MakeOwn(size_t room);

    std::unique_ptr<Tgw_LineAttr> m_lineAttr;
    int m_count = 0;
    int m_capacity = 32; // the step-of-32 capacity the series reports
    std::vector<double> m_ownX, m_ownY;
    std::shared_ptr<const double[]> m_sharedX, m_sharedY;
    const double *m_x = nullptr;
    const double *m_y = nullptr;
    double m_yFactor = 1.0; // of shared Y only: points of the series' own are stored scaled
    double m_xMin = 0, m_xMax = 0, m_yMin = 0, m_yMax = 0;
    quint64 m_resetVersion = 0;
};
