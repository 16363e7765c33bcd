/*
 * Checks the point-symbol attribute: its defaults, how sizes and border width are forced into
 * range, which setters fire the change callback, how Assign and AssignTo copy between attributes,
 * and how each symbol kind paints. Property tests drive the setters and watch the callback through
 * a SignalLog. Paint tests go through DrawSymbol, which applies the attribute to a canvas and runs
 * the routine SymbolRoutineFor picks, then read the 41x41 image pixel by pixel. Pixels are classed
 * by exact colour against Back, Outline and Fill, so any other colour fails a check. Dump turns
 * the symbol's area into a character picture for failure messages.
 */
#include "PointSymbols.h"
#include "TCanvas.h"
#include "Tgw_LineAttr.h"
#include "Tgw_PointAttr.h"

#include <QImage>
#include <QtTest>

namespace {

// Colours as QImage::pixel reports them for a Format_RGB32 image, alpha byte included. Every pixel
// check compares against these exactly.
constexpr QRgb Back = 0xFFFFFFFF;
constexpr QRgb Outline = 0xFF000000; // clBlack
constexpr QRgb Fill = 0xFF00FF00;    // clLime
// Centre of the 41x41 image. The largest tested symbol is 15 wide; it and Dump's 2-pixel margin
// still fit inside the image.
constexpr int Cx = 20, Cy = 20;

// Records every change signal with the kind and fill colour seen at that moment.
struct SignalLog {
    // One callback: who sent it, and the kind and fill colour read from the sender at that moment.
    // A test can then tell what a later step of Assign had already copied.
    struct Entry {
        Tgw_PointAttr *Sender;
        TPointKind Kind;
        TColor Color;
    };
    QList<Entry> Entries;
    // Installs the recorder as the attribute's change callback. The lambda keeps a pointer to this
    // log, so the log must stay alive as long as the attribute can still signal.
    void Attach(Tgw_PointAttr &a)
    {
        a.SetOnChange([this](Tgw_PointAttr *s) { Entries.append({s, s->Kind(), s->Color()}); });
    }
};

// Sets one property by name, so that a data row can say which.
void SetProperty(Tgw_PointAttr &a, const QString &name, int value)
{
    // Names must match the data-row strings exactly. A name not listed aborts the whole run
    // through qFatal rather than failing one row.
    if (name == "Kind")
        a.SetKind(TPointKind(value));
    else if (name == "HSize")
        a.SetHSize(value);
    else if (name == "VSize")
        a.SetVSize(value);
    else if (name == "Visible")
        a.SetVisible(value != 0);
    else if (name == "BorderWidth")
        a.SetBorderWidth(value);
    else if (name == "BorderColor")
        a.SetBorderColor(value);
    else if (name == "Color")
        a.SetColor(value);
    else if (name == "Style")
        a.SetStyle(TBrushStyle(value));
    else
        qFatal("unknown property");
}

// One symbol at (Cx, Cy) on a white image, black outline, lime fill unless
// fillStyle is clear; the canvas starts with a pen and brush unlike the symbol's.
QImage DrawSymbol(TPointKind kind, int hsize, int vsize, TBrushStyle fillStyle = bsSolid)
{
    Tgw_PointAttr a;
    a.SetKind(kind);
    a.SetHSize(hsize);
    a.SetVSize(vsize);
    a.SetColor(colors::clLime);
    a.SetStyle(fillStyle);
    QImage img(41, 41, QImage::Format_RGB32);
    img.fill(Back);
    TCanvas c(&img);
    // The pen starts red, dotted and not-xor, and the brush solid blue. A field that
    // ApplyBorderPen or ApplyToBrush leaves unset then shows as a colour other than Back, Outline
    // or Fill and fails the colour check.
    c.Pen() = TPen{colors::clRed, psDot, 3, pmNotXor};
    c.Brush() = TBrush{colors::clBlue, bsSolid};
    a.ApplyBorderPen(c.Pen());
    a.ApplyToBrush(c.Brush());
    // SymbolRoutineFor maps the kind to a drawing routine, called with the canvas, the attribute
    // and the centre. Custom and unknown kinds are expected to draw as the rectangle (see
    // symbolShape_data).
    SymbolRoutineFor(a.Kind())(c, a, Cx, Cy);
    c.Flush();
    return img;
}

// Smallest rectangle holding every pixel that isn't Back. It starts as a null QRect, which
// united() ignores, and stays null if nothing was painted, so a blank image can't match a real
// box.
QRect Painted(const QImage &img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != Back)
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

// Columns painted in one row, from left to right.
QList<int> RowPixels(const QImage &img, int y, QRgb colour)
{
    QList<int> xs;
    for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) == colour)
            xs << x;
    return xs;
}

