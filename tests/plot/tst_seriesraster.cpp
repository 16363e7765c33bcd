#include "SeriesRaster.h"
#include "TCanvas.h"
#include "Tgw_Scale.h"

#include <QImage>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr int W = 400, H = 300;
// The plot field: the canvas is clipped to it.
constexpr TRect Field{30, 20, 370, 280};
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct TSeries {
    std::vector<double> X, Y;
    int Count() const { return int(X.size()); }
    void Add(double x, double y)
    {
        X.push_back(x);
        Y.push_back(y);
    }
};

// The data range shown in the field; with the default view a value maps to
// column 30 + x and row 280 - y.
struct TView {
    double XMin = 0, XMax = 340, YMin = 0, YMax = 260;
    bool XInversed = false, YInversed = false;
};

struct TCase {
    TSeries Series;
    TView View;
    bool Blank = false; // nothing of the series shows in the field
};

struct TScales {
    explicit TScales(const TView &v)
    {
        xs.SetInversed(v.XInversed);
        ys.SetInversed(v.YInversed);
        xs.SetMinMax(v.XMin, v.XMax);
        ys.SetMinMax(v.YMin, v.YMax);
        xs.SetLinePos(Field.Left, Field.Bottom, Field.Width());
        ys.SetLinePos(Field.Left, Field.Bottom, Field.Height());
    }
    Tgw_Scale xs{0};
    Tgw_Scale ys{Tgw_Scale::sfVertical};
};

enum class TPath { Segments, Summary, NoSummary, Appended };
const char *const PathNames[] = {"segments", "with summary", "one pass", "grown summary via DrawLine"};

TPen ThinPen()
{
    TPen pen;
    pen.Color = RGBColor(0, 255, 0);
    return pen;
}

// Y is drawn times yFactor, read from the unscaled values.
QImage Render(const TCase &c, TPath path, const TPen &pen = ThinPen(), double yFactor = 1.0)
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::black);
    TScales sc(c.View);
    TCanvas canvas(&img);
    canvas.SetClipRect(Field);
    canvas.Pen() = pen;
    canvas.Brush().Style = bsClear;
    const TSeries &s = c.Series;
    const TScaledValues y(s.Y.data(), yFactor);
    TSeriesSummary summary;
    switch (path) {
    case TPath::Segments:
        SeriesRaster::DrawSegments(canvas, sc.xs, sc.ys, s.X.data(), y, s.Count());
        break;
    case TPath::Summary:
        summary.Rebuild(s.X.data(), s.Y.data(), s.Count());
        SeriesRaster::DrawReduced(canvas, sc.xs, sc.ys, s.X.data(), y, s.Count(), Field, &summary);
        break;
    case TPath::NoSummary:
        SeriesRaster::DrawReduced(canvas, sc.xs, sc.ys, s.X.data(), y, s.Count(), Field, nullptr);
        break;
    case TPath::Appended:
        // Grown in uneven steps, as a streaming series would be.
        for (int n = 0; n < s.Count();)
            summary.Append(s.X.data(), s.Y.data(), n = std::min(s.Count(), n * 3 + 7));
        SeriesRaster::DrawLine(canvas, sc.xs, sc.ys, s.X.data(), y, s.Count(), Field, &summary);
        break;
    }
    canvas.Flush();
    return img;
}

// Empty when equal, else where and how the images first differ.
QString FirstDifference(const QImage &ref, const QImage &img)
{
    int diffs = 0;
    QString first;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (ref.pixel(x, y) != img.pixel(x, y)) {
                if (!diffs++)
                    first = QStringLiteral("(%1, %2): reference %3, got %4")
                                .arg(x)
                                .arg(y)
                                .arg(ref.pixel(x, y), 8, 16)
                                .arg(img.pixel(x, y), 8, 16);
            }
    return diffs ? QStringLiteral("%1 pixels differ, first at %2").arg(diffs).arg(first) : QString();
}

int LitPixels(const QImage &img)
{
    int lit = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            lit += img.pixel(x, y) != 0xFF000000u;
    return lit;
}

