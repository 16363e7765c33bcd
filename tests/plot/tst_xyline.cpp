/*
 * Qt tests render Tgw_XYLine curves into a Tgw_XYPlot and check the pixels of the plot field. They
 * cover symbols, clipping of far coordinates and field edges, custom symbol callbacks and legend
 * samples. The heavier checks compare two plots pixel for pixel: a line drawn the normal way
 * against ExactLine, which draws every segment through SeriesRaster::DrawSegments, and a line
 * given a scale factor against one given a copy with the values already multiplied. MakePlot fixes
 * the ranges and uses a black field with no grid, so every lime or red pixel that CountInField
 * counts comes from a series. Further tests check that cleared curves release shared arrays, that
 * growing series and QuickAddXY repaint correctly, and that attribute changes mark the field for
 * repainting.
 */
#include "SeriesRaster.h"
#include "TCanvas.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"

#include <QRandomGenerator>
#include <QtTest>

#include <bit>
#include <memory>
#include <vector>

namespace {

// These QRgb values are the pixels the clBlack, clLime and clRed colours produce in the rendered
// images.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kLime = qRgb(0, 255, 0);
const QRgb kRed = qRgb(255, 0, 0);

// A plot with a black field and fixed ranges, no grid, so that only series show in the field.
std::unique_ptr<Tgw_XYPlot> MakePlot(double xMax = 100, double yMax = 100)
{
    auto plot = std::make_unique<Tgw_XYPlot>();
    plot->resize(320, 240);
    plot->SetFieldColor(colors::clBlack);
    // With the grid hidden, a pixel in the field is either the black background or a series.
    for (Tgw_Axis *a : {plot->LeftAxis(), plot->BottomAxis()})
        a->GridAttr()->SetVisible(false);
    // Fixed ranges keep the pixel mapping the same on every render, whatever points are added.
    plot->BottomAxis()->SetMinMax(0, xMax);
    plot->LeftAxis()->SetMinMax(0, yMax);
    return plot;
}

QImage Render(Tgw_XYPlot &plot)
{
    QImage img(plot.size(), QImage::Format_RGB32);
    // Filling first keeps every pixel the plot leaves unpainted at a known white, so whole images
    // can be compared.
    img.fill(Qt::white);
    plot.render(&img);
    return img;
}

int CountInField(const QImage &img, const TRect &f, QRgb c)
{
    int n = 0;
    // The rectangle is half-open: the Bottom row and the Right column are not counted.
    for (int y = f.Top; y < f.Bottom; ++y)
        for (int x = f.Left; x < f.Right; ++x)
            n += img.pixel(x, y) == c;
    return n;
}

// Draws every segment by itself: what the reduced drawing must equal.
class ExactLine : public Tgw_XYLine {
public:
    using Tgw_XYLine::Tgw_XYLine;
    // Draws only the segments, with no reduction and no symbols, so it can serve as the reference
    // for a plain Tgw_XYLine with symbols hidden.
    void Draw() override
    {
        Tgw_XYPlot *plot = Plot();
        TCanvas &c = *plot->DrawCanvas();
        LineAttr()->ApplyToPen(c.Pen());
        // A clear brush keeps anything the segment routine might close from being filled.
        c.Brush().Style = bsClear;
        SeriesRaster::DrawSegments(c, *plot->BottomAxis(), *plot->LeftAxis(), XValues(), YValues(), Count());
    }
};

} // namespace

class TestXYLine : public QObject {
    Q_OBJECT
private slots:
    void onePoint();
    void clearPenKeepsSymbols();
    void farSegments();
    void symbolsOnFieldEdges();
    void customSymbols();
    void reducedEqualsEverySegment_data();
    void reducedEqualsEverySegment();
    void scaledPointsPaintLikeScaledCopy_data();
    void scaledPointsPaintLikeScaledCopy();
    void growingSeriesPaintsLikeOnePaint();
    void paintedCurvesLetGoOfTheirArrays();
    void inactiveOrBesideTheRangeDrawsNothing();
    void quickAddDrawsTheNewSegment();
    void attributesReachThePlot();
};