// Span from the first to the last painted pixel of a row.
int Width(const QImage &img, int y)
{
    // Gaps count: outline pixels only at columns 17 and 23 give a width of 7, so a hollow row
    // measures the same as a filled one.
    const QList<int> xs = RowPixels(img, y, Outline);
    return xs.isEmpty() ? 0 : xs.last() - xs.first() + 1;
}

// Going `steps` rows from row y in direction dy, the outline's span never shrinks.
bool NeverNarrows(const QImage &img, int y, int dy, int steps)
{
    // Compares each row with the next in direction dy. For example, y = 16, dy = 1, steps = 4
    // checks the pairs 16-17, 17-18, 18-19 and 19-20.
    for (int i = 0; i < steps; ++i, y += dy)
        if (Width(img, y + dy) < Width(img, y))
            return false;
    return true;
}

// One text line per row of r: '.' background, '#' outline, 'o' fill, '?' any other colour.
QString Dump(const QImage &img, const QRect &r)
{
    QString s;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        s += '\n';
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            s += p == Back ? '.' : p == Outline ? '#' : p == Fill ? 'o' : '?';
        }
    }
    return s;
}

// Walking from (x, y) in direction (dx, dy) meets the outline before the background.
bool Enclosed(const QImage &img, int x, int y, int dx, int dy)
{
    // Fill pixels along the way are stepped over. Leaving the image counts as not enclosed, just
    // like reaching the background.
    for (x += dx, y += dy; img.valid(x, y); x += dx, y += dy) {
        if (img.pixel(x, y) == Outline)
            return true;
        if (img.pixel(x, y) == Back)
            return false;
    }
    return false;
}

// Geometry the checks in symbolShape expect. Several point kinds can share one, as custom and
// unknown kinds share Rectangle.
enum class Shape { Rectangle, Ellipse, Diamond, Cross, Triangle, DownTriangle };

} // namespace

// Lets TPointKind and Shape serve as data-table columns read with QFETCH.
Q_DECLARE_METATYPE(TPointKind)
Q_DECLARE_METATYPE(Shape)

class TestPointAttr : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void sizesAreOdd_data();
    void sizesAreOdd();
    void borderWidthIsLimited_data();
    void borderWidthIsLimited();
    void settersSignalOnlyChanges_data();
    void settersSignalOnlyChanges();
    void assignCopiesAllButTheBorder();
    void assignOfEqualValuesStillSignals();
    void assignFromUnrelatedFails();
    void applyBorderPenAndBrush();

    void symbolShape_data();
    void symbolShape();
    void clearBrushLeavesInsideUntouched_data();
    void clearBrushLeavesInsideUntouched();
};

// HalfLeft and HalfUp count the pixels on one side of the centre; RightExtent and DownExtent are
// one more, 2 and 3 for the default size 5. The point kind must stay one byte.
void TestPointAttr::defaults()
{
    Tgw_PointAttr a;
    QCOMPARE(a.Kind(), ptRectangle);
    QCOMPARE(a.HSize(), 5);
    QCOMPARE(a.VSize(), 5);
    QCOMPARE(a.HalfLeft(), 2);
    QCOMPARE(a.RightExtent(), 3);
    QCOMPARE(a.HalfUp(), 2);
    QCOMPARE(a.DownExtent(), 3);
    QVERIFY(!a.Visible());
    QCOMPARE(a.BorderWidth(), 1);
    QCOMPARE(a.BorderColor(), colors::clBlack);
    QCOMPARE(a.Brush(), TBrush());
    QVERIFY(!a.OnChange());
    QCOMPARE(sizeof(TPointKind), std::size_t(1));
}

// Expected results fit a size of 2*half + 1 with half = set / 2 in integer division, never below
// 0. So 4 gives 5, 6 and 7 both give 7, 1, 0 and negatives give 1, and 101 stays 101.
void TestPointAttr::sizesAreOdd_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("half");
    QTest::newRow("4") << 4 << 2;
    QTest::newRow("6") << 6 << 3;
    QTest::newRow("7") << 7 << 3;
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("-8") << -8 << 0;
    QTest::newRow("101") << 101 << 50;
}

