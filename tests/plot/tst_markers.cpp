/*
 * Qt Test cases for the plot markers: Tgw_LineMarker draws a line at one data position, and
 * Tgw_ImageMarker draws a picture anchored at a data point; both attach to a Tgw_XYPlot through
 * SetPlot. Each test builds a 300 x 200 plot with a black field and every axis on 0..100, renders
 * it into an image, and counts marker-coloured pixels. These counts check the geometry, the
 * clipping to the field, the layer order and the choice of axis. Further tests check that marker
 * changes invalidate only the field layer, and that either side of the marker–plot link may be
 * destroyed first.
 */
#include "Tgw_ImageMarker.h"
#include "Tgw_LineMarker.h"
#include "Tgw_XYPlot.h"

#include <QImage>
#include <QtTest>

#include <memory>

namespace {

// Pixel values compared against rendered images: Field matches the black field colour set in
// MakePlot, Red and Lime are the marker colours.
const QRgb Field = qRgb(0, 0, 0);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Lime = qRgb(0, 255, 0);

// A plot with a black field and both data ranges 0..100.
std::unique_ptr<Tgw_XYPlot> MakePlot()
{
    auto plot = std::make_unique<Tgw_XYPlot>();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    plot->setFont(f);
    plot->resize(300, 200);
    plot->SetFieldColor(colors::clBlack);
    // All four axes get the same range, so a value maps to the same place whichever axis a marker
    // uses, until a test changes one.
    for (Tgw_Axis *a : {plot->LeftAxis(), plot->RightAxis(), plot->BottomAxis(), plot->TopAxis()})
        a->SetMinMax(0, 100);
    return plot;
}

QImage Render(Tgw_XYPlot &plot)
{
    QImage img(300, 200, QImage::Format_RGB32);
    // Magenta marks any pixel that DrawTo leaves untouched.
    img.fill(Qt::magenta);
    TCanvas c(&img);
    plot.DrawTo(&c, 300, 200);
    plot.DrawTo(&c, 300, 200); // the layout of a first paint may still settle
    c.Flush();
    return img;
}

// A 9 x 9 picture: lime frame, black inside, as the viewer's A and B pictures.
QImage Picture9()
{
    QImage img(9, 9, QImage::Format_RGB32);
    img.fill(Field);
    // Only the outer ring of the 9 x 9 picture is lime: 9 * 9 - 7 * 7 = 32 pixels, around a black
    // 7 x 7 inside.
    for (int i = 0; i < 9; ++i)
        img.setPixel(i, 0, Lime), img.setPixel(i, 8, Lime), img.setPixel(0, i, Lime), img.setPixel(8, i, Lime);
    return img;
}

// Counts pixels of colour c in r after clipping r to the image; Right and Bottom are exclusive, so
// TRect{0, 0, 300, 200} covers the whole picture.
int CountColor(const QImage &img, const TRect &r, QRgb c)
{
    int n = 0;
    for (int y = std::max(0, r.Top); y < std::min(img.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(img.width(), r.Right); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

} // namespace

class TestMarkers : public QObject {
    Q_OBJECT
private slots:
    void lineMarkerDefaults();
    void verticalLineGeometry_data();
    void verticalLineGeometry();
    void horizontalLineGeometry();
    void layersOrder();
    void changesRedrawFieldOnly();
    void topAxisMapping();
    void imageMarkerCorner_data();
    void imageMarkerCorner();
    void stretchedImageNormalised();
    void destructionBothWays();
};

void TestMarkers::lineMarkerDefaults()
{
    Tgw_LineMarker m;
    QVERIFY(m.Visible());
    QCOMPARE(m.Orientation(), loVertical);
    QCOMPARE(m.Position(), 0.0);
    // The default pen equals a default-constructed TPen, whose colour is black.
    QCOMPARE(m.Pen(), TPen{});
    QCOMPARE(m.Pen().Color, colors::clBlack);
    QCOMPARE(m.Brush(), TBrush{});
    QCOMPARE(m.WhenDraw(), dmBeforeSeries);
    QVERIFY(m.Plot() == nullptr);
    m.Draw(); // no plot: nothing to do
    Tgw_ImageMarker im;
    QVERIFY(im.Visible());
    QCOMPARE(im.StretchX(), 1.0);
    QCOMPARE(im.StretchY(), 1.0);
    QVERIFY(!im.Stretch());
    // An image marker with no picture and no plot has an empty pixel rectangle.
    QVERIFY(im.PixelRect().IsEmpty());
}

void TestMarkers::verticalLineGeometry_data()
{
    QTest::addColumn<int>("offset"); // pixels from the field's right edge
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("seen");
    // Offset -1 is the field's last column, because Right is exclusive, and 0 is the first column
    // outside; a 5-pixel pen one column outside still reaches in.
    QTest::newRow("last column") << -1 << 1 << true;
    QTest::newRow("just outside") << 0 << 1 << false;
    QTest::newRow("far outside") << 5 << 1 << false;
    QTest::newRow("wide pen reaching in") << 1 << 5 << true;
}

void TestMarkers::verticalLineGeometry()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(bool, seen);
    auto plot = MakePlot();
    // A first render gives the plot its layout, so FieldRect and the axis conversions below refer
    // to the 300 x 200 picture.
    Render(*plot);
    const TRect f = plot->FieldRect();
    const Tgw_Axis *b = plot->BottomAxis();
    const int x = f.Right + offset;
    Tgw_LineMarker m;
    m.SetPen(TPen{colors::clRed, psSolid, width, pmCopy});
    // The position is derived from the pixel, and the round trip must give back the same column,
    // so the pixel checks below can use x.
    m.SetPosition(b->PixelToValue(x));
    QCOMPARE(b->ValueToPixel(m.Position()), x);
    m.SetPlot(plot.get());
    const QImage img = Render(*plot);
    const int inField = CountColor(img, f, Red);
    // The count over the whole image must equal the count inside f: even a wide pen leaves no red
    // beyond the field.
    QCOMPARE(inField > 0, seen);
    QCOMPARE(CountColor(img, TRect{0, 0, 300, 200}, Red), inField); // nothing beyond the field
    if (offset == -1 && width == 1) {
        // top pixel lit, bottom pixel (the end) not: the whole field height
        QCOMPARE(img.pixel(x, f.Top), Red);
        QCOMPARE(img.pixel(x, f.Bottom - 1), Red);
        // One red pixel per field row, so the count equals the field height.
        QCOMPARE(inField, f.Height());
    }
}

void TestMarkers::horizontalLineGeometry()
{
    auto plot = MakePlot();
    Render(*plot);
    const TRect f = plot->FieldRect();
    Tgw_LineMarker m;
    m.SetOrientation(loHorizontal);
    m.SetPen(TPen{colors::clRed, psSolid, 1, pmCopy});
    // Value 50 lies in the middle of the left axis's 0..100 range.
    m.SetPosition(50);
    m.SetPlot(plot.get());
    QImage img = Render(*plot);
    // The row comes from the left axis, the axis the horizontal marker is expected to use.
    const int y = plot->LeftAxis()->ValueToPixel(50);
    QCOMPARE(img.pixel(f.Left, y), Red);
    QCOMPARE(img.pixel(f.Right - 1, y), Red);
    // One row spanning f.Left to f.Right - 1 gives exactly f.Width() red pixels and none
    // elsewhere.
    QCOMPARE(CountColor(img, TRect{0, 0, 300, 200}, Red), f.Width());

    // Far above the field: not drawn at all.
    m.SetPosition(1e9);
    // The huge value gives no red at all: the line is not clamped onto the field's edge.
    img = Render(*plot);
    QCOMPARE(CountColor(img, TRect{0, 0, 300, 200}, Red), 0);
}

void TestMarkers::layersOrder()
{
    auto plot = MakePlot();
    Tgw_LineMarker over, under;
    over.SetWhenDraw(dmAfterSeries);
    over.SetPen(TPen{colors::clRed, psSolid, 1, pmCopy});
    under.SetPen(TPen{colors::clLime, psSolid, 1, pmCopy});
    over.SetPosition(40);
    under.SetPosition(40);
    over.SetPlot(plot.get()); // attached first, drawn last: its layer comes after the series
    under.SetPlot(plot.get());
    QImage img = Render(*plot);
    const TRect f = plot->FieldRect();
    const int x = plot->BottomAxis()->ValueToPixel(40);
    // Both lines share one column; over is drawn after the series and paints above under, so red
    // shows at the middle row.
    QCOMPARE(img.pixel(x, (f.Top + f.Bottom) / 2), Red);
    over.SetWhenDraw(dmBeforeSeries); // now after `under` in the same list
    // Changing WhenDraw appends the marker to the end of the before-series list, behind under,
    // which was attached later.
    QCOMPARE(plot->MarkersBefore(), (QList<Tgw_PlotMarker *>{&under, &over}));
    img = Render(*plot);
    // Within one list later entries paint over earlier ones, so red still shows.
    QCOMPARE(img.pixel(x, (f.Top + f.Bottom) / 2), Red);
    under.SetWhenDraw(dmAfterSeries);
    img = Render(*plot);
    // Now under is the only after-series marker and paints over over: lime.
    QCOMPARE(img.pixel(x, (f.Top + f.Bottom) / 2), Lime);
}

void TestMarkers::changesRedrawFieldOnly()
{
    auto plot = MakePlot();
    // With buffered display the test can watch the FieldValid, FrameValid and LayoutValid flags
    // between paints.
    plot->SetBufferedDisplay(true);
    Tgw_LineMarker m;
    Tgw_ImageMarker im;
    m.SetPlot(plot.get());
    im.SetPlot(plot.get());
    // grab() paints the widget, after which all three flags must be valid again.
    const auto settle = [&] { plot->grab(); QVERIFY(plot->FieldValid() && plot->FrameValid() && plot->LayoutValid()); };
    settle();
    m.SetPosition(0); // unchanged: nothing asked
    im.SetX(0);
    // Neither setter given its current value cleared the field flag.
    QVERIFY(plot->FieldValid());
    m.SetPosition(3);
    QVERIFY(!plot->FieldValid());
    // A real move invalidates the field only; frame and layout stay valid.
    QVERIFY(plot->FrameValid() && plot->LayoutValid());
    settle();
    m.SetVisible(false);
    // Hiding a marker likewise clears only the field.
    QVERIFY(!plot->FieldValid() && plot->LayoutValid());
    settle();
    im.SetPicture(Picture9());
    // A new picture on the image marker clears the field but keeps the layout.
    QVERIFY(!plot->FieldValid() && plot->LayoutValid());
    settle();
    m.SetPen(TPen{colors::clLime, psSolid, 1, pmCopy});
    // A new pen is also a field change.
    QVERIFY(!plot->FieldValid());
}

void TestMarkers::topAxisMapping()
{
    auto plot = MakePlot();
    // With the top axis on 0..200, value 100 is mid-field on top but at the right end of the
    // bottom axis, so the two axes give different columns.
    plot->TopAxis()->SetMinMax(0, 200);
    Tgw_LineMarker m;
    m.SetPen(TPen{colors::clRed, psSolid, 1, pmCopy});
    m.SetPosition(100);
    m.SetPlot(plot.get());
    QImage img = Render(*plot);
    const TRect f = plot->FieldRect();
    const int mid = (f.Top + f.Bottom) / 2;
    QCOMPARE(img.pixel(plot->BottomAxis()->ValueToPixel(100), mid), Red);
    // dsxTop makes the marker take its column from the top axis instead of the bottom one.
    m.SetXAxis(dsxTop);
    img = Render(*plot);
    QCOMPARE(img.pixel(plot->TopAxis()->ValueToPixel(100), mid), Red);
    QVERIFY(img.pixel(plot->BottomAxis()->ValueToPixel(100), mid) != Red);
}

void TestMarkers::imageMarkerCorner_data()
{
    QTest::addColumn<int>("dx"); // the picture's corner relative to the field's top-left
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("visible"); // lime pixels expected inside the field
    // Fully inside the field all 32 lime frame pixels show.
    QTest::newRow("inside") << 20 << 30 << 32;
    QTest::newRow("half left of the field") << -4 << 30 << 9 + 4 * 2; // the right edge and 4 columns of the top and bottom edges
    // At dx -9 the nine picture columns span field-relative columns -9..-1, all left of the field.
    QTest::newRow("just left of the field") << -9 << 30 << 0;
    QTest::newRow("far outside") << -200 << 30 << 0;
}

void TestMarkers::imageMarkerCorner()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, visible);
    auto plot = MakePlot();
    Render(*plot);
    const TRect f = plot->FieldRect();
    Tgw_ImageMarker im;
    im.SetPicture(Picture9());
    // The corner is set in data values converted from pixels, so the picture's top-left pixel
    // lands at f.Left + dx, f.Top + dy.
    im.SetX(plot->BottomAxis()->PixelToValue(f.Left + dx));
    im.SetY(plot->LeftAxis()->PixelToValue(f.Top + dy));
    im.SetPlot(plot.get());
    const QImage img = Render(*plot);
    QCOMPARE(CountColor(img, f, Lime), visible);
    QCOMPARE(CountColor(img, TRect{0, 0, 300, 200}, Lime), visible); // clipped to the field
    if (dx >= 0) {
        QCOMPARE(img.pixel(f.Left + dx, f.Top + dy), Lime);         // top-left pixel at the point
        QCOMPARE(img.pixel(f.Left + dx + 8, f.Top + dy + 8), Lime); // 9 wide, 9 high
        QCOMPARE(img.pixel(f.Left + dx + 9, f.Top + dy + 9), Field);
        QCOMPARE(img.pixel(f.Left + dx - 1, f.Top + dy), Field);
    }
}

