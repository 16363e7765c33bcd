#include "Tgw_XYDataSeries.h"
#include "Tgw_XYPlot.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The storage half of a series; drawing is not its business here.
class Series : public Tgw_XYDataSeries {
public:
    using Tgw_XYDataSeries::Tgw_XYDataSeries;
    void Draw() override {}
};

// A plot whose four ends of left and bottom range themselves, all layers painted.
std::unique_ptr<Tgw_XYPlot> AutoPlot()
{
    auto plot = std::make_unique<Tgw_XYPlot>();
    plot->resize(300, 200);
    plot->SetBufferedDisplay(true);
    for (Tgw_Axis *a : {plot->LeftAxis(), plot->BottomAxis()}) {
        a->SetAutoMin(true);
        a->SetAutoMax(true);
    }
    return plot;
}

void PaintAll(Tgw_XYPlot &plot)
{
    QImage img(plot.size(), QImage::Format_RGB32);
    plot.render(&img);
}

} // namespace

class TestXYDataSeries : public QObject {
    Q_OBJECT
private slots:
    void growsInStepsOf32();
    void extentsRestartAfterClear();
    void emptySeriesAnswersNothing();
    void notifiesOnlyWhenItMatters();
    void plotAndAxisSetters();
    void setPointsActsLikeAddingEach();
    void sharedPointsAreCopiedBeforeAppending();
    void clearLetsGoOfSharedPoints();
    void destructionIsSeenBothWays();
};

void TestXYDataSeries::growsInStepsOf32()
{
    Series s;
    QCOMPARE(s.Capacity(), 32);
    QList<int> caps;
    for (int i = 0; i < 100; ++i) {
        s.AddXY(i, -i);
        if (i + 1 == 32 || i + 1 == 33 || i + 1 == 64 || i + 1 == 65 || i + 1 == 97)
            caps << s.Capacity();
    }
    QCOMPARE(caps, (QList<int>{32, 64, 64, 96, 128}));
    QCOMPARE(s.Count(), 100);
    for (int i = 0; i < 100; ++i) {
        QCOMPARE(s.XValues()[i], double(i));
        QCOMPARE(s.YValues()[i], double(-i));
    }
    s.Clear();
    QCOMPARE(s.Capacity(), 128); // the arrays keep their room
}

void TestXYDataSeries::extentsRestartAfterClear()
{
    Series s;
    s.AddXY(5, 50);
    s.AddXY(-3, 70);
    s.AddXY(9, -2);
    double v = 0;
    QVERIFY(s.GetXMin(v) && v == -3);
    QVERIFY(s.GetXMax(v) && v == 9);
    QVERIFY(s.GetYMin(v) && v == -2);
    QVERIFY(s.GetYMax(v) && v == 70);
    s.Clear();
    s.AddXY(100, 200);
    QVERIFY(s.GetXMin(v) && v == 100);
    QVERIFY(s.GetXMax(v) && v == 100);
    QVERIFY(s.GetYMin(v) && v == 200);
    QVERIFY(s.GetYMax(v) && v == 200);
}

void TestXYDataSeries::emptySeriesAnswersNothing()
{
    Series s;
    double v = 42;
    QVERIFY(!s.GetXMin(v));
    QVERIFY(!s.GetXMax(v));
    QVERIFY(!s.GetYMin(v));
    QVERIFY(!s.GetYMax(v));
    QCOMPARE(v, 42.0);
    s.AddXY(1, 1);
    s.Clear();
    QVERIFY(!s.GetYMax(v));
    QCOMPARE(v, 42.0);
}

void TestXYDataSeries::notifiesOnlyWhenItMatters()
{
    auto plot = AutoPlot();
    Series s;
    s.SetPlot(plot.get());
    s.AddXY(0, 0);
    s.AddXY(10, 100);
    QCOMPARE(plot->LeftAxis()->Max(), 102.5);

    // An inactive series re-ranges nothing, neither when it grows nor when it is emptied.
    s.SetActive(false);
    PaintAll(*plot);
    const double max = plot->LeftAxis()->Max();
    s.AddXY(20, 1000);
    QCOMPARE(plot->LeftAxis()->Max(), max);
    QVERIFY(plot->FieldValid());
    s.Clear();
    QCOMPARE(s.Count(), 0);
    QVERIFY(plot->FieldValid());

    // Setting Active to what it is tells nobody.
    s.SetActive(false);
    QVERIFY(plot->LayoutValid());
    s.SetActive(true); // empty: the axes have nothing to fit, the field is redrawn
    QVERIFY(!plot->FieldValid());

    // Clear of an empty series does nothing more.
    PaintAll(*plot);
    s.Clear();
    QVERIFY(plot->FieldValid());
}

