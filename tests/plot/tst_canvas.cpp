#include "TCanvas.h"

#include <QImage>
#include <QtTest>

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;

QImage Blank(int w = 40, int h = 40)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(White);
    return img;
}

// A background with varied pixels, so that xor-style modes show every mistake.
QImage Noise(int w = 40, int h = 40)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y * 13) & 0xFF));
    return img;
}

// The bounding box of pixels that differ from the colour bg.
QRect Painted(const QImage &img, QRgb bg)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != bg)
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

} // namespace

class TestCanvas : public QObject {
    Q_OBJECT
private slots:
    void lineLeavesOutEndPixel_data();
    void lineLeavesOutEndPixel();
    void polylineDrawsEachVertexOnce();
    void rectangleOutlineAndFill();
    void fillRectCoversExactly();
    void xorModesRestoreWhenDrawnTwice_data();
    void xorModesRestoreWhenDrawnTwice();
    void dottedPenGapsTakeSolidBrush();
    void clipStateSurvivesFlush();
    void frame3DCorners();
    void textCellGeometry();
    void rotatedTextRunsUpward();
    void imagesDrawAtAndInto();
    void buttonFaceStaysInsideItsRect();
    void unboundCanvasIgnoresDrawing();
};

void TestCanvas::lineLeavesOutEndPixel_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("covered");
    QTest::newRow("right") << QPoint(5, 10) << QPoint(15, 10) << QRect(QPoint(5, 10), QPoint(14, 10));
    QTest::newRow("left") << QPoint(15, 10) << QPoint(5, 10) << QRect(QPoint(6, 10), QPoint(15, 10));
    QTest::newRow("down") << QPoint(7, 3) << QPoint(7, 20) << QRect(QPoint(7, 3), QPoint(7, 19));
    // A vertical axis line is drawn from its bottom end upward.
    QTest::newRow("up") << QPoint(7, 20) << QPoint(7, 3) << QRect(QPoint(7, 4), QPoint(7, 20));
    QTest::newRow("diagonal") << QPoint(2, 2) << QPoint(12, 12) << QRect(QPoint(2, 2), QPoint(11, 11));
    QTest::newRow("diagonal back") << QPoint(12, 12) << QPoint(2, 2) << QRect(QPoint(3, 3), QPoint(12, 12));
    QTest::newRow("down-left") << QPoint(10, 1) << QPoint(2, 9) << QRect(QPoint(3, 1), QPoint(10, 8));
}

void TestCanvas::lineLeavesOutEndPixel()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, covered);
    QImage img = Blank();
    {
        TCanvas c(&img);
        c.MoveTo(from.x(), from.y());
        c.LineTo(to.x(), to.y());
        QCOMPARE(c.PenPos(), to);
    }
    QCOMPARE(Painted(img, White), covered);
    QCOMPARE(img.pixel(from), Black);
    QCOMPARE(img.pixel(to), White);
}

void TestCanvas::polylineDrawsEachVertexOnce()
{
    // Right, down, left, up: every vertex but the last is drawn, once.
    const QImage before = Noise();
    QImage img = before;
    TCanvas c(&img);
    c.Pen().Mode = pmNot;
    c.Polyline({{2, 2}, {10, 2}, {10, 10}, {2, 10}, {2, 3}});
    c.Flush();
    for (const QPoint p : {QPoint(2, 2), QPoint(10, 2), QPoint(10, 10), QPoint(2, 10), QPoint(2, 4)})
        QCOMPARE(img.pixel(p), ~before.pixel(p) | 0xFF000000);
    QCOMPARE(img.pixel(2, 3), before.pixel(2, 3));
    QCOMPARE(img.pixel(6, 6), before.pixel(6, 6));
}