void TestPointAttr::sizesAreOdd()
{
    QFETCH(int, set);
    QFETCH(int, half);
    Tgw_PointAttr h, v;
    h.SetHSize(set);
    QCOMPARE(h.HSize(), 2 * half + 1);
    QCOMPARE(h.HalfLeft(), half);
    QCOMPARE(h.RightExtent(), half + 1);
    QCOMPARE(h.VSize(), 5); // the other direction is untouched
    v.SetVSize(set);
    QCOMPARE(v.VSize(), 2 * half + 1);
    QCOMPARE(v.HalfUp(), half);
    QCOMPARE(v.DownExtent(), half + 1);
    QCOMPARE(v.HSize(), 5);
}

// Expected widths fit a limit of half the smaller side, rounded down. A 5x5 symbol caps 10 at 2,
// 5x11 and 11x3 cap 4 at 2 and 1, and a 1x1 symbol allows only 0. A negative request ends at 1,
// the default width.
void TestPointAttr::borderWidthIsLimited_data()
{
    QTest::addColumn<int>("hsize");
    QTest::addColumn<int>("vsize");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("expected");
    QTest::newRow("10 in 5x5") << 5 << 5 << 10 << 2;
    QTest::newRow("3 in 9x9") << 9 << 9 << 3 << 3;
    QTest::newRow("limited by width") << 5 << 11 << 4 << 2;
    QTest::newRow("limited by height") << 11 << 3 << 4 << 1;
    QTest::newRow("negative") << 9 << 9 << -3 << 1;
    QTest::newRow("zero") << 9 << 9 << 0 << 0;
    QTest::newRow("1x1 symbol") << 1 << 1 << 1 << 0;
}

void TestPointAttr::borderWidthIsLimited()
{
    QFETCH(int, hsize);
    QFETCH(int, vsize);
    QFETCH(int, set);
    QFETCH(int, expected);
    Tgw_PointAttr a;
    // Sizes go first so the width is limited against them.
    a.SetHSize(hsize);
    a.SetVSize(vsize);
    a.SetBorderWidth(set);
    QCOMPARE(a.BorderWidth(), expected);
}

// Each row changes one property of a default attribute and says whether the callback must fire.
// The "same" rows show the defaults: 5x5 rectangle, hidden, border 1 black, solid white brush.
// 'HSize same half' asks for 4, which becomes the default 5. A BorderWidth of 10 is limited to 2,
// which differs from 1 and so signals.
void TestPointAttr::settersSignalOnlyChanges_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("signalled");
    QTest::newRow("Kind changed") << "Kind" << int(ptCross) << true;
    QTest::newRow("Kind same") << "Kind" << int(ptRectangle) << false;
    QTest::newRow("HSize changed") << "HSize" << 7 << true;
    QTest::newRow("HSize same half") << "HSize" << 4 << false;
    QTest::newRow("VSize changed") << "VSize" << 1 << true;
    QTest::newRow("VSize same") << "VSize" << 5 << false;
    QTest::newRow("Visible changed") << "Visible" << 1 << true;
    QTest::newRow("Visible same") << "Visible" << 0 << false;
    QTest::newRow("BorderWidth changed") << "BorderWidth" << 2 << true;
    QTest::newRow("BorderWidth limited to a new value") << "BorderWidth" << 10 << true;
    QTest::newRow("BorderWidth same") << "BorderWidth" << 1 << false;
    QTest::newRow("BorderWidth negative reads as same") << "BorderWidth" << -4 << false;
    QTest::newRow("BorderColor changed") << "BorderColor" << int(colors::clRed) << true;
    QTest::newRow("BorderColor same") << "BorderColor" << int(colors::clBlack) << false;
    QTest::newRow("Color changed") << "Color" << int(colors::clRed) << true;
    QTest::newRow("Color same") << "Color" << int(colors::clWhite) << false;
    QTest::newRow("Style changed") << "Style" << int(bsClear) << true;
    QTest::newRow("Style same") << "Style" << int(bsSolid) << false;
}

void TestPointAttr::settersSignalOnlyChanges()
{
    QFETCH(QString, property);
    QFETCH(int, value);
    QFETCH(bool, signalled);
    Tgw_PointAttr a;
    SignalLog log;
    log.Attach(a);
    SetProperty(a, property, value);
    // Exactly one callback for a setter that changes the value, none for an unchanged one. The
    // sender passed in must be the attribute itself.
    QCOMPARE(log.Entries.size(), signalled ? 1 : 0);
    if (signalled)
        QCOMPARE(log.Entries[0].Sender, &a);
}

