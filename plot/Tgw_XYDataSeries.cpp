#include "Tgw_XYDataSeries.h"

#include "Tgw_LineAttr.h"
#include "Tgw_XYPlot.h"

namespace {
constexpr int kStep = 32;
}

Tgw_XYDataSeries::Tgw_XYDataSeries(QObject *parent)
    : Tgw_DataSeries(parent), m_lineAttr(std::make_unique<Tgw_LineAttr>())
{
    m_ownX.reserve(kStep + 1);
    m_ownY.reserve(kStep + 1);
    m_x = m_ownX.data();
    m_y = m_ownY.data();
    m_lineAttr->SetOnChange([this](Tgw_CustomLineAttr *a) { AttrChanged(a); });
}

Tgw_XYDataSeries::~Tgw_XYDataSeries()
{
    m_lineAttr->SetOnChange(nullptr);
}

int Tgw_XYDataSeries::Capacity() const
{
    return m_capacity;
}

// Points shared with someone else are copied before the series writes; the
// vectors grow geometrically underneath the reported steps of 32, so that a
// million appends do not copy the points thirty thousand times.
void Tgw_XYDataSeries::MakeOwn(size_t room)
{
    if (m_sharedX || m_sharedY) {
        std::vector<double> x(m_x, m_x + m_count), y;
        x.reserve(room);
        y.reserve(room);
        const TScaledValues stored = YValues();
        for (int i = 0; i < m_count; ++i)
            y.push_back(stored[i]);
        m_ownX.swap(x);
        m_ownY.swap(y);
        m_sharedX.reset();
        m_sharedY.reset();
        if (m_yFactor != 1.0) {
            // The stored values changed, though not the points: what was built
            // from the stored values is no longer of them.
            m_yFactor = 1.0;
            ++m_resetVersion;
        }
    } else {
        m_ownX.resize(size_t(m_count));
        m_ownY.resize(size_t(m_count));
    }
}

void Tgw_XYDataSeries::StorePoint(double x, double y)
{
    if (m_count >= m_capacity)
        m_capacity += kStep;
    MakeOwn(size_t(m_count) + 1);
    m_ownX.push_back(x);
    m_ownY.push_back(y);
    m_x = m_ownX.data();
    m_y = m_ownY.data();
    if (m_count == 0) {
        m_xMin = m_xMax = x;
        m_yMin = m_yMax = y;
    } else {
        if (x < m_xMin)
            m_xMin = x;
        else if (x > m_xMax)
            m_xMax = x;
        if (y < m_yMin)
            m_yMin = y;
        else if (y > m_yMax)
            m_yMax = y;
    }
    ++m_count;
}

void Tgw_XYDataSeries::AddXY(double x, double y)
{
    StorePoint(x, y);
    if (Tgw_XYPlot *plot = Plot()) {
        NotifyPlot(nkData);
        plot->UpdateNow();
    }
}

void Tgw_XYDataSeries::Clear()
{
    const bool notify = m_count > 0 && Active();
    m_count = 0;
    // Points shared with their owner are let go of: an empty series keeps no
    // one else's arrays alive. Points of its own keep their room.
    if (m_sharedX || m_sharedY) {
        m_sharedX.reset();
        m_sharedY.reset();
        m_yFactor = 1.0;
        m_ownX.reserve(kStep + 1);
        m_ownY.reserve(kStep + 1);
        m_x = m_ownX.data();
        m_y = m_ownY.data();
    }
    ++m_resetVersion;
    if (notify && Plot())
        NotifyPlot(nkData);
}

void Tgw_XYDataSeries::SetPoints(std::shared_ptr<const double[]> x, std::shared_ptr<const double[]> y, int n,
                                 double yFactor)
{
    Extents e{0, 0, 0, 0};
    if (n > 0) {
        const TScaledValues v(y.get(), yFactor);
        e = {x[0], x[0], v[0], v[0]};
        // The same tests as appending point by point, so NaN is treated alike.
        for (int i = 1; i < n; ++i) {
            if (x[i] < e.XMin)
                e.XMin = x[i];
            else if (x[i] > e.XMax)
                e.XMax = x[i];
            const double yi = v[i];
            if (yi < e.YMin)
                e.YMin = yi;
            else if (yi > e.YMax)
                e.YMax = yi;
        }
    }
    SetPoints(std::move(x), std::move(y), n, e, yFactor);
}

void Tgw_XYDataSeries::SetPoints(std::shared_ptr<const double[]> x, std::shared_ptr<const double[]> y, int n,
                                 const Extents &known, double yFactor)
{
    const bool hadPoints = m_count > 0;
    n = std::max(n, 0);
    if (!TScaledValues::KeepsOrder(yFactor) && n > 0) {
        // Drawing could not rely on the extremes of the values as stored.
        auto scaled = std::make_shared_for_overwrite<double[]>(size_t(n));
        for (int i = 0; i < n; ++i)
            scaled[size_t(i)] = y[i] * yFactor;
        y = std::move(scaled);
    }
    m_yFactor = TScaledValues::KeepsOrder(yFactor) ? yFactor : 1.0;
    m_sharedX = std::move(x);
    m_sharedY = std::move(y);
    m_ownX.clear();
    m_ownY.clear();
    m_x = m_sharedX.get();
    m_y = m_sharedY.get();
    m_count = n;
    m_capacity = std::max(m_capacity, (n + kStep - 1) / kStep * kStep);
    if (n > 0) {
        m_xMin = known.XMin;
        m_xMax = known.XMax;
        m_yMin = known.YMin;
        m_yMax = known.YMax;
    }
    ++m_resetVersion;
    if (Plot() && (n > 0 || hadPoints)) {
        NotifyPlot(nkData);
        if (n > 0)
            Plot()->UpdateNow();
    }
}

bool Tgw_XYDataSeries::GetXMin(double &value) const
{
    if (m_count <= 0)
        return false;
    value = m_xMin;
    return true;
}

bool Tgw_XYDataSeries::GetXMax(double &value) const
{
    if (m_count <= 0)
        return false;
    value = m_xMax;
    return true;
}

bool Tgw_XYDataSeries::GetYMin(double &value) const
{
    if (m_count <= 0)
        return false;
    value = m_yMin;
    return true;
}

bool Tgw_XYDataSeries::GetYMax(double &value) const
{
    if (m_count <= 0)
        return false;
    value = m_yMax;
    return true;
}

void Tgw_XYDataSeries::AttrChanged(TPersistent *)
{
    if (Plot())
        NotifyPlot(nkAppearance);
}
