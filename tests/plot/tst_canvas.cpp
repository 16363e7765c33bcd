/*
 * Checks TCanvas pixel by pixel against hand-worked expectations and against Qt's own raster
 * output. Each test binds a canvas to a white or noisy QImage (or a QPixmap), draws, and reads
 * pixels only after Flush or after the canvas is destroyed. Some tests use two canvases on
 * identical backgrounds, one clipped or batched and one not, and require the results to match. The
 * helpers in the anonymous namespace build the backgrounds and measure which pixels changed.
 * TThinLine is also tested directly, comparing its per-pixel walk with its column-run walk.
 */
#include "TCanvas.h"
#include "ThinLine.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

#include <random>

namespace {

// Opaque ARGB values, as QImage::pixel returns them for Format_RGB32; the tests expect a default
// pen to paint Black.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;

// The default 40x40 size matches the 40-pixel loops and rectangles that several tests hard-code.
QImage Blank(int w = 40, int h = 40)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(White);
    return img;
}

// A background with varied pixels, so that xor-style modes show every mistake.
QImage Noise(int w = 40, int h = 40)
{
    // Each channel is masked to 0..255, so neighbouring pixels rarely repeat; for example, pixel
    // (1, 2) gets red 37+22=59, green 5+142=147 and blue 26.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y * 13) & 0xFF));
    return img;
}

// The bounding box of pixels that differ from the colour bg.
QRect Painted(const QImage &img, QRgb bg)
{
    // Starts as a null QRect, and united() with a null rect returns the other one, so the first
    // differing pixel seeds the box; an unchanged image yields a null rect.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != bg)
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

// The pixels that differ from bg.
QList<QPoint> Lit(const QImage &img, QRgb bg)
{
    // Row-major order; tests use the list's size as the count of changed pixels.
    QList<QPoint> lit;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != bg)
                lit << QPoint(x, y);
    return lit;
}

// Gives -1, 0 or 1; for example, Sign(-7) is 0 - 1 = -1.
int Sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

// QtTest runs each private slot as a test, and a slot named X_data supplies the rows that X
// fetches with QFETCH.
class TestCanvas : public QObject {
    Q_OBJECT
private slots:
    void lineLeavesOutEndPixel_data();
    void lineLeavesOutEndPixel();
    void lineLightsStartNotEnd_data();
    void lineLightsStartNotEnd();
    void forwardLinesKeepQtPixels();
    void patternStartsAtLineStart_data();
    void patternStartsAtLineStart();
    void linesHonourClipRegion();
    void columnRunsCoverLinePixels();
    void batchedLinesKeepDrawingOrder_data();
    void batchedLinesKeepDrawingOrder();
    void otherDevicesGetSamePixels();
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

// Each row's covered box keeps the start pixel and drops the end one, whichever way the line runs;
// "left" from 15 to 5 covers x 6..15.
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
    // From (10, 1) to (2, 9): x runs 10 down to 3 and y runs 1 to 8, so the box is (3, 1)-(10, 8).
    QTest::newRow("down-left") << QPoint(10, 1) << QPoint(2, 9) << QRect(QPoint(3, 1), QPoint(10, 8));
}

void TestCanvas::lineLeavesOutEndPixel()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, covered);
    QImage img = Blank();
    {
        // The canvas lives in its own scope so that it is destroyed, and its drawing written out,
        // before the pixels are read below.
        TCanvas c(&img);
        c.MoveTo(from.x(), from.y());
        c.LineTo(to.x(), to.y());
        // After LineTo, the pen position is the end point, even though that pixel is not lit.
        QCOMPARE(c.PenPos(), to);
    }
    QCOMPARE(Painted(img, White), covered);
    QCOMPARE(img.pixel(from), Black);
    QCOMPARE(img.pixel(to), White);
}

