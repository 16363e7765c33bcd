/*
 * Qt Test cases for how Tgw_XYPlot lays out and paints. They cover the field rectangle and axis
 * lines derived from the margins, identical pictures for one state, the frame and field layers,
 * grid lines, border rings, captions, an empty field colour and the inverting cursor line. Each
 * plot is made at a given size, optionally loaded with a stored property list through ReadProps,
 * and given a fixed background colour. It is then either rendered into a QImage with DrawTo or
 * painted as a widget with grab(), and single pixels are compared with the background, field, grid
 * and border colours.
 */
#include "Tgw_LineAttr.h"
#include "Tgw_MemBitmap.h"
#include "Tgw_XYPlot.h"

#include <QImage>
#include <QtTest>

#include <memory>

namespace {

// Back and BackRgb are one colour in TColor and QRgb form, so rendered pixels compare directly
// against the background.
constexpr TColor Back = RGBColor(10, 20, 30); // plot background in these tests
const QRgb BackRgb = qRgb(10, 20, 30);

// The viewer's stored design of its plot.
TPropList ViewerDesign()
{
    // Builds one axis's properties under a name prefix; when the grid is shown, a dotted grid
    // style is inserted at index 3, just before GridAttr.Color.
    const auto axis = [](const QString &name, int margin, int flags, double max, bool grid, const QString &format) {
        TPropList l{{name + "Margin", margin},
                    {name + "LineAttr.Color", 0},
                    {name + "LineAttr.Visible", true},
                    {name + "GridAttr.Color", 0x808080},
                    {name + "GridAttr.Visible", grid},
                    {name + "LabelFormat", format},
                    {name + "SFlags", flags},
                    {name + "fMax", max}};
        if (grid)
            l.insert(3, {name + "GridAttr.Style", int(psDot)});
        return l;
    };
    TPropList p{{"BorderStyle", 0}, {"FieldColor", 0}, {"XCursorVal", 1.0}};
    // Left and bottom axes carry grids and wider margins (25 and 20); right and top have no grid
    // and 4-pixel margins.
    p << TPropValue{"LeftAxis.TicksCount", 6} << axis("LeftAxis.", 25, 1, 10.225, true, "###0.0###")
      << TPropValue{"BottomAxis.Caption", "Time (sec)"} << axis("BottomAxis.", 20, 0, 9.225, true, "###0.0###")
      << axis("RightAxis.", 4, 57, 10.0, false, "###0.##") << axis("TopAxis.", 4, 56, 10.0, false, "###0.##");
    return p;
}

std::unique_ptr<Tgw_XYPlot> MakePlot(int w, int h, bool viewer)
{
    auto plot = std::make_unique<Tgw_XYPlot>();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    plot->setFont(f);
    plot->resize(w, h);
    if (viewer)
        plot->ReadProps(ViewerDesign());
    // The background is set after ReadProps, so Back holds whatever the property list contains.
    plot->SetColor(Back);
    return plot;
}

QImage Render(Tgw_XYPlot &plot, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // Magenta marks any pixel that DrawTo leaves untouched.
    img.fill(Qt::magenta);
    TCanvas c(&img);
    plot.DrawTo(&c, w, h);
    c.Flush();
    return img;
}

QRgb Rgb(TColor c)
{
    // Expected colours go through ToQColor, so named colours such as the button colours compare as
    // the plot paints them.
    return ToQColor(c).rgb();
}

int CountInColumn(const QImage &img, int x, int y1, int y2, QRgb color)
{
    int n = 0;
    // Counts rows y1 up to but not including y2.
    for (int y = y1; y < y2; ++y)
        n += img.pixel(x, y) == color;
    return n;
}

int CountInRow(const QImage &img, int y, int x1, int x2, QRgb color)
{
    int n = 0;
    // Counts columns x1 up to but not including x2.
    for (int x = x1; x < x2; ++x)
        n += img.pixel(x, y) == color;
    return n;
}

} // namespace

class TestPlotPaint : public QObject {
    Q_OBJECT
private slots:
    void layoutExample();
    void fieldKeepsThreePixels();
    void sameStateSamePicture_data();
    void sameStateSamePicture();
    void frameAndFieldLayers();
    void gridSkipsOutermostRowsAndColumns();
    void borderRings_data();
    void borderRings();
    void focusRectIsDottedBlackOnWhite();
    void captions_data();
    void captions();
    void fieldColorNoneKeepsBitmapContent();
    void cursorLineDrawnTwiceRestores();
    void cursorOverlayOnWindowOnly();
};