void TestCanvas::rectangleOutlineAndFill()
{
    QImage img = Blank();
    TCanvas c(&img);
    c.Brush().Color = colors::clRed;
    c.Rectangle(2, 3, 10, 8);
    c.Flush();
    QCOMPARE(Painted(img, White), QRect(QPoint(2, 3), QPoint(9, 7)));
    for (const QPoint p : {QPoint(2, 3), QPoint(9, 3), QPoint(9, 7), QPoint(2, 7), QPoint(5, 7), QPoint(9, 5)})
        QCOMPARE(img.pixel(p), Black);
    QCOMPARE(img.pixel(3, 4), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(8, 6), qRgb(255, 0, 0));

    c.Brush().Style = bsClear;
    c.Pen().Color = colors::clBlue;
    c.Rectangle(20, 20, 30, 30);
    c.Flush();
    QCOMPARE(img.pixel(20, 20), qRgb(0, 0, 255));
    QCOMPARE(img.pixel(25, 25), White);
    QCOMPARE(img.pixel(30, 30), White);
}

void TestCanvas::fillRectCoversExactly()
{
    QImage img = Blank();
    TCanvas c(&img);
    c.Brush().Color = colors::clBlack;
    c.Pen().Mode = pmNot; // FillRect ignores the mix mode
    c.FillRect({4, 5, 9, 7});
    c.Brush().Style = bsClear;
    c.FillRect({20, 20, 30, 30});
    c.Flush();
    QCOMPARE(Painted(img, White), QRect(4, 5, 5, 2));
}

void TestCanvas::xorModesRestoreWhenDrawnTwice_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("style");
    QTest::newRow("not, solid") << int(pmNot) << int(psSolid);
    QTest::newRow("notxor, solid") << int(pmNotXor) << int(psSolid);
    QTest::newRow("notxor, dot") << int(pmNotXor) << int(psDot);
}

void TestCanvas::xorModesRestoreWhenDrawnTwice()
{
    QFETCH(int, mode);
    QFETCH(int, style);
    const QImage before = Noise();
    QImage img = before;
    TCanvas c(&img);
    c.Pen().Mode = TPenMode(mode);
    c.Pen().Style = TPenStyle(style);
    c.Brush().Style = bsClear;
    const auto figure = [&] {
        c.Line(3, 30, 3, 5);
        c.Rectangle(5, 5, 25, 20);
        c.Polyline({{10, 22}, {35, 22}, {35, 35}, {10, 35}, {10, 22}});
    };
    figure();
    c.Flush();
    QVERIFY(img != before);
    if (mode == pmNot)
        QCOMPARE(img.pixel(3, 10), ~before.pixel(3, 10) | 0xFF000000);
    figure();
    c.Flush();
    QCOMPARE(img, before);
}

void TestCanvas::dottedPenGapsTakeSolidBrush()
{
    QImage img = Blank();
    TCanvas c(&img);
    c.Pen().Style = psDot;
    c.Brush().Color = colors::clRed;
    c.Line(0, 1, 12, 1);
    c.Brush().Style = bsClear;
    c.Line(0, 3, 12, 3);
    c.Flush();
    const QRgb red = qRgb(255, 0, 0);
    const QRgb row1[12] = {Black, Black, Black, red, red, red, Black, Black, Black, red, red, red};
    for (int x = 0; x < 12; ++x) {
        QCOMPARE(img.pixel(x, 1), row1[x]);
        QCOMPARE(img.pixel(x, 3), row1[x] == red ? White : Black);
    }
}

void TestCanvas::clipStateSurvivesFlush()
{
    QImage img = Blank();
    TCanvas c(&img);
    QCOMPARE(c.ClipRect(), (TRect{0, 0, 40, 40}));
    c.IntersectClipRect({10, 10, 20, 20});
    c.IntersectClipRect({15, 0, 40, 40});
    QCOMPARE(c.ClipRect(), (TRect{15, 10, 20, 20}));
    c.Flush();
    c.Brush().Color = colors::clBlack;
    c.FillRect({0, 0, 40, 40});
    c.Flush();
    QCOMPARE(Painted(img, White), QRect(15, 10, 5, 10));

    c.ClearClip();
    QVERIFY(!c.HasClip());
    c.FillRect({0, 0, 1, 1});
    c.Flush();
    QCOMPARE(img.pixel(0, 0), Black);
}