// ---- data generators; X runs over 0..340 unless said otherwise

TSeries Uniform(int n, unsigned seed, double x0 = 0, double x1 = 340)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(10, 250);
    TSeries s;
    for (int i = 0; i < n; ++i)
        s.Add(x0 + (x1 - x0) * i / std::max(1, n - 1), u(rng));
    return s;
}

TSeries Walk(int n, unsigned seed, double step = 2)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> g(0, step * 40 / std::sqrt(double(n)));
    TSeries s;
    double y = 130;
    for (int i = 0; i < n; ++i) {
        s.Add(340.0 * i / (n - 1), y);
        y += g(rng);
    }
    return s;
}

TSeries NoisySine(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> g(0, 15);
    TSeries s;
    for (int i = 0; i < n; ++i) {
        const double x = 340.0 * i / (n - 1);
        s.Add(x, 130 + 90 * std::sin(x / 20) + g(rng));
    }
    return s;
}

// Several points on every column boundary: k + 0.5 rounds to the even
// neighbour, the values next to it to either side.
TSeries EdgeSpikes(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, 3);
    const double levels[4] = {5, 60, 200, 255};
    TSeries s;
    for (int k = 0; k < 340; ++k) {
        const double edge = k + 0.5;
        for (double x : {std::nextafter(edge, -Inf), edge, edge, std::nextafter(edge, Inf)})
            s.Add(x, levels[pick(rng)]);
    }
    return s;
}

// A two-level signal held for random stretches: columns often end on a long
// stretch at one of their extreme rows.
TSeries SquareWave(int n, unsigned seed, int maxHold)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> hold(1, maxHold);
    TSeries s;
    double level = 60;
    for (int i = 0; i < n;) {
        for (int k = hold(rng); k > 0 && i < n; --k, ++i)
            s.Add(340.0 * i / (n - 1), level);
        level = level == 60 ? 200 : 60;
    }
    return s;
}

// Every column ends on a long stretch at its top or bottom value, which the
// column may or may not have reached before (once, shortly before the stretch).
TSeries FinalStretches(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(61, 199);
    std::uniform_int_distribution<int> len(1, 300), coin(0, 2);
    TSeries s;
    for (int col = 0; col < 340; ++col) {
        const int noisy = len(rng), stretch = 63 + len(rng), spike = coin(rng) ? noisy - len(rng) % 80 : -1;
        const double level = coin(rng) ? 200 : 60;
        const int m = noisy + stretch;
        for (int i = 0; i < m; ++i)
            s.Add(col - 0.49 + 0.98 * i / m, i >= noisy || i == spike ? level : noise(rng));
    }
    return s;
}

// Y values on and next to the rounding edge between two rows.
TSeries RowEdges(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> row(100, 104), side(-1, 1);
    TSeries s;
    for (int i = 0; i < n; ++i) {
        const double edge = row(rng) + 0.5;
        const int d = side(rng);
        s.Add(340.0 * i / (n - 1), d ? std::nextafter(edge, d * Inf) : edge);
    }
    return s;
}

// X growing by random gaps, so the number of points per column varies a lot.
TSeries IrregularTimes(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::exponential_distribution<double> gap(n / 340.0);
    std::uniform_real_distribution<double> u(10, 250);
    TSeries s;
    double x = 0;
    for (int i = 0; i < n; ++i, x += gap(rng))
        s.Add(x, u(rng));
    return s;
}

// Random X in any order.
TSeries Scattered(int n, unsigned seed, double x0, double x1)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(x0, x1), uy(-50, 310);
    TSeries s;
    for (int i = 0; i < n; ++i)
        s.Add(ux(rng), uy(rng));
    return s;
}

// X sweeping back and forth across the field, as a Lissajous figure.
TSeries Sweeps(int n)
{
    TSeries s;
    for (int i = 0; i < n; ++i) {
        const double t = i * 0.001;
        s.Add(170 + 165 * std::sin(7 * t), 130 + 120 * std::sin(3 * t + 1));
    }
    return s;
}