void TestXYLine::onePoint()
{
    auto plot = MakePlot();
    Tgw_XYLine line;
    line.LineAttr()->SetColor(colors::clLime);
    line.PointAttr()->SetColor(colors::clRed);
    line.PointAttr()->SetBorderColor(colors::clRed);
    line.SetPlot(plot.get());
    line.AddXY(50, 50);
    QImage img = Render(*plot);
    // A single point has no segment, and symbols start hidden, so neither colour appears.
    QCOMPARE(CountInField(img, plot->FieldRect(), kLime) + CountInField(img, plot->FieldRect(), kRed), 0);
    line.PointAttr()->SetVisible(true);
    img = Render(*plot);
    // With the symbol visible, the count of 25 red pixels is one 5 x 5 symbol.
    QCOMPARE(CountInField(img, plot->FieldRect(), kRed), 25); // one 5 x 5 symbol
}

void TestXYLine::clearPenKeepsSymbols()
{
    auto plot = MakePlot();
    Tgw_XYLine line;
    line.LineAttr()->SetColor(colors::clLime);
    // A clear pen hides the segment, and the two symbols still give 2 x 25 = 50 red pixels.
    line.LineAttr()->SetStyle(psClear);
    line.PointAttr()->SetVisible(true);
    line.PointAttr()->SetColor(colors::clRed);
    line.PointAttr()->SetBorderColor(colors::clRed);
    line.SetPlot(plot.get());
    line.AddXY(20, 20);
    line.AddXY(80, 80);
    const QImage img = Render(*plot);
    QCOMPARE(CountInField(img, plot->FieldRect(), kLime), 0);
    QCOMPARE(CountInField(img, plot->FieldRect(), kRed), 50);
}

void TestXYLine::farSegments()
{
    // Zoomed so far that points 0..9 lie beyond -16000 pixels and point 10 inside:
    // segments 0-9 are skipped, 9-10 runs toward -16383 and is cut at the field.
    auto plot = MakePlot();
    // A range 0.02 wide over the field's width puts points 0 to 9, about 100 units to the left,
    // thousands of field widths away.
    plot->BottomAxis()->SetMinMax(99.99, 100.01);
    Tgw_XYLine line;
    line.LineAttr()->SetColor(colors::clLime);
    line.SetPlot(plot.get());
    for (int i = 0; i < 10; ++i)
        line.AddXY(i, 50);
    line.AddXY(100, 50);
    const QImage img = Render(*plot);
    const TRect &f = plot->FieldRect();
    const int x10 = plot->BottomAxis()->ValueToPixel(100);
    const int y = plot->LeftAxis()->ValueToPixel(50);
    QVERIFY(x10 > f.Left && x10 < f.Right);
    for (int x = f.Left; x < x10; ++x)
        QCOMPARE(img.pixel(x, y), kLime);
    QCOMPARE(img.pixel(x10 + 1, y), kBlack);
    // The lime count equals the run from the left edge up to x10, so the cut segment adds nothing
    // outside row y.
    QCOMPARE(CountInField(img, f, kLime), x10 - f.Left);
}

void TestXYLine::symbolsOnFieldEdges()
{
    auto plot = MakePlot(1000, 1000);
    // Rendering once lays out the field before FieldRect and the axis pixel mapping are used.
    Render(*plot); // lays out the field
    const TRect f = plot->FieldRect();
    const Tgw_Axis *xs = plot->BottomAxis();
    const Tgw_Axis *ys = plot->LeftAxis();
    Tgw_XYLine line;
    line.LineAttr()->SetVisible(false);
    line.PointAttr()->SetVisible(true);
    // A 1 x 1 symbol makes each visible point exactly one pixel, so the count below is a count of
    // points.
    line.PointAttr()->SetHSize(1);
    line.PointAttr()->SetVSize(1);
    line.PointAttr()->SetColor(colors::clRed);
    line.PointAttr()->SetBorderColor(colors::clRed);
    line.SetPlot(plot.get());
    // Values that map exactly to the field's edges.
    const auto at = [&](int px, int py) { line.AddXY(xs->PixelToValue(px), ys->PixelToValue(py)); };
    // Right and bottom edges are exclusive and left and top edges inclusive, which matches
    // CountInField's half-open rectangle.
    at(f.Right, (f.Top + f.Bottom) / 2);      // right edge: outside
    at((f.Left + f.Right) / 2, f.Bottom);     // bottom edge: outside
    at(f.Left, (f.Top + f.Bottom) / 2 + 5);   // left edge: inside
    at((f.Left + f.Right) / 2 + 5, f.Top);    // top edge: inside
    for (int i = 0; i < line.Count(); ++i)
        QVERIFY(xs->ValueToPixel(line.XValues()[i]) >= f.Left - 0);
    const QImage img = Render(*plot);
    QCOMPARE(img.pixel(f.Left, (f.Top + f.Bottom) / 2 + 5), kRed);
    QCOMPARE(img.pixel((f.Left + f.Right) / 2 + 5, f.Top), kRed);
    QCOMPARE(CountInField(img, f, kRed), 2);
}