void TestCanvas::frame3DCorners()
{
    QImage img = Blank();
    TCanvas c(&img);
    TRect r{0, 0, 10, 8};
    c.Frame3D(r, colors::clRed, colors::clBlue, 1);
    c.Flush();
    QCOMPARE(r, (TRect{1, 1, 9, 7}));
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    QCOMPARE(img.pixel(0, 0), red);
    QCOMPARE(img.pixel(8, 0), red);
    QCOMPARE(img.pixel(9, 0), blue); // top-right corner
    QCOMPARE(img.pixel(0, 6), red);
    QCOMPARE(img.pixel(0, 7), blue); // bottom-left corner
    QCOMPARE(img.pixel(9, 7), blue);
    QCOMPARE(img.pixel(1, 1), White);
    QCOMPARE(Painted(img, White), QRect(0, 0, 10, 8));
}

void TestCanvas::textCellGeometry()
{
    QImage img = Blank(120, 60);
    TCanvas c(&img);
    c.Font().SetHeight(13);
    QCOMPARE(c.FontPixelHeight(), 13);
    const QString text = QStringLiteral("12.5");
    const int w = c.TextWidth(text), h = c.TextHeight(text);
    QVERIFY(w > 0 && h >= 13);
    c.Brush().Style = bsClear;
    c.TextOut(30, 20, text);
    c.Flush();
    const QRect ink = Painted(img, White);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(QRect(30, 20, w, h).contains(ink), qPrintable(QString("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));

    // A solid brush fills the whole text cell behind the glyphs.
    img.fill(White);
    c.Brush().Style = bsSolid;
    c.Brush().Color = colors::clRed;
    c.TextOut(30, 20, QStringLiteral(" "));
    c.Flush();
    QCOMPARE(Painted(img, White), QRect(30, 20, c.TextWidth(QStringLiteral(" ")), h));
}

void TestCanvas::rotatedTextRunsUpward()
{
    QImage img = Blank(60, 120);
    TCanvas c(&img);
    c.Font().SetHeight(13);
    c.Font().Orientation = 900;
    c.Brush().Color = colors::clRed;
    const QString text = QStringLiteral("Volt");
    const int w = c.TextWidth(text), h = c.TextHeight(text);
    c.TextOut(20, 100, text);
    c.Flush();
    // The cell lies to the right of the origin and above it.
    QCOMPARE(Painted(img, White), QRect(20, 100 - w, h, w));
}

void TestCanvas::imagesDrawAtAndInto()
{
    QImage pic(3, 3, QImage::Format_RGB32);
    pic.fill(Qt::red);
    QImage img = Blank();
    TCanvas c(&img);
    c.IntersectClipRect({6, 6, 40, 40});
    c.Draw(5, 5, pic);
    c.ClearClip();
    QImage small(2, 2, QImage::Format_RGB32);
    small.fill(Qt::blue);
    c.StretchDraw({20, 20, 24, 26}, small);
    c.Flush();
    QCOMPARE(Painted(img, White), QRect(QPoint(6, 6), QPoint(23, 25)));
    QCOMPARE(img.pixel(7, 7), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(8, 8), White);
    QCOMPARE(img.pixel(23, 25), qRgb(0, 0, 255));
    QCOMPARE(img.pixel(24, 25), White);
}

void TestCanvas::buttonFaceStaysInsideItsRect()
{
    for (bool sunken : {false, true}) {
        QImage img = Blank();
        TCanvas c(&img);
        QCOMPARE(c.DrawButtonFace({5, 6, 30, 20}, sunken), (TRect{7, 8, 28, 18}));
        c.Flush();
        QVERIFY(QRect(5, 6, 25, 14).contains(Painted(img, White)));
        QCOMPARE(img.pixel(15, 12), ToQColor(colors::clBtnFace).rgb());
    }
}

void TestCanvas::unboundCanvasIgnoresDrawing()
{
    TCanvas c;
    QVERIFY(!c.IsBound());
    QVERIFY(c.Painter() == nullptr);
    c.Line(0, 0, 10, 10);
    c.Rectangle(0, 0, 5, 5);
    c.TextOut(0, 0, QStringLiteral("x"));
    QCOMPARE(c.ClipRect(), TRect{});
    QVERIFY(c.TextWidth(QStringLiteral("00")) > 0);
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