void TestPlotPaint::layoutExample()
{
    auto plot = MakePlot(479, 216, true);
    plot->grab(); // one paint: the drawing size becomes the control's
    plot->ComputeLayout(6, 12);
    // The field spans columns 55..466 and rows 6..177 (Right and Bottom exclusive), giving a 412 x
    // 172 field.
    QCOMPARE(plot->FieldRect(), (TRect{55, 6, 467, 178}));
    const auto line = [](const Tgw_Axis *a) { return QList<int>{a->LineX(), a->LineY(), a->LineLen()}; };
    // Vertical axis lines start at row 177 (f.Bottom - 1) and are 171 = 172 - 1 long; the left
    // line is at x 54 just outside, the right at x 467 = f.Right.
    QCOMPARE(line(plot->LeftAxis()), (QList<int>{54, 177, 171}));
    QCOMPARE(line(plot->RightAxis()), (QList<int>{467, 177, 171}));
    // Horizontal lines start at f.Left = 55 and are 411 = 412 - 1 long; the bottom line is at y
    // 178 = f.Bottom, the top at y 5 just above.
    QCOMPARE(line(plot->BottomAxis()), (QList<int>{55, 178, 411}));
    QCOMPARE(line(plot->TopAxis()), (QList<int>{55, 5, 411}));
    QVERIFY(plot->LayoutValid());
}

void TestPlotPaint::fieldKeepsThreePixels()
{
    auto plot = MakePlot(30, 25, true); // margins alone exceed the size
    plot->grab();
    plot->ComputeLayout(6, 12);
    const TRect f = plot->FieldRect();
    // The field never shrinks below 3 x 3, and the axis lines follow the size - 1 rule: 2 pixels.
    QCOMPARE(f.Width(), 3);
    QCOMPARE(f.Height(), 3);
    QCOMPARE(plot->LeftAxis()->LineLen(), 2);
    QCOMPARE(plot->BottomAxis()->LineLen(), 2);
}

void TestPlotPaint::sameStateSamePicture_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<double>("bottomMax"); // 0: as designed
    QTest::addColumn<double>("leftMax");
    QTest::addColumn<bool>("inversed");
    QTest::newRow("viewer design") << 479 << 216 << true << 0.0 << 0.0 << false;
    // The last ticks lie well inside the ends: how far their labels stick out depends on the pixel scale.
    QTest::newRow("bottom to 13") << 220 << 150 << false << 13.0 << 0.0 << false;
    QTest::newRow("both to 13") << 220 << 150 << false << 13.0 << 13.0 << false;
    // Inversed flips both the bottom and the left axis.
    QTest::newRow("inversed") << 300 << 200 << false << 13.0 << 13.0 << true;
    QTest::newRow("viewer, to 1234.5") << 400 << 180 << true << 1234.5 << 0.0 << false;
    // A 60 x 40 plot, where labels and margins crowd the field.
    QTest::newRow("small") << 60 << 40 << false << 13.0 << 13.0 << false;
}

// The layout of one state does not depend on the layouts before it: the first
// paint, the next one, and one after a paint at another size give one picture.
void TestPlotPaint::sameStateSamePicture()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, viewer);
    QFETCH(double, bottomMax);
    QFETCH(double, leftMax);
    QFETCH(bool, inversed);
    const auto make = [&] {
        auto plot = MakePlot(w, h, viewer);
        if (bottomMax > 0)
            plot->BottomAxis()->SetMax(bottomMax);
        if (leftMax > 0)
            plot->LeftAxis()->SetMax(leftMax);
        plot->BottomAxis()->SetInversed(inversed);
        plot->LeftAxis()->SetInversed(inversed);
        return plot;
    };
    auto plot = make();
    const QImage first = Render(*plot, w, h);
    const TRect field = plot->FieldRect();
    // A second render of the same plot must reproduce the field and every pixel.
    const QImage second = Render(*plot, w, h);
    QCOMPARE(plot->FieldRect(), field);
    QVERIFY(second == first);

    auto other = make();
    // A fresh plot first drawn at twice the width and 100 rows taller, then at w x h, must match
    // the first picture, so no layout state carries over from the other size.
    Render(*other, w * 2, h + 100);
    const QImage after = Render(*other, w, h);
    QCOMPARE(other->FieldRect(), field);
    QVERIFY(after == first);
}