// Points whose rows alternate between near rows and beyond +-16000 inside one
// column: skipped far-far segments can leave gaps there.
TSeries FarRowsInColumn(bool atEnd)
{
    TSeries s;
    s.Add(9, 150);
    for (double y : {180.0, -1e6, 205.0, 1e6, 230.0, 1e6, 2e6, 120.0, -1e5})
        s.Add(10, y);
    // Rows 130..149 stay empty: the segment between the two far rows is skipped.
    for (double y : {130.0, -1e6, 1e6, 150.0})
        s.Add(12, y);
    if (!atEnd)
        s.Add(13, 140);
    return s;
}

// Points close to one edge of the field (in data units, a pixel each with
// the default view): left x = 0, right x = 340, bottom y = 0, top y = 260.
// Values fall on, beside and halfway between pixel positions, so segments
// cross the edge, run along it just outside and step back over it.
enum class TEdge { Left, Right, Bottom, Top };
TSeries NearEdge(TEdge edge, bool sortedX, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> off(-8, 8), across(-30, 600);
    const bool vertical = edge == TEdge::Left || edge == TEdge::Right;
    const double at = edge == TEdge::Left || edge == TEdge::Bottom ? 0 : edge == TEdge::Right ? 340 : 260;
    TSeries s;
    const int n = 400;
    for (int i = 0; i < n; ++i) {
        const double near = at + off(rng) / 2.0, along = across(rng) / 2.0;
        s.Add(vertical ? near : along, vertical ? along : near);
    }
    if (sortedX)
        std::sort(s.X.begin(), s.X.end());
    return s;
}

TCase Case(TSeries s, TView v = {})
{
    return {std::move(s), v};
}

TCase BlankCase(TSeries s)
{
    return {std::move(s), {}, true};
}

TView XRange(double x0, double x1)
{
    TView v;
    v.XMin = x0;
    v.XMax = x1;
    return v;
}

} // namespace

Q_DECLARE_METATYPE(TCase)

class TestSeriesRaster : public QObject {
    Q_OBJECT
private slots:
    void reducedMatchesSegments_data();
    void reducedMatchesSegments();
    void otherPensKeepSegments_data();
    void otherPensKeepSegments();
    void scaledDrawsLikeScaledCopy_data();
    void scaledDrawsLikeScaledCopy();
    void farSegmentsSkipped();
    void queriesMatchScan_data();
    void queriesMatchScan();
    void summaryGrowsLikeOneBuild_data();
    void summaryGrowsLikeOneBuild();
    void xOrderFlag_data();
    void xOrderFlag();
    void summaryIsSmall();
};