void TestPointAttr::assignCopiesAllButTheBorder()
{
    Tgw_PointAttr src, dst;
    src.SetKind(ptDiamond);
    src.SetVisible(true);
    src.SetHSize(9);
    src.SetVSize(7);
    src.SetBorderWidth(3);
    src.SetBorderColor(colors::clBlue);
    src.SetColor(colors::clRed);
    src.SetStyle(bsClear);
    // dst's border colour differs from both src's and the default, so the check below proves
    // Assign left it alone.
    dst.SetBorderColor(colors::clLime);
    SignalLog srcLog, dstLog;
    srcLog.Attach(src);
    dstLog.Attach(dst);

    // Called through the TPersistent base pointer, as a generic copy between persistent objects
    // would call it.
    dst.Assign(static_cast<const TPersistent *>(&src));
    QCOMPARE(dst.Kind(), ptDiamond);
    QVERIFY(dst.Visible());
    QCOMPARE(dst.HSize(), 9);
    QCOMPARE(dst.VSize(), 7);
    // The extents follow the copied sizes: 9 / 2 + 1 = 5 and 7 / 2 + 1 = 4.
    QCOMPARE(dst.RightExtent(), 5);
    QCOMPARE(dst.DownExtent(), 4);
    QCOMPARE(dst.Color(), colors::clRed);
    QCOMPARE(dst.Style(), bsClear);
    QCOMPARE(dst.BorderWidth(), 1);
    QCOMPARE(dst.BorderColor(), colors::clLime);
    // Assign only reads the source, so src's callback never fires.
    QVERIFY(srcLog.Entries.isEmpty());
    // The sizes signal through their setters, then the brush; the last signal
    // sees the copied kind, so an owner can choose its symbol routine there.
    QCOMPARE(dstLog.Entries.size(), 3);
    QCOMPARE(dstLog.Entries.last().Sender, &dst);
    QCOMPARE(dstLog.Entries.last().Kind, ptDiamond);
    QCOMPARE(dstLog.Entries.last().Color, colors::clRed);

    // The other direction, through AssignTo.
    Tgw_PointAttr back;
    // AssignTo copies from dst into back. back keeps its own default black border.
    dst.AssignTo(&back);
    QCOMPARE(back.Kind(), ptDiamond);
    QCOMPARE(back.HSize(), 9);
    QCOMPARE(back.BorderColor(), colors::clBlack);
}

void TestPointAttr::assignOfEqualValuesStillSignals()
{
    Tgw_PointAttr src, dst;
    src.SetKind(ptCross); // copied without a signal of its own
    SignalLog log;
    log.Attach(dst);
    dst.Assign(src);
    // With equal sizes the size setters stay silent. The one callback left still fires although
    // the brush is also equal, and it already sees the copied kind.
    QCOMPARE(log.Entries.size(), 1);
    QCOMPARE(log.Entries[0].Kind, ptCross);
}

void TestPointAttr::assignFromUnrelatedFails()
{
    Tgw_PointAttr dst;
    dst.SetHSize(9);
    Tgw_LineAttr line;
    SignalLog log;
    log.Attach(dst);
    // A line attribute is neither an accepted source nor an accepted target. Both directions throw
    // EAssignError, and dst keeps its size and sends no callback.
    QVERIFY_THROWS_EXCEPTION(EAssignError, dst.Assign(&line));
    QVERIFY_THROWS_EXCEPTION(EAssignError, dst.AssignTo(&line));
    QCOMPARE(dst.HSize(), 9);
    QVERIFY(log.Entries.isEmpty());
}

void TestPointAttr::applyBorderPenAndBrush()
{
    Tgw_PointAttr a;
    a.SetHSize(9);
    a.SetVSize(9);
    a.SetBorderWidth(3);
    a.SetBorderColor(colors::clTeal);
    a.SetColor(colors::clYellow);
    a.SetStyle(bsClear);
    TPen pen{colors::clRed, psDashDot, 7, pmNotXor};
    a.ApplyBorderPen(pen);
    // All four pen fields are overwritten: border colour and width, solid style and copy mode,
    // whatever the pen held before.
    QCOMPARE(pen, (TPen{colors::clTeal, psSolid, 3, pmCopy}));
    TBrush brush{colors::clBlue, bsSolid};
    a.ApplyToBrush(brush);
    // The brush takes the fill colour and style, here a clear brush that still carries the yellow
    // colour.
    QCOMPARE(brush, (TBrush{colors::clYellow, bsClear}));
}