void TestPlotPaint::frameAndFieldLayers()
{
    auto plot = MakePlot(479, 216, true);
    const QImage img = Render(*plot, 479, 216);
    const TRect f = plot->FieldRect();
    QVERIFY(f.Left > 25 && f.Right < 479 && f.Bottom < 216 - 20);
    const int midX = (f.Left + f.Right) / 2, midY = (f.Top + f.Bottom) / 2;
    // Background, the four axis lines just outside the field, the black field.
    QCOMPARE(img.pixel(3, 3), BackRgb);
    QCOMPARE(img.pixel(478 - 3, 215 - 3), BackRgb);
    QCOMPARE(img.pixel(f.Left - 1, midY), qRgb(0, 0, 0));
    QCOMPARE(img.pixel(f.Right, midY), qRgb(0, 0, 0));
    QCOMPARE(img.pixel(midX, f.Bottom), qRgb(0, 0, 0));
    QCOMPARE(img.pixel(midX, f.Top - 1), qRgb(0, 0, 0));
    QCOMPARE(img.pixel(f.Left - 2, midY), BackRgb); // right axis: no marks, no labels
    QCOMPARE(img.pixel(f.Right + 1, midY), BackRgb);
    // Black field pixels just inside the top edge show the field layer is filled there.
    QCOMPARE(CountInRow(img, f.Top + 1, f.Left, f.Right, qRgb(0, 0, 0)) > 0, true);
    // Nothing of the field layer leaks out, nothing of the frame in.
    for (int x = f.Left; x < f.Right; ++x)
        QCOMPARE(img.pixel(x, f.Top - 1), qRgb(0, 0, 0));
    // The field's top-left pixel is black like the rest of the field.
    QCOMPARE(img.pixel(f.Left, f.Top), qRgb(0, 0, 0));
    // Dotted grey grid at the inner ticks.
    const int tick = plot->BottomAxis()->TickPixels()[1];
    // More than a third of the column is grey: the dotted style leaves gaps, so a full column is
    // not expected.
    QVERIFY(CountInColumn(img, tick, f.Top, f.Bottom, qRgb(128, 128, 128)) > (f.Height() / 3));
    // Tick marks below the bottom axis, 4 pixels long.
    QCOMPARE(CountInColumn(img, tick, f.Bottom + 1, f.Bottom + 5, qRgb(0, 0, 0)), 4);
    // The tick mark ends after 4 pixels: row f.Bottom + 5 is background again.
    QCOMPARE(img.pixel(tick, f.Bottom + 5), BackRgb);
}

void TestPlotPaint::gridSkipsOutermostRowsAndColumns()
{
    // On the default ranges tick 0 and tick 10 lie on the outermost pixels.
    auto plot = MakePlot(200, 150, false);
    // A solid grid style makes every pixel of an inner grid line grey, so lines can be counted
    // exactly.
    for (Tgw_Axis *a : {plot->LeftAxis(), plot->BottomAxis()})
        a->GridAttr()->SetStyle(psSolid);
    const QImage img = Render(*plot, 200, 150);
    const TRect f = plot->FieldRect();
    const QRgb grey = qRgb(128, 128, 128), white = qRgb(255, 255, 255);
    const auto &xs = plot->BottomAxis()->TickPixels();
    // Five ticks; on the bottom axis tick 0 is column f.Left and tick 4 is f.Right - 1, on the
    // left axis tick 0 is row f.Bottom - 1 and tick 4 is f.Top.
    QCOMPARE(plot->BottomAxis()->TicksShown(), 5);
    QCOMPARE(int(xs[0]), f.Left);
    QCOMPARE(int(xs[4]), f.Right - 1);
    const auto &ys = plot->LeftAxis()->TickPixels();
    QCOMPARE(int(ys[0]), f.Bottom - 1);
    QCOMPARE(int(ys[4]), f.Top);

    // Only the three inner columns and rows carry grid lines.
    QCOMPARE(CountInColumn(img, f.Left, f.Top, f.Bottom, grey), 3);
    // An edge column or row is grey only where the three inner lines cross it: 3 pixels.
    QCOMPARE(CountInColumn(img, f.Right - 1, f.Top, f.Bottom, grey), 3);
    QCOMPARE(CountInRow(img, f.Top, f.Left, f.Right, grey), 3);
    QCOMPARE(CountInRow(img, f.Bottom - 1, f.Left, f.Right, grey), 3);
    for (int i = 1; i < 4; ++i) {
        // Each inner grid line covers the field's full height or width.
        QCOMPARE(CountInColumn(img, xs[i], f.Top, f.Bottom, grey), f.Height());
        QCOMPARE(CountInRow(img, ys[i], f.Left, f.Right, grey), f.Width());
    }
    // Just off a grid crossing the field pixel is white, the field colour these plots show by
    // default.
    QCOMPARE(img.pixel(xs[1] + 1, ys[1] + 1), white);
}