void TestSeriesRaster::reducedMatchesSegments_data()
{
    QTest::addColumn<TCase>("c");

    QTest::newRow("uniform noise, 100k points") << Case(Uniform(100000, 1));
    QTest::newRow("uniform noise, 1000 points") << Case(Uniform(1000, 2));
    QTest::newRow("random walk") << Case(Walk(200000, 3));
    QTest::newRow("noisy sine") << Case(NoisySine(50000, 4));
    QTest::newRow("spikes on column edges") << Case(EdgeSpikes(5));
    QTest::newRow("1M points") << Case(NoisySine(1000000, 40));
    QTest::newRow("square wave, long holds") << Case(SquareWave(300000, 41, 5000));
    QTest::newRow("square wave, short holds") << Case(SquareWave(100000, 42, 40));
    QTest::newRow("final stretches at an extreme") << Case(FinalStretches(46));
    TView invertedX;
    invertedX.XInversed = true; // every segment between columns runs backward
    QTest::newRow("final stretches, inverted X") << Case(FinalStretches(47), invertedX);
    QTest::newRow("values on row edges") << Case(RowEdges(20000, 43));
    QTest::newRow("irregular sampling") << Case(IrregularTimes(1500, 48));
    QTest::newRow("irregular sampling, dense") << Case(IrregularTimes(30000, 49));
    QTest::newRow("fewer points than columns") << Case(Uniform(57, 6));
    QTest::newRow("one point") << Case(Uniform(1, 7, 100, 100));
    QTest::newRow("two points") << Case(Uniform(2, 8, 40, 300));
    QTest::newRow("two equal points") << Case(Uniform(2, 9, 100, 100));
    QTest::newRow("two points in one column") << Case(TSeries{{100, 100.2}, {30, 200}});
    QTest::newRow("all points in one column") << Case(Uniform(5000, 10, 100, 100.3));
    QTest::newRow("constant Y") << Case(TSeries{{0, 50, 50.1, 120, 300}, {100, 100, 100, 100, 100}});

    // The series' last run has no segment leaving it.
    TSeries lastRun = Uniform(2000, 11);
    for (int i = 0; i < 300; ++i)
        lastRun.Add(340.2, 10 + (i * 37) % 240);
    QTest::newRow("long last run") << Case(lastRun);
    TSeries lastRunEndsInside = Uniform(500, 12);
    for (double y : {20.0, 240.0, 130.0})
        lastRunEndsInside.Add(340.3, y);
    QTest::newRow("last run ends between its extremes") << Case(lastRunEndsInside);

    // Zoom and pan: the data lies partly left or right of the field.
    QTest::newRow("zoom to a tenth") << Case(Walk(200000, 13), XRange(150, 184));
    QTest::newRow("pan right, data ends inside") << Case(Walk(200000, 14), XRange(170, 510));
    QTest::newRow("pan left, data starts inside") << Case(Uniform(100000, 15), XRange(-200, 140));
    QTest::newRow("zoom between two points") << Case(Uniform(20, 16), XRange(100, 101));
    QTest::newRow("all data left of the field") << Case(Uniform(1000, 17), XRange(400, 740));

    // Beyond +-16000 pixels.
    TView zoomY;
    zoomY.YMin = 129;
    zoomY.YMax = 131;
    QTest::newRow("Y zoomed, rows beyond 16000") << Case(NoisySine(50000, 18), zoomY);
    TView zoomXY;
    zoomXY.YMin = 43.6;
    zoomXY.YMax = 43.8;
    zoomXY.XMin = 100;
    zoomXY.XMax = 100.5;
    QTest::newRow("X and Y zoomed") << Case(NoisySine(300000, 19), zoomXY);
    QTest::newRow("far rows inside a column") << Case(FarRowsInColumn(false));
    QTest::newRow("far rows inside the last column") << Case(FarRowsInColumn(true));
    TSeries farLeft;
    for (int i = 0; i < 10; ++i)
        farLeft.Add(-1000 - i, 20 + 20 * i); // far left of the field at this zoom
    farLeft.Add(10, 150);
    farLeft.Add(20, 100);
    QTest::newRow("points far left, then inside") << Case(farLeft, XRange(0, 34));

    TView inverted;
    inverted.YInversed = true;
    QTest::newRow("inverted Y") << Case(Walk(100000, 20), inverted);
    inverted.XInversed = true;
    QTest::newRow("inverted X and Y") << Case(NoisySine(100000, 21), inverted);
    TView invertedZoom = XRange(150, 184);
    invertedZoom.XInversed = true;
    QTest::newRow("inverted X, zoomed") << Case(Walk(100000, 22), invertedZoom);

    QTest::newRow("square wave, inverted X") << Case(SquareWave(300000, 44, 3000), invertedX);
    QTest::newRow("square wave, short holds, inverted X") << Case(SquareWave(50000, 45, 200), invertedX);
    QTest::newRow("X in random order") << Case(Scattered(3000, 23, -40, 380));
    QTest::newRow("X sweeping back and forth") << Case(Sweeps(100000));
    TSeries steps = Walk(20000, 24);
    for (int i = 0; i < steps.Count(); ++i)
        steps.X[i] = std::floor(steps.X[i]) + 0.4 * ((i * 7) % 3); // small steps back inside a column
    QTest::newRow("X stepping back inside columns") << Case(steps);

    TSeries nanY = Walk(50000, 25);
    for (int i = 100; i < nanY.Count(); i += 997)
        nanY.Y[i] = NaN;
    QTest::newRow("NaN in Y") << Case(nanY);
    TSeries nanX = Walk(50000, 26);
    nanX.X[20000] = NaN;
    QTest::newRow("NaN in X") << Case(nanX);
    TSeries infY = NoisySine(50000, 27);
    infY.Y[10000] = Inf;
    infY.Y[30000] = -Inf;
    QTest::newRow("infinite Y") << Case(infY);

    // The field's last column and row, and segments just outside each edge.
    QTest::newRow("backward segment just below the field") << BlankCase(TSeries{{130, -426}, {0, -442}});
    QTest::newRow("sorted X, backward segment right of the field")
        << Case(TSeries{{170, 340, 341}, {80, 1, 50}});
    QTest::newRow("segment from the right edge up and out") << BlankCase(TSeries{{340, 341}, {130, 139}});
    QTest::newRow("last column and row, both ways")
        << Case(TSeries{{339, 339, 339.4, 339.6, 300, 339, 0, 339}, {1, 259, 0.4, 130, 0.6, 1, 1, 259}});
    const char *const edgeNames[] = {"left", "right", "bottom", "top"};
    TView flipped;
    flipped.XInversed = flipped.YInversed = true;
    unsigned seed = 60;
    for (TEdge edge : {TEdge::Left, TEdge::Right, TEdge::Bottom, TEdge::Top})
        for (bool sorted : {false, true})
            for (bool flip : {false, true})
                QTest::addRow("near the %s edge%s%s", edgeNames[int(edge)], sorted ? ", sorted X" : "",
                              flip ? ", inverted axes" : "")
                    << Case(NearEdge(edge, sorted, seed++), flip ? flipped : TView{});
}