void TestCanvas::lineLightsStartNotEnd_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // Every slope in all eight directions, from the middle of the image.
    const QPoint centre(40, 40);
    // Slope pairs (dx, dy); the sign loop below mirrors each one into all four quadrants, giving
    // 20 rows.
    const struct {
        int dx, dy;
        const char *name;
    } slopes[] = {{12, 12, "1:1"}, {6, 12, "1:2"}, {12, 6, "2:1"}, {2, 18, "1:9"}, {18, 2, "9:1"}};
    const char *const sides[] = {"right-down", "left-down", "right-up", "left-up"};
    for (const auto &s : slopes)
        for (int k = 0; k < 4; ++k) {
            // Bit 0 of k negates dx (left) and bit 1 negates dy (up, since y grows downward),
            // matching the order of sides.
            const QPoint d(k & 1 ? -s.dx : s.dx, k & 2 ? -s.dy : s.dy);
            QTest::addRow("%s %s", s.name, sides[k]) << centre << centre + d;
        }
    // Four more rows for the pure horizontal and vertical directions.
    for (const QPoint d : {QPoint(15, 0), QPoint(-15, 0), QPoint(0, 15), QPoint(0, -15)})
        QTest::addRow("axis %d,%d", d.x(), d.y()) << centre << centre + d;
    // Backward lines whose start pixel used to be lost.
    QTest::newRow("50,14 -> 51,5") << QPoint(50, 14) << QPoint(51, 5);
    QTest::newRow("24,42 -> 15,43") << QPoint(24, 42) << QPoint(15, 43);
    QTest::newRow("one step back") << QPoint(10, 10) << QPoint(9, 9);
    QTest::newRow("long, shallow, back") << QPoint(75, 60) << QPoint(2, 53);
}

// A one-pixel line lights its start, not its end, one pixel per step along
// its major axis, and nothing outside the box of its ends.
void TestCanvas::lineLightsStartNotEnd()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    // On a white background pmNot inverts white to black, so both modes must give the same Black
    // pixels.
    for (TPenMode mode : {pmCopy, pmNot}) {
        QImage img = Blank(80, 80);
        TCanvas c(&img);
        c.Pen().Mode = mode;
        c.Line(from.x(), from.y(), to.x(), to.y());
        c.Flush();
        const QList<QPoint> lit = Lit(img, White);
        QCOMPARE(img.pixel(from), Black);
        QCOMPARE(img.pixel(to), White);
        const QRect box(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                        QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
        for (const QPoint p : lit)
            QVERIFY2(box.contains(p), qPrintable(QString("(%1, %2) outside").arg(p.x()).arg(p.y())));
        // Chebyshev length of the line; for "1:2 right-down" with d = (6, 12) exactly 12 pixels
        // must be lit: the start, each step but the last, and not the end.
        const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        QCOMPARE(lit.size(), steps);
    }
}

// Lines running right or down light the pixels Qt's raster engine gives them.
void TestCanvas::forwardLinesKeepQtPixels()
{
    // A fixed seed keeps the 600 random lines the same on every run.
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> pos(0, 299), len(-40, 40);
    QImage qt(300, 300, QImage::Format_RGB32), ours = qt;
    QPen pen(Qt::black, 1);
    pen.setCapStyle(Qt::FlatCap);
    for (int n = 0; n < 600; ++n) {
        QPoint a(pos(rng), pos(rng)), b(pos(rng), pos(rng));
        // Odd iterations make short lines near a, with the random offset divided by 1 to 5.
        if (n % 2)
            b = a + QPoint(len(rng), len(rng)) / (1 + n % 5);
        // Keeps both ends inside the 300x300 image, and the check below skips lines that end up
        // with zero length.
        b = QPoint(std::clamp(b.x(), 0, 299), std::clamp(b.y(), 0, 299));
        if (a == b)
            continue;
        const int dx = b.x() - a.x(), dy = b.y() - a.y();
        // Swaps the ends so that the line runs in the positive direction of its major axis; ties
        // (|dx| == |dy|) go by dx. Only such lines are compared with QPainter.
        if (std::abs(dx) >= std::abs(dy) ? dx < 0 : dy < 0)
            std::swap(a, b);
        qt.fill(White);
        ours.fill(White);
        {
            QPainter p(&qt);
            p.setPen(pen);
            p.drawLine(a, b);
        }
        // A fresh canvas for each line; Flush writes its pixels before the whole-image comparison.
        TCanvas c(&ours);
        c.Line(a.x(), a.y(), b.x(), b.y());
        c.Flush();
        QVERIFY2(ours == qt, qPrintable(QString("(%1, %2) -> (%3, %4)").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y())));
    }
}