// Crosses every kind with five sizes, then adds slanted sizes for the three kinds with sloped
// outlines, 62 rows in all.
void TestPointAttr::symbolShape_data()
{
    QTest::addColumn<TPointKind>("kind");
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<int>("hsize");
    QTest::addColumn<int>("vsize");
    const struct {
        TPointKind kind;
        Shape shape;
        const char *name;
    } kinds[] = {
        {ptRectangle, Shape::Rectangle, "rectangle"},
        {ptEllipse, Shape::Ellipse, "ellipse"},
        {ptDiamond, Shape::Diamond, "diamond"},
        {ptCross, Shape::Cross, "cross"},
        {ptTriangle, Shape::Triangle, "triangle"},
        {ptDownTriangle, Shape::DownTriangle, "down-triangle"},
        // The plot draws custom symbols through its handler; the routine falls back to the rectangle.
        {ptCustom, Shape::Rectangle, "custom"},
        {TPointKind(7), Shape::Rectangle, "unknown 7"},
        {TPointKind(255), Shape::Rectangle, "unknown 255"},
    };
    // Width by height. 9x5 and 5x9 check that each direction uses its own size.
    const int sizes[][2] = {{3, 3}, {5, 5}, {9, 5}, {5, 9}, {11, 11}};
    for (const auto &k : kinds)
        for (const auto &s : sizes)
            QTest::addRow("%s %dx%d", k.name, s[0], s[1]) << k.kind << k.shape << s[0] << s[1];
    // Slanted outlines with steep and shallow slopes, drawn in every direction.
    const int slanted[][2] = {{7, 3}, {3, 7}, {13, 5}, {5, 13}, {15, 9}};
    for (const auto &k : kinds)
        if (k.shape == Shape::Diamond || k.shape == Shape::Triangle || k.shape == Shape::DownTriangle)
            for (const auto &s : slanted)
                QTest::addRow("%s %dx%d", k.name, s[0], s[1]) << k.kind << k.shape << s[0] << s[1];
    // A one-pixel symbol: the rectangle and the cross still cover their centre.
    QTest::addRow("rectangle 1x1") << ptRectangle << Shape::Rectangle << 1 << 1;
    QTest::addRow("cross 1x1") << ptCross << Shape::Cross << 1 << 1;
}