void TestSeriesRaster::reducedMatchesSegments()
{
    QFETCH(TCase, c);
    const QImage ref = Render(c, TPath::Segments);
    if (c.Blank)
        QCOMPARE(LitPixels(ref), 0);
    else if (c.Series.Count() > 1 && c.View.XMin < 400)
        QVERIFY(LitPixels(ref) > 0);
    for (TPath path : {TPath::Summary, TPath::NoSummary, TPath::Appended}) {
        const QString diff = FirstDifference(ref, Render(c, path));
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(PathNames[int(path)]), diff)));
    }
}

void TestSeriesRaster::otherPensKeepSegments_data()
{
    QTest::addColumn<TPen>("pen");
    QTest::addColumn<bool>("reducible");
    TPen pen = ThinPen();
    QTest::newRow("solid thin") << pen << true;
    pen.Style = psDash;
    QTest::newRow("dashed") << pen << false;
    pen.Style = psDot;
    QTest::newRow("dotted") << pen << false;
    pen.Style = psSolid;
    pen.Width = 3;
    QTest::newRow("wide") << pen << false;
    pen.Width = 1;
    pen.Mode = pmNotXor;
    QTest::newRow("not-xor") << pen << false;
}

// Pens that cannot be reduced go through the segment path; skipping the
// segments outside the field must not change their pixels either.
void TestSeriesRaster::otherPensKeepSegments()
{
    QFETCH(TPen, pen);
    QFETCH(bool, reducible);
    QCOMPARE(SeriesRaster::CanReduce(pen), reducible);
    const TCase c = Case(Walk(3000, 30, 4), XRange(100, 200));
    const QImage ref = Render(c, TPath::Segments, pen);
    QVERIFY(LitPixels(ref) > 0);
    const QString diff = FirstDifference(ref, Render(c, TPath::Appended, pen));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestSeriesRaster::scaledDrawsLikeScaledCopy_data()
{
    QTest::addColumn<TCase>("c");
    QTest::addColumn<double>("factor");
    // Cases where the extremes of a column and their final stretches decide pixels.
    TSeries nanY = Walk(20000, 25);
    for (int i = 100; i < nanY.Count(); i += 997)
        nanY.Y[i] = NaN;
    TSeries infY = NoisySine(20000, 27);
    infY.Y[5000] = Inf;
    infY.Y[15000] = -Inf;
    TView zoomY;
    zoomY.YMin = 129;
    zoomY.YMax = 131;
    TView invertedZoom = XRange(150, 184);
    invertedZoom.XInversed = invertedZoom.YInversed = true;
    const std::pair<const char *, TCase> cases[] = {
        {"NaN in Y", Case(nanY)},
        {"infinite Y", Case(infY)},
        {"final stretches", Case(FinalStretches(46))},
        {"square wave", Case(SquareWave(30000, 42, 40))},
        {"values on row edges", Case(RowEdges(20000, 43))},
        {"Y zoomed, far rows", Case(NoisySine(20000, 18), zoomY)},
        {"zoomed, panned, inverted", Case(Walk(50000, 22), invertedZoom)},
        {"X in random order", Case(Scattered(3000, 23, -40, 380))},
    };
    // 1e306 takes values above 180 past the largest double. 0 and infinity
    // make NaN of infinity and 0, and draw without the summary: the first two
    // cases tell enough there.
    for (const double factor : {2.5, -0.5, 1e-300, 1e306, 0.0, Inf}) {
        const std::size_t shown = TScaledValues::KeepsOrder(factor) ? std::size(cases) : 2;
        for (std::size_t k = 0; k < shown; ++k) {
            const auto &[name, c] = cases[k];
            TCase scaled = c;
            if (std::isfinite(factor) && factor != 0) {
                // The same picture, unless a value overflowed.
                const double a = std::min(c.View.YMin * factor, 1.7e308), b = std::min(c.View.YMax * factor, 1.7e308);
                scaled.View.YMin = std::min(a, b);
                scaled.View.YMax = std::max(a, b);
            }
            QTest::addRow("%s times %g", name, factor) << scaled << factor;
        }
    }
}

// A series drawn times a factor gives the pixels of one whose values were
// multiplied into a copy beforehand, whichever way it is drawn.
void TestSeriesRaster::scaledDrawsLikeScaledCopy()
{
    QFETCH(TCase, c);
    QFETCH(double, factor);
    TCase copy = c;
    for (double &v : copy.Series.Y)
        v *= factor;
    if (std::isfinite(factor) && factor != 0)
        QVERIFY(LitPixels(Render(copy, TPath::Segments)) > 0);
    TPen dashed = ThinPen(), wide = ThinPen();
    dashed.Style = psDash;
    wide.Width = 3;
    for (const TPen &pen : {ThinPen(), dashed, wide}) {
        for (TPath path : {TPath::Segments, TPath::Summary, TPath::NoSummary, TPath::Appended}) {
            if (pen.Style != psSolid || pen.Width != 1) {
                if (path != TPath::Appended)
                    continue; // only DrawLine chooses the segments for these pens
            }
            const QString diff = FirstDifference(Render(copy, path, pen), Render(c, path, pen, factor));
            QVERIFY2(diff.isEmpty(),
                     qPrintable(QStringLiteral("%1, pen %2/%3: %4")
                                    .arg(QLatin1String(PathNames[int(path)]))
                                    .arg(int(pen.Style))
                                    .arg(pen.Width)
                                    .arg(diff)));
        }
    }
}

// Points 0 to 9 lie beyond -16000 pixels: their segments are skipped, and the
// segment from point 9 is drawn toward x = -16383, clipped at the field.
void TestSeriesRaster::farSegmentsSkipped()
{
    TSeries s;
    for (int i = 0; i < 10; ++i)
        s.Add(-1000 + i, 130 + (i % 2) * 100);
    s.Add(10, 130); // pixel (230, 150)
    const TCase c = Case(s, XRange(0, 17)); // 20 pixels per unit
    for (TPath path : {TPath::Segments, TPath::Summary}) {
        const QImage img = Render(c, path);
        QCOMPARE(LitPixels(img), 200); // one per column 30..229
        QVERIFY(img.pixel(229, 149) != img.pixel(230, 150)); // the end pixel is left out
    }
}

void TestSeriesRaster::queriesMatchScan_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("nanShare");
    QTest::addColumn<int>("levels"); // values from so many levels; 0: any value
    QTest::addColumn<double>("factor"); // the queries are of the values times this
    QTest::newRow("1") << 1 << 0.0 << 0 << 1.0;
    QTest::newRow("64") << 64 << 0.0 << 0 << 1.0;
    QTest::newRow("65 with NaN") << 65 << 0.1 << 0 << 1.0;
    QTest::newRow("4101") << 4101 << 0.0 << 0 << 1.0;
    QTest::newRow("300000 with NaN") << 300000 << 0.001 << 0 << 1.0;
    QTest::newRow("5000 mostly NaN") << 5000 << 0.97 << 0 << 1.0;
    // Blocks whose extremes equal those found elsewhere in the range.
    QTest::newRow("100000 on three levels") << 100000 << 0.0 << 3 << 1.0;
    QTest::newRow("40000 on five levels with NaN") << 40000 << 0.0005 << 5 << 1.0;
    // Scaled: the order reversed, values past the largest double, and values
    // rounded to a few steps of the smallest, many of them to zero.
    QTest::newRow("40000 with NaN, times -0.5") << 40000 << 0.001 << 0 << -0.5;
    QTest::newRow("40000 on five levels, times -3") << 40000 << 0.0 << 5 << -3.0;
    QTest::newRow("40000 with NaN, times 1e306") << 40000 << 0.001 << 0 << 1e306;
    QTest::newRow("40000, times -1e306") << 40000 << 0.0 << 0 << -1e306;
    QTest::newRow("40000 with NaN, times 1e-321") << 40000 << 0.001 << 0 << 1e-321;
}