void TestXYLine::customSymbols()
{
    auto plot = MakePlot();
    Tgw_XYLine line;
    line.LineAttr()->SetVisible(false);
    line.PointAttr()->SetVisible(true);
    line.PointAttr()->SetKind(ptCustom);
    line.PointAttr()->SetColor(colors::clRed);
    line.PointAttr()->SetBorderColor(colors::clRed);
    line.SetPlot(plot.get());
    line.AddXY(30, 30);
    line.AddXY(60, 60);
    // Without a handler: nothing in the plot.
    QImage img = Render(*plot);
    // A ptCustom symbol with no handler draws nothing in the plot.
    QCOMPARE(CountInField(img, plot->FieldRect(), kRed), 0);

    QList<QPoint> asked;
    // The handler gets the series, the X and Y values and the pixel position, and paints nothing
    // here, so only the calls are recorded.
    line.OnDrawCustomPoint = [&](const Tgw_XYLine *s, double xv, double, int x, int y) {
        QCOMPARE(s, &line);
        asked << QPoint(x, y);
        QVERIFY(xv == 30 || xv == 60);
    };
    Render(*plot);
    QCOMPARE(asked.size(), 2);
    // The first call is for the first point added, at its mapped pixel.
    QCOMPARE(asked[0], QPoint(plot->BottomAxis()->ValueToPixel(30), plot->LeftAxis()->ValueToPixel(30)));

    // The legend sample without a handler is the rectangle.
    line.OnDrawCustomPoint = nullptr;
    QImage legend(40, 20, QImage::Format_RGB32);
    legend.fill(Qt::black);
    // The canvas is bound to the image for drawing and unbound before the pixels are read.
    TCanvas c;
    c.Bind(&legend);
    line.DrawLegendMarker(c, TRect{0, 0, 40, 20});
    c.Bind(nullptr);
    // Without a handler the legend marker falls back to a filled 5 x 5 rectangle, giving 25 red
    // pixels.
    QCOMPARE(CountInField(legend, TRect{0, 0, 40, 20}, kRed), 25);
}

void TestXYLine::reducedEqualsEverySegment_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<bool>("sortedX");
    // Rows vary the points per pixel column: thousands per column, a 300-unit zoom, half the
    // points left of the range, fewer points than columns, and X values jittered by up to 20 so
    // they are not in order.
    QTest::newRow("many per column") << 50000 << 0.0 << 50000.0 << true;
    QTest::newRow("zoomed in") << 50000 << 20000.0 << 20300.0 << true;
    QTest::newRow("panned half out") << 50000 << -25000.0 << 25000.0 << true;
    QTest::newRow("fewer points than columns") << 40 << 0.0 << 40.0 << true;
    QTest::newRow("unsorted x") << 20000 << 0.0 << 20000.0 << false;
}