void TestPointAttr::symbolShape()
{
    QFETCH(TPointKind, kind);
    QFETCH(Shape, shape);
    QFETCH(int, hsize);
    QFETCH(int, vsize);
    const QImage img = DrawSymbol(kind, hsize, vsize);
    // hl and vu are the pixels on each side of the centre. For 9x5 the box runs from (16, 18) to
    // (24, 22).
    const int hl = hsize / 2, vu = vsize / 2;
    const QRect box(QPoint(Cx - hl, Cy - vu), QPoint(Cx + hl, Cy + vu));
    // The failure picture takes two extra pixels on every side, so paint spilling just outside the
    // box shows up.
    const QString picture = Dump(img, box.adjusted(-2, -2, 2, 2));
    // The bounding rectangle of all painted pixels must equal the box. Nothing may lie outside it,
    // and every box edge must be reached.
    QVERIFY2(Painted(img) == box, qPrintable(picture));

    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Only the three known colours may appear; leftover red pen or blue brush from
            // DrawSymbol fails here.
            QVERIFY2(p == Back || p == Outline || p == Fill, qPrintable(picture));
            if (p == Fill) // the fill stays inside the outline
                QVERIFY2(Enclosed(img, x, y, -1, 0) && Enclosed(img, x, y, 1, 0) && Enclosed(img, x, y, 0, -1)
                             && Enclosed(img, x, y, 0, 1),
                         qPrintable(picture));
        }

    // Inclusive list of columns from..to, the expected outline of a full row.
    const auto span = [](int from, int to) {
        QList<int> xs;
        for (int x = from; x <= to; ++x)
            xs << x;
        return xs;
    };
    switch (shape) {
    case Shape::Rectangle:
        // Rectangle: the border ring is outline and everything inside is fill. At 1x1 the single
        // pixel is an edge, so it is outline.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const bool edge = x == box.left() || x == box.right() || y == box.top() || y == box.bottom();
                QVERIFY2(img.pixel(x, y) == (edge ? Outline : Fill), qPrintable(picture));
            }
        break;
    case Shape::Cross:
        // Cross: the full centre row and column are outline and every other pixel in the box is
        // background, at any size.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                QVERIFY2(img.pixel(x, y) == (x == Cx || y == Cy ? Outline : Back), qPrintable(picture));
        break;
    case Shape::Ellipse:
        // Ellipse: filled centre, outline where the axes meet the box edges, background in the
        // four corners.
        QCOMPARE(img.pixel(Cx, Cy), Fill);
        for (QPoint p : {QPoint(Cx, box.top()), QPoint(Cx, box.bottom()), QPoint(box.left(), Cy), QPoint(box.right(), Cy)})
            QVERIFY2(img.pixel(p) == Outline, qPrintable(picture));
        for (QPoint p : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            QVERIFY2(img.pixel(p) == Back, qPrintable(picture));
        break;
    case Shape::Diamond:
        QCOMPARE(img.pixel(Cx, Cy), Fill);
        for (QPoint p : {QPoint(Cx, box.top()), QPoint(Cx, box.bottom()), QPoint(box.left(), Cy), QPoint(box.right(), Cy)})
            QVERIFY2(img.pixel(p) == Outline, qPrintable(picture));
        // Widest through the centre, narrowing toward both tips.
        for (int x = box.left(); x <= box.right(); ++x)
            QVERIFY2(img.pixel(x, Cy) != Back, qPrintable(picture));
        // From each tip, vu steps reach the centre row. For 9x5 this checks rows 18 to 20 going
        // down and 22 to 20 going up.
        QVERIFY2(NeverNarrows(img, box.top(), 1, vu) && NeverNarrows(img, box.bottom(), -1, vu), qPrintable(picture));
        // Tip rows must be narrower than the full width, so a rectangle fails here although its
        // widths never narrow.
        QVERIFY2(Width(img, box.top()) < hsize && Width(img, box.bottom()) < hsize, qPrintable(picture));
        break;
    case Shape::Triangle:
    case Shape::DownTriangle: {
        // Up triangles have the apex on the top row and the base on the bottom row; down triangles
        // the reverse.
        const bool up = shape == Shape::Triangle;
        const int apexRow = up ? box.top() : box.bottom();
        const int baseRow = up ? box.bottom() : box.top();
        // The sides run hl columns over 2*vu rows. With less than one column per row the apex row
        // holds only the centre pixel. For 5x5, 4 > 2 holds; for 7x3, 2 > 3 doesn't, and the apex
        // row may be wider.
        if (2 * vu > hl) // the sides are steep
            QCOMPARE(RowPixels(img, apexRow, Outline), QList<int>{Cx});
        // The base row is outline across the whole box width.
        QCOMPARE(RowPixels(img, baseRow, Outline), span(box.left(), box.right()));
        // Triangles 3 wide or 3 high have no room for a fill row and skip this check.
        if (vu >= 2 && hl >= 2) // a row of fill just inside the base
            QCOMPARE(img.pixel(Cx, up ? baseRow - 1 : baseRow + 1), Fill);
        // The box is 2*vu + 1 rows high, so 2*vu steps cover every pair of neighbouring rows from
        // apex to base.
        QVERIFY2(NeverNarrows(img, apexRow, up ? 1 : -1, 2 * vu), qPrintable(picture));
        break;
    }
    }
}

// The cross is left out because it has no fill to clear.
void TestPointAttr::clearBrushLeavesInsideUntouched_data()
{
    QTest::addColumn<TPointKind>("kind");
    QTest::newRow("rectangle") << ptRectangle;
    QTest::newRow("ellipse") << ptEllipse;
    QTest::newRow("diamond") << ptDiamond;
    QTest::newRow("triangle") << ptTriangle;
    QTest::newRow("down-triangle") << ptDownTriangle;
}

void TestPointAttr::clearBrushLeavesInsideUntouched()
{
    QFETCH(TPointKind, kind);
    // Same kind and 9x9 size for both images; only the brush style differs.
    const QImage filled = DrawSymbol(kind, 9, 9, bsSolid);
    const QImage hollow = DrawSymbol(kind, 9, 9, bsClear);
    // Same outline; where the solid brush filled, the clear one left the background.
    for (int y = 0; y < filled.height(); ++y)
        for (int x = 0; x < filled.width(); ++x) {
            const QRgb f = filled.pixel(x, y);
            QCOMPARE(hollow.pixel(x, y), f == Fill ? Back : f);
        }
    // Keeps the comparison from passing vacuously: the solid image must really have fill, here in
    // the row just below the centre.
    QVERIFY(RowPixels(filled, Cy + 1, Fill).size() > 0);
}

QTEST_MAIN(TestPointAttr)
#include "tst_pointattr.moc"