void TestCanvas::patternStartsAtLineStart_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("style");
    // The dash pattern repeats every 24 pixels (18 on, 6 off), the dot pattern every 6 (3 on, 3
    // off), and the dash-dot row's pattern every 24 (9, 6, 3, 6).
    QTest::addColumn<QString>("pattern"); // one character per pixel from the start, repeated
    const QString dash = QString(18, '#') + QString(6, '.');
    const QString dot = QStringLiteral("###...");
    QTest::newRow("dash right") << QPoint(5, 2) << QPoint(35, 2) << int(psDash) << dash;
    QTest::newRow("dash left") << QPoint(34, 2) << QPoint(4, 2) << int(psDash) << dash;
    QTest::newRow("dash up") << QPoint(3, 38) << QPoint(3, 1) << int(psDash) << dash;
    QTest::newRow("dash diagonal back") << QPoint(37, 37) << QPoint(7, 7) << int(psDash) << dash;
    QTest::newRow("dot left") << QPoint(30, 20) << QPoint(12, 20) << int(psDot) << dot;
    QTest::newRow("dash-dot up-right") << QPoint(5, 39) << QPoint(35, 9) << int(psDashDot)
                                       << QString(9, '#') + QString(6, '.') + "###......";
}

void TestCanvas::patternStartsAtLineStart()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, style);
    QFETCH(QString, pattern);
    QImage img = Blank();
    TCanvas c(&img);
    c.Pen().Style = TPenStyle(style);
    // A clear brush leaves the gaps white; with a solid brush the gaps would take the brush colour
    // (see dottedPenGapsTakeSolidBrush).
    c.Brush().Style = bsClear;
    c.Line(from.x(), from.y(), to.x(), to.y());
    c.Flush();
    // Horizontal, vertical and diagonal lines: pixel i lies at from + i * step.
    const QPoint step(Sign(to.x() - from.x()), Sign(to.y() - from.y()));
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    QString got;
    // Reads one pixel past the last step, so the end pixel is checked too and must be off; for
    // "dash right" (30 steps) the expectation is 18 '#', 6 '.', 6 '#', then the final '.'.
    for (int i = 0; i <= steps; ++i)
        got += img.pixel(from + i * step) == Black ? '#' : '.';
    QString want;
    for (int i = 0; i < steps; ++i)
        want += pattern[i % pattern.size()];
    QCOMPARE(got, want + '.');
}

// With a clip region of several rectangles, a line shows exactly where the
// region lets the unclipped line through.
void TestCanvas::linesHonourClipRegion()
{
    // Three disjoint rectangles inside the 40x40 image; the figure's lines and polyline cross all
    // of them.
    const QRegion region = QRegion(5, 5, 12, 30) + QRegion(25, 12, 10, 8) + QRegion(0, 37, 40, 1);
    const auto figure = [](TCanvas &c) {
        c.Line(38, 2, 1, 39);
        c.Line(2, 20, 39, 14);
        c.Polyline({{36, 38}, {20, 3}, {4, 36}, {39, 37}});
    };
    // The dotted style also checks that the dash phase follows the whole line and does not restart
    // where the clip cuts it.
    for (TPenStyle style : {psSolid, psDot}) {
        QImage whole = Blank(), clipped = Blank();
        TCanvas a(&whole), b(&clipped);
        a.Pen().Style = b.Pen().Style = style;
        a.Brush().Style = b.Brush().Style = bsClear;
        b.SetClipRegion(region);
        figure(a);
        figure(b);
        a.Flush();
        b.Flush();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(clipped.pixel(x, y), region.contains(QPoint(x, y)) ? whole.pixel(x, y) : White);
    }
}