// YRange and TrailingRunStart, of the values times a factor, answer as a scan
// of the scaled values does.
void TestSeriesRaster::queriesMatchScan()
{
    QFETCH(int, count);
    QFETCH(double, nanShare);
    QFETCH(int, levels);
    QFETCH(double, factor);
    std::mt19937 rng(count);
    std::uniform_real_distribution<double> u(-1e3, 1e3), share(0, 1);
    std::uniform_int_distribution<int> level(0, std::max(0, levels - 1));
    std::vector<double> x(count), y(count), scaled(count);
    for (int i = 0; i < count; ++i) {
        x[i] = i;
        y[i] = share(rng) < nanShare ? NaN : levels ? 10.0 * level(rng) : u(rng);
        scaled[i] = y[i] * factor;
    }
    TSeriesSummary built, grown;
    built.Rebuild(x.data(), y.data(), count);
    for (int n = 1; n <= count; n += 1 + n / 3)
        grown.Append(x.data(), y.data(), n);
    grown.Append(x.data(), y.data(), count);
    QCOMPARE(built.Count(), count);
    QCOMPARE(grown.Count(), count);
    const TScaledValues values(y.data(), factor);

    std::uniform_int_distribution<int> pos(0, count - 1), len(0, 5000);
    for (int q = 0; q < 2000; ++q) {
        const int a = pos(rng), b = std::min(count - 1, a + len(rng) * (q % 3 ? 1 : 60));
        TSeriesSummary::TYRange want;
        double mn = Inf, mx = -Inf;
        for (int i = a; i <= b; ++i) {
            if (std::isnan(scaled[i])) {
                want.HasNaN = true;
                continue;
            }
            mn = std::min(mn, scaled[i]);
            mx = std::max(mx, scaled[i]);
        }
        want.HasValue = mn <= mx;
        // Values up to the last one: whole blocks pass or fail by their extremes.
        const auto keep = [&](double v) { return v <= scaled[b]; };
        int run = b + 1;
        while (run > a && keep(scaled[run - 1]))
            --run;
        for (const TSeriesSummary *s : {&built, &grown}) {
            const TSeriesSummary::TYRange got = s->YRange(values, a, b);
            QCOMPARE(got.HasNaN, want.HasNaN);
            QCOMPARE(got.HasValue, want.HasValue);
            // Equal, not merely close (as QCOMPARE takes doubles to be).
            if (want.HasValue)
                QVERIFY2(got.Min == mn && got.Max == mx, qPrintable(QStringLiteral("[%1, %2], scan [%3, %4]")
                                                                        .arg(got.Min)
                                                                        .arg(got.Max)
                                                                        .arg(mn)
                                                                        .arg(mx)));
            QCOMPARE(s->TrailingRunStart(values, a, b, keep), run);
        }
    }
}