void TestPlotPaint::borderRings_data()
{
    QTest::addColumn<int>("style");
    // Colours at: top edge, left edge, bottom edge, right edge of the outer ring,
    // then of the second ring, then the corners top-right and bottom-left of the outer ring.
    QTest::addColumn<QList<TColor>>("expected");
    // clBtnHighlight and clBtnShadow are the button light and dark colours.
    const TColor hi = colors::clBtnHighlight, sh = colors::clBtnShadow, k = colors::clBlack;
    QTest::newRow("bs_None") << int(bs_None) << QList<TColor>{Back, Back, Back, Back, Back, Back, Back, Back, Back, Back};
    // Raised: outer ring highlighted at top and left, shadowed at bottom and right, and both
    // off-diagonal corners shadowed; Lowered swaps the two colours.
    QTest::newRow("bs_Raised") << int(bs_Raised) << QList<TColor>{hi, hi, sh, sh, Back, Back, Back, Back, sh, sh};
    QTest::newRow("bs_Lowered") << int(bs_Lowered) << QList<TColor>{sh, sh, hi, hi, Back, Back, Back, Back, hi, hi};
    // Gutter uses both rings, the outer one shadow then highlight and the inner one reversed, and
    // leaves the outer top-right and bottom-left corners as background.
    QTest::newRow("bs_Gutter") << int(bs_Gutter) << QList<TColor>{sh, sh, hi, hi, hi, hi, sh, sh, Back, Back};
    QTest::newRow("bs_BlackRect") << int(bs_BlackRect) << QList<TColor>{k, k, k, k, Back, Back, Back, Back, k, k};
    // BoldRect paints both rings black, where BlackRect paints only the outer one.
    QTest::newRow("bs_BoldRect") << int(bs_BoldRect) << QList<TColor>{k, k, k, k, k, k, k, k, k, k};
}

void TestPlotPaint::borderRings()
{
    QFETCH(int, style);
    QFETCH(QList<TColor>, expected);
    auto plot = MakePlot(120, 90, false);
    plot->SetBorderStyle(Tgw_BorderStyle(style));
    const QImage img = Render(*plot, 120, 90);
    const int W = 120, H = 90, mx = W / 2, my = H / 2;
    // Points in the order of the expected list: the middle of each edge at distance 0, then at
    // distance 1 from the border, then the two corners.
    const QList<QPoint> at{{mx, 0}, {0, my}, {mx, H - 1}, {W - 1, my}, {mx, 1}, {1, my}, {mx, H - 2}, {W - 2, my},
                           {W - 1, 0}, {0, H - 1}};
    for (int i = 0; i < at.size(); ++i)
        QVERIFY2(img.pixel(at[i]) == Rgb(expected[i]), qPrintable(QString("point %1").arg(i)));
    QCOMPARE(img.pixel(2, 2), BackRgb); // the third ring is background
}

void TestPlotPaint::focusRectIsDottedBlackOnWhite()
{
    auto plot = MakePlot(120, 90, false);
    plot->SetBorderStyle(bs_FocusRect);
    const QImage img = Render(*plot, 120, 90);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    // Both rings, corners aside: every pixel black or white, both along every edge.
    for (int ring = 0; ring < 2; ++ring) {
        // x2 and y2 are the last column and row, 119 and 89 for the 120 x 90 plot, moved inward by
        // the ring index.
        const int x1 = ring, y1 = ring, x2 = 119 - ring, y2 = 89 - ring;
        for (int x = x1 + 1; x < x2; ++x)
            for (int y : {y1, y2})
                QVERIFY(img.pixel(x, y) == black || img.pixel(x, y) == white);
        for (int y = y1 + 1; y < y2; ++y)
            for (int x : {x1, x2})
                QVERIFY(img.pixel(x, y) == black || img.pixel(x, y) == white);
        // More than 10 pixels of each colour along the top and right edges shows an alternating
        // dotted pattern rather than a solid line.
        QVERIFY(CountInRow(img, y1, x1 + 1, x2, black) > 10 && CountInRow(img, y1, x1 + 1, x2, white) > 10);
        QVERIFY(CountInColumn(img, x2, y1 + 1, y2, black) > 10 && CountInColumn(img, x2, y1 + 1, y2, white) > 10);
    }
    // The third ring in is plain background.
    QCOMPARE(img.pixel(2, 2), BackRgb);
}