void TestXYLine::reducedEqualsEverySegment()
{
    QFETCH(int, points);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(bool, sortedX);
    auto a = MakePlot();
    auto b = MakePlot();
    for (Tgw_XYPlot *p : {a.get(), b.get()}) {
        p->BottomAxis()->SetMinMax(xMin, xMax);
        p->LeftAxis()->SetMinMax(-120, 120);
    }
    // Two curves over one shared array of X, as the viewer's channels are.
    auto xs = std::make_shared_for_overwrite<double[]>(size_t(points));
    // Two Y arrays share one X array, so both curves of a plot read the same X storage.
    std::shared_ptr<double[]> ys[2] = {std::make_shared_for_overwrite<double[]>(size_t(points)),
                                       std::make_shared_for_overwrite<double[]>(size_t(points))};
    // A fixed seed makes the data, and so any failing image, repeat on every run.
    QRandomGenerator rng(11);
    for (int c = 0; c < 2; ++c) {
        double y = 0;
        for (int i = 0; i < points; ++i) {
            y += rng.generateDouble() * 10 - 5;
            // About one point in 500 jumps to plus or minus 1e9. On the next step the walk exceeds
            // 1e6 and resets to 0, so each spike is a single point.
            if (rng.bounded(500) == 0)
                y = rng.bounded(2) ? 1e9 : -1e9; // spikes far off the canvas
            else if (std::abs(y) > 1e6)
                y = 0;
            ys[c][size_t(i)] = y;
            if (c == 0)
                xs[size_t(i)] = sortedX ? i : (i + rng.generateDouble() * 40 - 20);
        }
    }
    Tgw_XYLine reduced[2];
    ExactLine exact[2];
    const TColor colours[2] = {colors::clLime, colors::clRed};
    for (int c = 0; c < 2; ++c) {
        // The reduced line shares the arrays through SetPoints, while the exact line gets its own
        // copy by AddXY.
        reduced[c].SetPoints(xs, ys[c], points);
        for (int i = 0; i < points; ++i)
            exact[c].AddXY(xs[size_t(i)], ys[c][size_t(i)]);
        reduced[c].LineAttr()->SetColor(colours[c]);
        exact[c].LineAttr()->SetColor(colours[c]);
        reduced[c].SetPlot(a.get());
        exact[c].SetPlot(b.get());
    }
    QCOMPARE(Render(*a), Render(*b));
    // Checks that something was drawn, so two empty images cannot pass the comparison.
    QVERIFY(CountInField(Render(*b), b->FieldRect(), kLime) > 0);
    // A pan maps the same points to other columns: nothing found before may be reused.
    const double pan = (xMax - xMin) * 0.07;
    for (Tgw_XYPlot *p : {a.get(), b.get()})
        p->BottomAxis()->SetMinMax(xMin + pan, xMax + pan);
    QCOMPARE(Render(*a), Render(*b));
}

void TestXYLine::scaledPointsPaintLikeScaledCopy_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("yMin"); // the view of the scaled values
    QTest::addColumn<double>("yMax");
    QTest::addColumn<bool>("withNaN");
    QTest::newRow("2.5") << 2.5 << -300.0 << 300.0 << false;
    QTest::newRow("-0.5, rows beyond 16000") << -0.5 << -6.0 << 6.0 << false;
    QTest::newRow("1e-300") << 1e-300 << -120e-300 << 120e-300 << false;
    // 1e9 x 1e306 is beyond the largest double, so the copied spikes are infinite.
    QTest::newRow("1e306, spikes past the largest double") << 1e306 << 0.0 << 1.7e308 << false;
    QTest::newRow("3, NaN values") << 3.0 << -360.0 << 360.0 << true;
    QTest::newRow("0, copied") << 0.0 << -1.0 << 1.0 << true;
}