void TestMarkers::stretchedImageNormalised()
{
    auto plot = MakePlot();
    Render(*plot);
    Tgw_ImageMarker im;
    im.SetPicture(Picture9());
    im.SetStretch(true);
    // The second corner left of and below the first in data: above and left on screen after normalising.
    im.SetX(60);
    // X and Y give one corner (60, 40); StretchX and StretchY give the other (20, 80).
    im.SetY(40);
    im.SetStretchX(20);
    im.SetStretchY(80);
    im.SetPlot(plot.get());
    const TRect r = im.PixelRect();
    const Tgw_Axis *b = plot->BottomAxis();
    const Tgw_Axis *l = plot->LeftAxis();
    // PixelRect orders the corners: left from 20 and right from 60 on the bottom axis, top from 80
    // and bottom from 40 on the left axis, where larger values sit higher.
    QCOMPARE(r, (TRect{b->ValueToPixel(20), l->ValueToPixel(80), b->ValueToPixel(60), l->ValueToPixel(40)}));
    QImage img = Render(*plot);
    // The picture is scaled to fill r: its lime frame reaches r's first and last pixels, (Right,
    // Bottom) lies outside, and the centre shows the black inside.
    QCOMPARE(img.pixel(r.Left, r.Top), Lime);
    QCOMPARE(img.pixel(r.Right - 1, r.Bottom - 1), Lime);
    QCOMPARE(img.pixel(r.Right, r.Bottom), Field);
    QCOMPARE(img.pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), Field);

    im.SetStretchX(60); // no width: nothing drawn
    img = Render(*plot);
    // A rectangle of zero width draws no pixel at all.
    QCOMPARE(CountColor(img, TRect{0, 0, 300, 200}, Lime), 0);
}

void TestMarkers::destructionBothWays()
{
    auto plot = MakePlot();
    auto m = std::make_unique<Tgw_LineMarker>();
    Tgw_ImageMarker im;
    m->SetPlot(plot.get());
    im.SetPlot(plot.get());
    // Destroying a marker takes it out of the plot's list.
    m.reset();
    QCOMPARE(plot->MarkersBefore(), QList<Tgw_PlotMarker *>{&im});
    plot.reset();
    // Destroying the plot detaches the remaining marker, clearing both its plot and its axis
    // pointer.
    QVERIFY(im.Plot() == nullptr);
    QVERIFY(im.HorzAxis() == nullptr);
    im.SetX(5); // no plot to tell
    // Draw with no plot returns without drawing.
    im.Draw();
}

QTEST_MAIN(TestMarkers)
#include "tst_markers.moc"