void TestPlotPaint::captions_data()
{
    QTest::addColumn<QStringList>("captions"); // left, right, bottom, top
    QTest::newRow("bottom") << QStringList{"", "", "Time (sec)", ""};
    QTest::newRow("top alone is plain") << QStringList{"", "", "", "Top"};
    QTest::newRow("top after bottom is bold") << QStringList{"", "", "Time (sec)", "Top"};
    QTest::newRow("left and right rotated") << QStringList{"Volt", "Amp", "", ""};
    // Whitespace-only captions must draw nothing, which the check at the end relies on.
    QTest::newRow("blank counts as none") << QStringList{"  ", "", " \t", ""};
}

void TestPlotPaint::captions()
{
    QFETCH(QStringList, captions);
    auto plot = MakePlot(300, 200, false);
    // 20-pixel margins give the hand-drawn texts fixed places: 20 - 1 - text height for top and
    // left, 300 - 20 for right.
    plot->RightAxis()->SetMargin(20);
    plot->TopAxis()->SetMargin(20);
    plot->LeftAxis()->SetMargin(20);
    plot->BottomAxis()->SetMargin(30); // clear of the border rings
    // The picture without captions is the base on which the expected texts are drawn.
    const QImage plain = Render(*plot, 300, 200);
    const TRect f = plot->FieldRect();
    Tgw_Axis *axes[] = {plot->LeftAxis(), plot->RightAxis(), plot->BottomAxis(), plot->TopAxis()};
    for (int i = 0; i < 4; ++i)
        axes[i]->SetCaption(captions[i]);
    const QImage shown = Render(*plot, 300, 200);
    QCOMPARE(plot->FieldRect(), f); // captions do not move the field

    // The same texts drawn by hand where the captions belong.
    QImage expected = plain;
    TCanvas c(&expected);
    c.Brush().Style = bsClear;
    // A clear brush draws text without a background box, in the plot's font and font colour.
    c.Font() = TFont{plot->font(), plot->FontColor(), 0};
    const auto hasText = [](const QString &s) { return !s.trimmed().isEmpty(); };
    if (hasText(captions[2])) {
        c.Font().SetBold(true);
        const int w = c.TextWidth(captions[2]);
        // The bottom caption is bold, centred on the field, with its top at 200 minus the bottom
        // margin.
        c.TextOut((f.Right + f.Left - w) / 2, 200 - plot->BottomAxis()->Margin(), captions[2]);
    }
    // The bold font set for the bottom caption stays in effect, so the top caption is bold only
    // after a bottom one, as the row names expect.
    if (hasText(captions[3])) {
        const int w = c.TextWidth(captions[3]);
        c.TextOut((f.Right + f.Left - w) / 2, 20 - 1 - c.TextHeight("8"), captions[3]);
    }
    // Left and right captions use the plot's vertical font, with the font colour set on it
    // separately.
    c.Font() = plot->VerticalFont();
    c.Font().Color = plot->FontColor();
    if (hasText(captions[0])) {
        const int w = c.TextWidth(captions[0]);
        // y = (f.Bottom + f.Top + w) / 2 lies half the text width below the field's centre, so a
        // rotated caption of width w starting there is centred on the field.
        c.TextOut(20 - 1 - c.TextHeight("8"), (f.Bottom + f.Top + w) / 2, captions[0]);
    }
    if (hasText(captions[1])) {
        const int w = c.TextWidth(captions[1]);
        // The right caption starts at x 280, inside the 20-pixel right margin.
        c.TextOut(300 - 20, (f.Bottom + f.Top + w) / 2, captions[1]);
    }
    c.Flush();
    QCOMPARE(shown, expected);
    // Blank captions leave the picture exactly as it was; any real text must change it.
    if (captions.join("").trimmed().isEmpty())
        QCOMPARE(shown, plain);
    else
        QVERIFY(shown != plain);
}