// A curve given a factor shows what one given the values multiplied into a
// copy shows: the same pixels for every pen, view and symbol, the same
// extents, and so after a point is appended to both.
void TestXYLine::scaledPointsPaintLikeScaledCopy()
{
    QFETCH(double, factor);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    QFETCH(bool, withNaN);
    constexpr int points = 20000;
    auto xs = std::make_shared_for_overwrite<double[]>(points);
    auto ys = std::make_shared_for_overwrite<double[]>(points);
    auto copy = std::make_shared_for_overwrite<double[]>(points);
    QRandomGenerator rng(17);
    double y = 0;
    for (int i = 0; i < points; ++i) {
        y += rng.generateDouble() * 10 - 5;
        xs[size_t(i)] = i;
        // About one point in 500 is a spike; otherwise, when withNaN is set, every index with i %
        // 731 == 5 is NaN; all other points follow the walk.
        ys[size_t(i)] = rng.bounded(500) == 0 ? (rng.bounded(2) ? 1e9 : -1e9) : withNaN && i % 731 == 5 ? qQNaN() : y;
        // NaN times the factor stays NaN, so both curves have gaps at the same points.
        copy[size_t(i)] = ys[size_t(i)] * factor;
    }
    auto a = MakePlot();
    auto b = MakePlot();
    Tgw_XYLine scaled, copied;
    scaled.SetPoints(xs, ys, points, factor);
    copied.SetPoints(xs, copy, points);
    for (auto [line, plot] : {std::pair(&scaled, a.get()), std::pair(&copied, b.get())}) {
        plot->LeftAxis()->SetMinMax(yMin, yMax);
        line->LineAttr()->SetColor(colors::clLime);
        line->PointAttr()->SetColor(colors::clRed);
        line->PointAttr()->SetBorderColor(colors::clRed);
        line->SetPlot(plot);
    }
    for (auto get : {&Tgw_XYLine::GetYMin, &Tgw_XYLine::GetYMax}) {
        double va = 0, vb = 0;
        QVERIFY((scaled.*get)(va) && (copied.*get)(vb));
        // Comparing bit patterns also tells apart results that == treats as equal, such as 0.0 and
        // -0.0.
        QCOMPARE(std::bit_cast<quint64>(va), std::bit_cast<quint64>(vb));
    }
    const auto compare = [&] {
        // The first pass shows all 20000 points; the second shows a 400-unit window starting at
        // 7300.
        for (const double from : {0.0, 7300.0}) { // the whole curve, then zoomed and panned
            for (Tgw_XYPlot *p : {a.get(), b.get()})
                p->BottomAxis()->SetMinMax(from, from + (from ? 400 : points));
            // Each pen style and width is compared separately, because the reduction must match
            // for wide and dashed pens too.
            for (const TPenStyle style : {psSolid, psDash})
                for (const int width : {1, 3}) {
                    for (Tgw_XYLine *line : {&scaled, &copied}) {
                        line->LineAttr()->SetStyle(style);
                        line->LineAttr()->SetWidth(width);
                    }
                    QCOMPARE(Render(*a), Render(*b));
                }
            for (Tgw_XYLine *line : {&scaled, &copied})
                line->PointAttr()->SetVisible(true);
            QCOMPARE(Render(*a), Render(*b));
            for (Tgw_XYLine *line : {&scaled, &copied})
                line->PointAttr()->SetVisible(false);
        }
    };
    compare();
    // For factor 0 the check that the raw array is shared is skipped.
    if (factor != 0) {
        QCOMPARE(scaled.YValues().Values, ys.get()); // shared, not copied
        QVERIFY(CountInField(Render(*b), b->FieldRect(), kLime) > 0);
    }
    // An appended point needs the scaled values stored: what was built from the raw ones is rebuilt.
    scaled.AddXY(points, yMax / 2);
    copied.AddXY(points, yMax / 2);
    QCOMPARE(scaled.YValues()[points - 1], copy[points - 1]);
    compare();
}

// Curves that shared an array of times, once painted and cleared, keep it
// alive nowhere: a recording loaded after them frees the one before.
void TestXYLine::paintedCurvesLetGoOfTheirArrays()
{
    constexpr int points = 5000;
    // The X range is 0 to 5000, so all points lie inside it.
    auto plot = MakePlot(points);
    auto xs = std::make_shared_for_overwrite<double[]>(points);
    auto ys = std::make_shared_for_overwrite<double[]>(points);
    for (int i = 0; i < points; ++i) {
        xs[size_t(i)] = i;
        ys[size_t(i)] = i % 100;
    }
    const std::weak_ptr<double[]> x = xs;
    Tgw_XYLine lines[2];
    for (Tgw_XYLine &line : lines) {
        line.SetPoints(xs, ys, points);
        line.LineAttr()->SetColor(colors::clLime);
        line.SetPlot(plot.get());
    }
    // Dropping the local pointer leaves the two lines as the only owners of the X array.
    xs.reset();
    // Painting first makes sure that whatever a paint builds from the arrays is released by Clear
    // too.
    QVERIFY(CountInField(Render(*plot), plot->FieldRect(), kLime) > 0);
    for (Tgw_XYLine &line : lines)
        line.Clear();
    QVERIFY(x.expired());
}