void TestSeriesRaster::summaryGrowsLikeOneBuild_data()
{
    QTest::addColumn<QList<int>>("counts");
    // A level is added when the one below outgrows 8 blocks: past 512, 4096,
    // 32768, 262144 points.
    QTest::newRow("512 -> 600 -> 4100") << QList<int>{512, 600, 4100};
    QTest::newRow("4096 -> 5000") << QList<int>{4096, 5000};
    QTest::newRow("262144 -> 270000") << QList<int>{262144, 270000};
    QTest::newRow("4095 -> 5000") << QList<int>{4095, 5000};
    QTest::newRow("4096 -> 8192 -> 8193") << QList<int>{4096, 8192, 8193};
    QTest::newRow("one by one to 4160") << [] {
        QList<int> counts;
        for (int n = 4000; n <= 4160; ++n)
            counts << n;
        return counts;
    }();
}

// A summary grown in steps holds what one built over all the points holds.
void TestSeriesRaster::summaryGrowsLikeOneBuild()
{
    QFETCH(QList<int>, counts);
    const int n = counts.back();
    std::mt19937 rng(n);
    std::uniform_real_distribution<double> u(150, 190);
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = i;
        y[i] = u(rng);
    }
    TSeriesSummary grown, built;
    for (int count : counts)
        grown.Append(x.data(), y.data(), count);
    built.Rebuild(x.data(), y.data(), n);
    QVERIFY(grown == built);
    for (const int first : {0, 64, 4095}) {
        const TSeriesSummary::TYRange r = grown.YRange(y.data(), first, n - 1);
        QVERIFY(r.Min >= 150 && r.Max <= 190);
        const TSeriesSummary::TYRange want = built.YRange(y.data(), first, n - 1);
        QCOMPARE(r.Min, want.Min);
        QCOMPARE(r.Max, want.Max);
    }
}