// The runs of a line down its columns light exactly its pixels, once each.
void TestCanvas::columnRunsCoverLinePixels()
{
    // Endpoints may lie outside the clip, and "far" reaches up to ±16383 in each axis.
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> pos(-20, 120), len(-300, 300), far(-16383, 16383), pick(0, 5);
    // Packs a pixel into one number; y stays within 0..99 inside the clip, so distinct pixels get
    // distinct keys.
    const auto key = [](int x, int y) { return qint64(x) * 100000 + y; };
    for (int n = 0; n < 4000; ++n) {
        QPoint a(pos(rng), pos(rng)), b;
        switch (pick(rng)) {
        case 0: b = a + QPoint(len(rng), len(rng)); break;
        // A step of -2..3 columns over a long span gives steep lines.
        case 1: b = a + QPoint(pick(rng) - 2, len(rng)); break; // steep
        case 2: b = a + QPoint(0, len(rng)); break;                // vertical
        case 3: b = QPoint(far(rng), far(rng)); break;             // toward the pixel limit
        default: b = a + QPoint(len(rng) / 10, len(rng) / 10); break;
        }
        // Five times in six the inner clip (10, 5)-(90, 95) is used, otherwise the full 100x100
        // box.
        const QRect clip = pick(rng) ? QRect(QPoint(10, 5), QPoint(90, 95)) : QRect(QPoint(0, 0), QPoint(99, 99));
        const TThinLine line(a, b);
        QList<qint64> want, got;
        line.ForEach(clip, [&](int x, int y, int) { want << key(x, y); });
        line.ForEachColumnRun(clip, [&](int x, int y0, int y1) {
            QVERIFY(y0 <= y1);
            for (int y = y0; y <= y1; ++y)
                got << key(x, y);
        });
        // Comparing the sorted lists makes any pixel missed, added or repeated by the runs show as
        // a mismatch.
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        QVERIFY2(got == want, qPrintable(QString("(%1, %2) -> (%3, %4)").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y())));
    }
}

void TestCanvas::batchedLinesKeepDrawingOrder_data()
{
    QTest::addColumn<int>("perBatch");
    QTest::newRow("few lines") << 20;
    QTest::newRow("lines covering the image many times") << 400;
}

// Opaque one-pixel lines handed over in batches come out as if each had been
// drawn at once, in order with everything else drawn in between.
void TestCanvas::batchedLinesKeepDrawingOrder()
{
    QFETCH(int, perBatch);
    // Seeding with perBatch makes each row reproducible and different from the other.
    std::mt19937 rng(perBatch);
    // Positions from -10 to 90 send many lines across the edges of the 80x80 image.
    std::uniform_int_distribution<int> pos(-10, 90), step(-3, 3), len(0, 120);
    const QRegion region = QRegion(5, 5, 50, 70) + QRegion(40, 30, 35, 40);
    const auto batch = [&] {
        std::vector<QLine> lines;
        for (int i = 0; i < perBatch; ++i) {
            const QPoint a(pos(rng), pos(rng));
            // Mostly column runs and short steps between columns, as curves give.
            lines.emplace_back(a, a + (i % 3 ? QPoint(0, len(rng) - 60) : QPoint(step(rng), len(rng) - 60)));
        }
        return lines;
    };
    const std::vector<QLine> first = batch(), third = batch(), fourth = batch();
    std::vector<QLine> second = batch();
    // Even-indexed lines of the second batch retrace the first batch backward in lime over red, so
    // a batch must light the same pixels whatever its direction.
    for (size_t i = 0; i < second.size(); i += 2)
        second[i] = QLine(first[i].p2(), first[i].p1()); // over the same pixels, backward
    QImage batched = Noise(80, 80), single = batched;
    {
        TCanvas b(&batched);
        TCanvas s(&single);
        const auto draw = [](TCanvas &c, const std::vector<QLine> &lines, bool together) {
            if (together) {
                c.Lines(lines.data(), int(lines.size()));
                return;
            }
            for (const QLine &l : lines)
                c.Line(l.x1(), l.y1(), l.x2(), l.y2());
        };
        // Both canvases get the same sequence of colour, clip, fill, dotted-line and batch calls;
        // only b hands each batch to Lines at once.
        for (TCanvas *c : {&b, &s}) {
            const bool together = c == &b;
            c->SetClipRegion(region);
            c->Pen().Color = colors::clRed;
            draw(*c, first, together);
            c->Pen().Color = colors::clLime;
            draw(*c, second, together);
            c->Brush().Color = colors::clBlue;
            // FillRect treats the rectangle's right and bottom as exclusive, so this covers x
            // 20..49, y 20..34.
            c->FillRect({20, 20, 50, 35});
            c->ClearClip();
            c->Pen().Color = colors::clYellow;
            draw(*c, third, together);
            c->Pen().Style = psDot;
            c->Line(0, 41, 79, 43);
            c->Pen().Style = psSolid;
            c->Pen().Color = colors::clWhite;
            draw(*c, fourth, together);
        }
        // Both canvases are destroyed without a flush.
    }
    // Only destruction can have written out whatever was still pending on either canvas.
    QCOMPARE(batched, single);
}