void TestPlotPaint::fieldColorNoneKeepsBitmapContent()
{
    auto plot = MakePlot(200, 150, false);
    plot->SetBufferedDisplay(true);
    plot->LeftAxis()->GridAttr()->SetVisible(false);
    // With both grids hidden, the field shows only what the fill leaves.
    plot->BottomAxis()->GridAttr()->SetVisible(false);
    plot->grab();
    const TRect f = plot->FieldRect();
    TCanvas &bc = plot->Bitmap()->Canvas();
    bc.Brush() = TBrush{colors::clRed, bsSolid};
    // A 2 x 2 red square, columns and rows 4..5 from the field corner, is drawn straight into the
    // plot's bitmap.
    bc.FillRect({f.Left + 4, f.Top + 4, f.Left + 6, f.Top + 6});
    plot->SetFieldColor(colors::clNone);
    QVERIFY(!plot->FieldValid());
    const QImage shown = plot->grab().toImage();
    // With clNone the field is not filled over, so the red square survives the repaint, while an
    // untouched pixel at offset 8 shows white.
    QCOMPARE(shown.pixel(f.Left + 5, f.Top + 5), qRgb(255, 0, 0));
    QCOMPARE(shown.pixel(f.Left + 8, f.Top + 8), qRgb(255, 255, 255));
}

void TestPlotPaint::cursorLineDrawnTwiceRestores()
{
    auto plot = MakePlot(200, 150, true);
    const QImage before = Render(*plot, 200, 150);
    const TRect f = plot->FieldRect();
    plot->SetXCursorOn(true); // XCursorVal 1.0 of the design
    const int x = plot->XCursorPixel();
    // The cursor column is the cursor value mapped through the bottom axis.
    QCOMPARE(x, plot->BottomAxis()->ValueToPixel(1.0));
    QImage img = before;
    TCanvas c(&img);
    plot->DrawXCursorLine(c);
    c.Flush();
    for (int y = f.Top + 1; y < f.Bottom - 1; ++y)
        QCOMPARE(img.pixel(x, y), ~before.pixel(x, y) | 0xFF000000);
    QCOMPARE(img.pixel(x, f.Top), before.pixel(x, f.Top));
    // The field's first and last rows are left untouched.
    QCOMPARE(img.pixel(x, f.Bottom - 1), before.pixel(x, f.Bottom - 1));
    plot->DrawXCursorLine(c);
    c.Flush();
    // Drawing a second time inverts again and restores the picture exactly.
    QCOMPARE(img, before);

    // On the field's edge columns (and outside) no line is drawn.
    for (double v : {0.0, plot->BottomAxis()->PixelToValue(f.Right), 50.0}) {
        // 0.0 maps to the left edge column, the value of f.Right to the column outside, and 50
        // lies beyond the design's bottom maximum of 9.225.
        plot->SetXCursorVal(v);
        plot->DrawXCursorLine(c);
        c.Flush();
        QCOMPARE(img, before);
    }
}

void TestPlotPaint::cursorOverlayOnWindowOnly()
{
    auto plot = MakePlot(200, 150, true);
    plot->SetBufferedDisplay(true);
    plot->SetXCursorOn(true);
    // Converted to RGB32 so pixels compare with the bitmap's own format.
    const QImage shown = plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage &bitmap = plot->Bitmap()->Image();
    const int x = plot->XCursorPixel();
    const int y = (plot->FieldRect().Top + plot->FieldRect().Bottom) / 2;
    // Only the painted window shows the inverted cursor column; the bitmap keeps the plain field,
    // and the next column is identical in both.
    QCOMPARE(shown.pixel(x, y), ~bitmap.pixel(x, y) | 0xFF000000);
    QCOMPARE(shown.pixel(x + 1, y), bitmap.pixel(x + 1, y));

    // Switching it off shows the plain bitmap again.
    plot->SetXCursorOn(false);
    // Once the cursor is off, the window shows exactly the bitmap.
    QCOMPARE(plot->grab().toImage().convertToFormat(QImage::Format_RGB32), bitmap);
}

QTEST_MAIN(TestPlotPaint)
#include "tst_plotpaint.moc"