// A series painted while it grows past 4096 points (where its summary gains a
// level) ends up painted as if all its points had been there at once.
void TestXYLine::growingSeriesPaintsLikeOnePaint()
{
    std::vector<double> y(5000);
    QRandomGenerator rng(5);
    for (double &v : y)
        v = 150 + rng.generateDouble() * 40;
    const auto fill = [&](Tgw_XYLine &line, int from, int to) {
        for (int i = from; i < to; ++i)
            line.AddXY(50.1 + i * 1e-7, y[size_t(i)]); // all in one pixel column
    };
    auto grown = MakePlot(100, 200);
    Tgw_XYLine growing;
    growing.LineAttr()->SetColor(colors::clLime);
    growing.SetPlot(grown.get());
    // Painting after exactly 4096 points and then adding the rest exercises the point where the
    // summary gains a level.
    fill(growing, 0, 4096);
    Render(*grown);
    fill(growing, 4096, 5000);
    const QImage img = Render(*grown);

    auto once = MakePlot(100, 200);
    Tgw_XYLine whole;
    whole.LineAttr()->SetColor(colors::clLime);
    fill(whole, 0, 5000);
    whole.SetPlot(once.get());
    QCOMPARE(img, Render(*once));
    // Nothing below the row of the smallest value.
    const int x = grown->BottomAxis()->ValueToPixel(50.1);
    QCOMPARE(grown->BottomAxis()->ValueToPixel(50.1 + 5000e-7), x);
    // 140 is below the smallest value, 150, so that pixel must stay black.
    QCOMPARE(img.pixel(x, grown->LeftAxis()->ValueToPixel(140)), kBlack);
}

void TestXYLine::inactiveOrBesideTheRangeDrawsNothing()
{
    auto plot = MakePlot();
    Tgw_XYLine line;
    line.LineAttr()->SetColor(colors::clLime);
    line.SetPlot(plot.get());
    line.AddXY(200, 10);
    // Both points lie beyond the maximum of 100, so the segment between them is entirely outside
    // the range.
    line.AddXY(300, 90); // wholly right of the range
    QCOMPARE(CountInField(Render(*plot), plot->FieldRect(), kLime), 0);
    // The segment from (300, 90) back to (-50, 50) crosses the whole field, so lime now appears.
    line.AddXY(-50, 50);
    QVERIFY(CountInField(Render(*plot), plot->FieldRect(), kLime) > 0);
    line.SetActive(false);
    QCOMPARE(CountInField(Render(*plot), plot->FieldRect(), kLime), 0);
}

void TestXYLine::quickAddDrawsTheNewSegment()
{
    auto plot = MakePlot();
    plot->SetBufferedDisplay(true);
    Tgw_XYLine line;
    line.LineAttr()->SetColor(colors::clLime);
    line.SetPlot(plot.get());
    line.AddXY(10, 10);
    line.AddXY(20, 10);
    const int before = CountInField(Render(*plot), plot->FieldRect(), kLime);
    const double max = plot->BottomAxis()->Max();
    // QuickAddXY marks the field for repainting but leaves the axis range unchanged.
    line.QuickAddXY(30, 10);
    QVERIFY(!plot->FieldValid());
    const int after = CountInField(Render(*plot), plot->FieldRect(), kLime);
    QVERIFY(after > before);
    QCOMPARE(plot->BottomAxis()->Max(), max);
}

void TestXYLine::attributesReachThePlot()
{
    auto plot = MakePlot();
    plot->SetBufferedDisplay(true);
    Tgw_XYLine line;
    line.SetPlot(plot.get());
    line.AddXY(10, 10);
    Render(*plot);
    QVERIFY(plot->FieldValid());
    Tgw_LineAttr red;
    red.SetColor(colors::clRed);
    // Whole line attributes are copied in silently; their own setters signal.
    line.SetLineAttr(red);
    QCOMPARE(line.LineAttr()->Color(), colors::clRed);
    QVERIFY(line.LineAttr() != &red);
    QVERIFY(plot->FieldValid());
    // A setter called on the line's own attribute does invalidate the field.
    line.LineAttr()->SetWidth(1);
    QVERIFY(!plot->FieldValid());
    Render(*plot);
    Tgw_PointAttr diamond;
    diamond.SetKind(ptDiamond);
    // Unlike SetLineAttr, SetPointAttr invalidates the field.
    line.SetPointAttr(diamond);
    QCOMPARE(line.PointAttr()->Kind(), ptDiamond);
    QVERIFY(!plot->FieldValid());
}

// Creates the application and runs every private slot as a test.
QTEST_MAIN(TestXYLine)
#include "tst_xyline.moc"