// A device that is not an image gets its thin lines through the painter: the
// pixels are the same as written straight into an image.
void TestCanvas::otherDevicesGetSamePixels()
{
    const QImage background = Noise();
    // The XOR-like modes read the background, so the pixmap path must combine with the existing
    // pixels exactly as the image path does.
    for (TPenMode mode : {pmCopy, pmNot, pmNotXor}) {
        QImage img = background;
        QPixmap pix = QPixmap::fromImage(background);
        // The canvas is destroyed at the end of each pass, so both devices are fully drawn before
        // the comparison.
        for (QPaintDevice *device : {static_cast<QPaintDevice *>(&img), static_cast<QPaintDevice *>(&pix)}) {
            TCanvas c(device);
            c.Pen().Mode = mode;
            c.Pen().Color = colors::clRed;
            c.Brush().Color = colors::clBlue;
            c.IntersectClipRect({2, 3, 37, 38});
            // These lines start or end outside the clip and the image.
            c.Line(50, 14, 31, 5);
            c.Line(24, 42, 15, 43);
            c.Line(39, 0, 0, 39);
            c.Pen().Style = psDashDotDot;
            c.Polyline({{35, 30}, {3, 25}, {9, 2}, {30, 36}});
            c.Brush().Style = bsClear;
            c.Pen().Style = psDot;
            c.Line(1, 20, 38, 21);
        }
        // The pixmap is converted back to RGB32 so that the comparison is exact.
        QCOMPARE(pix.toImage().convertToFormat(QImage::Format_RGB32), img);
    }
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
    // The polyline's last point (2, 3) is its end pixel and stays unchanged, while (2, 4) just
    // before it is inverted; the interior (6, 6) is never touched.
    QCOMPARE(img.pixel(2, 3), before.pixel(2, 3));
    QCOMPARE(img.pixel(6, 6), before.pixel(6, 6));
}