void TestXYDataSeries::plotAndAxisSetters()
{
    auto plot = AutoPlot();
    Series s;
    s.AddXY(1, 1);
    s.SetPlot(plot.get());
    QCOMPARE(plot->SeriesList(), QList<Tgw_DataSeries *>{&s});
    PaintAll(*plot);
    s.SetPlot(plot.get());
    QVERIFY(plot->LayoutValid());
    QCOMPARE(plot->SeriesList().size(), 1);

    // Moving to the top axis re-ranges the bottom one, which another series keeps filled.
    Series other;
    other.AddXY(-5, -5);
    other.SetPlot(plot.get());
    PaintAll(*plot);
    s.SetXAxis(dsxTop);
    QVERIFY(!plot->LayoutValid());
    QVERIFY(plot->BottomAxis()->Max() < 0); // fitted to the other series alone

    // With no automatic ends on either vertical axis, changing YAxis repaints nothing.
    plot->LeftAxis()->SetAutoMin(false);
    plot->LeftAxis()->SetAutoMax(false);
    PaintAll(*plot);
    s.SetYAxis(dsyRight);
    QVERIFY(plot->LayoutValid());
    QVERIFY(plot->FieldValid());

    s.SetPlot(nullptr);
    QCOMPARE(plot->SeriesList(), QList<Tgw_DataSeries *>{&other});
}

void TestXYDataSeries::setPointsActsLikeAddingEach()
{
    const int n = 70;
    auto x = std::make_shared_for_overwrite<double[]>(n);
    auto y = std::make_shared_for_overwrite<double[]>(n);
    for (int i = 0; i < n; ++i) {
        x[i] = std::sin(i * 0.7) * 10;
        y[i] = i % 7 == 3 ? NAN : std::cos(i * 1.3) * 5;
    }
    y[0] = 1.5;
    auto plotA = AutoPlot();
    auto plotB = AutoPlot();
    Series a, b;
    a.SetPlot(plotA.get());
    b.SetPlot(plotB.get());
    for (int i = 0; i < 40; ++i) { // earlier points, gone after Clear
        a.AddXY(1000, 1000);
        b.AddXY(1000, 1000);
    }
    a.Clear();
    for (int i = 0; i < n; ++i)
        a.AddXY(x[i], y[i]);
    b.SetPoints(x, y, n);
    QCOMPARE(b.Count(), a.Count());
    QCOMPARE(b.Capacity(), a.Capacity());
    for (auto get : {&Series::GetXMin, &Series::GetXMax, &Series::GetYMin, &Series::GetYMax}) {
        double va = 0, vb = 0;
        QVERIFY((a.*get)(va) && (b.*get)(vb));
        QCOMPARE(vb, va);
    }
    QCOMPARE(plotB->LeftAxis()->Min(), plotA->LeftAxis()->Min());
    QCOMPARE(plotB->BottomAxis()->Max(), plotA->BottomAxis()->Max());
    QCOMPARE(b.XValues(), x.get()); // shared, not copied
}

void TestXYDataSeries::sharedPointsAreCopiedBeforeAppending()
{
    auto x = std::make_shared_for_overwrite<double[]>(3);
    auto y = std::make_shared_for_overwrite<double[]>(3);
    for (int i = 0; i < 3; ++i) {
        x[i] = i;
        y[i] = 10 * i;
    }
    Series s;
    s.SetPoints(x, y, 2); // the third value is not the series' business
    s.AddXY(7, 70);
    QCOMPARE(s.Count(), 3);
    QCOMPARE(s.XValues()[2], 7.0);
    QCOMPARE(y[2], 20.0);
    QVERIFY(s.YValues().Values != y.get());
    double v = 0;
    QVERIFY(s.GetYMax(v) && v == 70);
}

// An empty series keeps no shared arrays alive, and fills again as before.
void TestXYDataSeries::clearLetsGoOfSharedPoints()
{
    auto x = std::make_shared_for_overwrite<double[]>(100);
    auto y = std::make_shared_for_overwrite<double[]>(100);
    for (int i = 0; i < 100; ++i)
        x[i] = y[i] = i;
    const std::weak_ptr<double[]> wx = x, wy = y;
    Series s;
    s.SetActive(false);
    s.SetPoints(std::move(x), std::move(y), 100);
    const int capacity = s.Capacity();
    s.Clear();
    QVERIFY(wx.expired() && wy.expired());
    QCOMPARE(s.Count(), 0);
    QCOMPARE(s.Capacity(), capacity);
    s.AddXY(3, 4);
    QCOMPARE(s.Count(), 1);
    QCOMPARE(s.XValues()[0], 3.0);
    QCOMPARE(s.YValues()[0], 4.0);
}

void TestXYDataSeries::destructionIsSeenBothWays()
{
    auto plot = AutoPlot();
    auto s = std::make_unique<Series>();
    s->SetPlot(plot.get());
    s->AddXY(1, 1);
    s.reset();
    QVERIFY(plot->SeriesList().isEmpty());

    Series t;
    t.SetPlot(plot.get());
    plot.reset();
    QCOMPARE(t.Plot(), nullptr);
    t.AddXY(2, 2); // no plot to tell any more
    QCOMPARE(t.Count(), 1);
}

QTEST_MAIN(TestXYDataSeries)
#include "tst_xydataseries.moc"