void TestSeriesRaster::xOrderFlag_data()
{
    QTest::addColumn<QList<double>>("x");
    QTest::addColumn<int>("appendFrom");
    QTest::addColumn<bool>("nonDecreasing");
    QTest::newRow("increasing") << QList<double>{0, 1, 2, 3} << 2 << true;
    QTest::newRow("equal steps") << QList<double>{0, 1, 1, 1, 2} << 3 << true;
    QTest::newRow("one step back") << QList<double>{0, 1, 0.5, 2} << 1 << false;
    QTest::newRow("step back in appended part") << QList<double>{0, 1, 2, 1.5} << 3 << false;
    QTest::newRow("NaN") << QList<double>{0, NaN, 2} << 1 << false;
    QTest::newRow("NaN first") << QList<double>{NaN, 1, 2} << 2 << false;
    QTest::newRow("single point") << QList<double>{5} << 0 << true;
}

void TestSeriesRaster::xOrderFlag()
{
    QFETCH(QList<double>, x);
    QFETCH(int, appendFrom);
    QFETCH(bool, nonDecreasing);
    const std::vector<double> y(x.size(), 1.0);
    TSeriesSummary s;
    s.Rebuild(x.data(), y.data(), int(x.size()));
    QCOMPARE(s.XNonDecreasing(), nonDecreasing);
    s.Rebuild(x.data(), y.data(), appendFrom);
    s.Append(x.data(), y.data(), int(x.size()));
    QCOMPARE(s.XNonDecreasing(), nonDecreasing);
}

void TestSeriesRaster::summaryIsSmall()
{
    const int n = 1000000;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i)
        x[i] = y[i] = i;
    TSeriesSummary s;
    s.Rebuild(x.data(), y.data(), n);
    QVERIFY(s.MemoryBytes() < 2 * n * sizeof(double) / 20);
}

QTEST_MAIN(TestSeriesRaster)
#include "tst_seriesraster.moc"