void TestCanvas::rectangleOutlineAndFill()
{
    QImage img = Blank();
    TCanvas c(&img);
    c.Brush().Color = colors::clRed;
    // The outline covers x 2..9 and y 3..7, since the right and bottom edges are exclusive; the
    // default brush fills the interior red.
    c.Rectangle(2, 3, 10, 8);
    c.Flush();
    QCOMPARE(Painted(img, White), QRect(QPoint(2, 3), QPoint(9, 7)));
    for (const QPoint p : {QPoint(2, 3), QPoint(9, 3), QPoint(9, 7), QPoint(2, 7), QPoint(5, 7), QPoint(9, 5)})
        QCOMPARE(img.pixel(p), Black);
    QCOMPARE(img.pixel(3, 4), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(8, 6), qRgb(255, 0, 0));

    c.Brush().Style = bsClear;
    c.Pen().Color = colors::clBlue;
    // With a clear brush only the outline is drawn: (25, 25) stays white and (30, 30) lies past
    // the exclusive corner.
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
    // A clear brush makes FillRect draw nothing.
    c.FillRect({20, 20, 30, 30});
    c.Flush();
    // {4, 5, 9, 7} covers a width of 9-4=5 and a height of 7-5=2.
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
    // Drawing the same figure twice under these modes must restore the background exactly, so no
    // pixel may be drawn twice within one figure, even where shapes meet.
    const QImage before = Noise();
    QImage img = before;
    TCanvas c(&img);
    c.Pen().Mode = TPenMode(mode);
    c.Pen().Style = TPenStyle(style);
    c.Brush().Style = bsClear;
    const auto figure = [&] {
        c.Line(3, 30, 3, 5);
        c.Line(38, 37, 12, 26); // backward and slanted
        c.Rectangle(5, 5, 25, 20);
        // The closed polylines return to their first vertex; because end pixels are left out, that
        // vertex is drawn only once.
        c.Polyline({{10, 22}, {35, 22}, {35, 35}, {10, 35}, {10, 22}});
        c.Polyline({{30, 2}, {38, 16}, {21, 12}, {30, 2}});
    };
    figure();
    c.Flush();
    QVERIFY(img != before);
    if (mode == pmNot) {
        QCOMPARE(img.pixel(3, 10), ~before.pixel(3, 10) | 0xFF000000);
        // (38, 37) is the start of the backward line and must be inverted.
        QCOMPARE(img.pixel(38, 37), ~before.pixel(38, 37) | 0xFF000000);
    }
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
    // With the 3-on, 3-off dot pattern and a solid brush, the gaps are filled with the brush
    // colour; with bsClear the gaps stay white.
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
    // A new canvas's clip is the whole device.
    QCOMPARE(c.ClipRect(), (TRect{0, 0, 40, 40}));
    c.IntersectClipRect({10, 10, 20, 20});
    c.IntersectClipRect({15, 0, 40, 40});
    // {10, 10, 20, 20} intersected with {15, 0, 40, 40} gives {15, 10, 20, 20}.
    QCOMPARE(c.ClipRect(), (TRect{15, 10, 20, 20}));
    c.Flush();
    c.Brush().Color = colors::clBlack;
    c.FillRect({0, 0, 40, 40});
    c.Flush();
    // The clip set before the first Flush still limits the fill afterwards: x 15..19, y 10..19.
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
    // Width 1 insets r by one pixel on each side: {0, 0, 10, 8} becomes {1, 1, 9, 7}.
    c.Frame3D(r, colors::clRed, colors::clBlue, 1);
    c.Flush();
    QCOMPARE(r, (TRect{1, 1, 9, 7}));
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    QCOMPARE(img.pixel(0, 0), red);
    QCOMPARE(img.pixel(8, 0), red);
    // The top row and left column take the first colour and the right and bottom take the second;
    // the off-diagonal corners (9, 0) and (0, 7) go to the second colour.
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
    // The text cell starts at the TextOut point as its top-left corner and is TextWidth by
    // TextHeight; all ink must stay inside it.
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
    // A space has no ink, so the painted area is exactly the cell that the solid brush fills.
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
    // The 3x3 image would cover 5..7 in each axis, but the clip starting at 6 leaves only 6..7;
    // (8, 8) stays white.
    c.Draw(5, 5, pic);
    c.ClearClip();
    QImage small(2, 2, QImage::Format_RGB32);
    small.fill(Qt::blue);
    // The 2x2 image is stretched over the exclusive rectangle, covering x 20..23 and y 20..25.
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
        // The returned face rectangle is inset by 2 on every side: {5, 6, 30, 20} becomes {7, 8,
        // 28, 18}.
        QCOMPARE(c.DrawButtonFace({5, 6, 30, 20}, sunken), (TRect{7, 8, 28, 18}));
        c.Flush();
        // All drawing stays within x 5..29 and y 6..19, in both the raised and the sunken state.
        QVERIFY(QRect(5, 6, 25, 14).contains(Painted(img, White)));
        QCOMPARE(img.pixel(15, 12), ToQColor(colors::clBtnFace).rgb());
    }
}

void TestCanvas::unboundCanvasIgnoresDrawing()
{
    // A default-constructed canvas has no device, so the drawing calls below must have no effect
    // and must not fail.
    TCanvas c;
    QVERIFY(!c.IsBound());
    QVERIFY(c.Painter() == nullptr);
    c.Line(0, 0, 10, 10);
    c.Rectangle(0, 0, 5, 5);
    c.TextOut(0, 0, QStringLiteral("x"));
    QCOMPARE(c.ClipRect(), TRect{});
    // Text can still be measured without a device.
    QVERIFY(c.TextWidth(QStringLiteral("00")) > 0);
}

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
