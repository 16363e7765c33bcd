/*
 * Tests Tgw_Axis alone and inside a Tgw_XYPlot: defaults, tick counts and labels, range setting,
 * automatic ranging, saving and restoring the range, copying, the plot's label handler, layout
 * space and overhang, drawing, and stored properties. Drawing tests bind a canvas to a white
 * QImage and find the ink with Ink, so each expected rectangle is an exact pixel box. Invalidation
 * tests first paint a buffered plot so its layout, frame and field flags are all valid. They then
 * check which of these flags an axis change clears.
 */
#include "PlotFakes.h"
#include "TCanvas.h"
#include "Tgw_Axis.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYPlot.h"

#include <QImage>
#include <QtTest>

#include <functional>

namespace {

// An opaque white pixel as QImage::pixel reports it for Format_RGB32, where the alpha byte is
// always 0xFF.
constexpr QRgb White = 0xFFFFFFFF;

// Labels come from GetTickLabel, so they include any change made by the owner plot's
// OnGetTickLabel handler.
QStringList Labels(Tgw_Axis &a)
{
    QStringList out;
    QString ls;
    for (int i = 0; i < a.TicksShown(); ++i) {
        a.GetTickLabel(i, ls);
        out << ls;
    }
    return out;
}

QList<double> Ticks(const Tgw_Axis &a)
{
    QList<double> out;
    for (int i = 0; i < a.TicksShown(); ++i)
        out << a.TickValue(i);
    return out;
}

// A white image with a canvas on it; the pen and font the plot sets before DrawTicks.
struct Surface
{
    QImage image{300, 260, QImage::Format_RGB32};
    TCanvas canvas;
    Surface()
    {
        image.fill(Qt::white);
        canvas.Bind(&image);
        // The font height, pen and clear brush are what the plot sets before DrawTicks, so
        // measured label cells match real drawing.
        canvas.Font().SetHeight(11);
        canvas.Pen() = TPen{};
        canvas.Brush().Style = bsClear;
    }
    QImage Done()
    {
        // The image is returned only after Flush, so the test reads it with the drawing finished.
        canvas.Flush();
        return image;
    }
};

// The box holding every non-white pixel of r (empty when r is blank).
QRect Ink(const QImage &img, const QRect &r)
{
    // A default QRect is null, and uniting it with a pixel rectangle gives that pixel, so the box
    // grows from nothing; the loops are clamped to the image.
    QRect box;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            if (img.pixel(x, y) != White)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Paints the plot once buffered, so that all three validity flags are set.
void MakeValid(Tgw_XYPlot &plot)
{
    plot.resize(300, 200);
    plot.SetBufferedDisplay(true);
    // grab forces a full paint, and the buffered display makes that paint set all three flags.
    plot.grab();
    QVERIFY(plot.LayoutValid() && plot.FrameValid() && plot.FieldValid());
}

} // namespace

class TstAxis : public QObject
{
    Q_OBJECT

private slots:
    void newAxis();
    void ticksCount_data();
    void ticksCount();
    void minMax();
    void hasCaption_data();
    void hasCaption();
    void flagsRecompute();
    void invalidation_data();
    void invalidation();
    void autoFlags();
    void saveRestore();
    void assign();
    void assignErrors();
    void onGetTickLabel();
    void getSpace_data();
    void getSpace();
    void overhang_data();
    void overhang();
    void drawLine_data();
    void drawLine();
    void drawTickMarks_data();
    void drawTickMarks();
    void drawLabels_data();
    void drawLabels();
    void drawTicksHidden();
    void streaming();
};

void TstAxis::newAxis()
{
    Tgw_Axis a(0);
    QCOMPARE(a.Margin(), 4);
    QVERIFY(a.Caption().isEmpty());
    QVERIFY(!a.HasCaption());
    QCOMPARE(a.GridAttr()->Color(), RGBColor(128, 128, 128));
    QVERIFY(!a.GridAttr()->Visible());
    QCOMPARE(a.GridAttr()->Style(), psSolid);
    QCOMPARE(a.LineAttr()->Color(), colors::clBlack);
    QCOMPARE(a.LineAttr()->Style(), psSolid);
    QCOMPARE(int(a.LineAttr()->Width()), 1);
    QVERIFY(a.LineAttr()->Visible());
    QCOMPARE(a.Min(), 0.0);
    QCOMPARE(a.Max(), 10.0);
    // The default five ticks split [0, 10] into steps of 2.5.
    QCOMPARE(Ticks(a), (QList<double>{0, 2.5, 5, 7.5, 10}));
    QCOMPARE(a.TicksCount(), 5);
    QVERIFY(!a.OwnerPlot());
    QVERIFY(!a.RangeSaved());
}

void TstAxis::ticksCount_data()
{
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("read");

    // A request of 30 is stored as 21; on [0, 10], 21 ticks give steps of 0.5, which the extra
    // checks below confirm.
    QTest::newRow("30 stores 21") << 10.0 << 30 << 21 << 21;
    // The count read back can differ from the one wanted: on [0, 1] a request of 5 shows 6.
    QTest::newRow("[0,1] 5 shows 6") << 1.0 << 5 << 5 << 6;
    QTest::newRow("[0,1] 6") << 1.0 << 6 << 6 << 6;
    QTest::newRow("viewer left 6") << 10.225 << 6 << 6 << 6;
    QTest::newRow("0") << 10.0 << 0 << 0 << 0;
    QTest::newRow("negative is 0") << 10.0 << -3 << 0 << 0;
}

void TstAxis::ticksCount()
{
    QFETCH(double, max);
    QFETCH(int, set);
    QFETCH(int, wanted);
    QFETCH(int, read);
    Tgw_Axis a(0);
    a.SetMax(max);
    a.SetTicksCount(set);
    QCOMPARE(a.WantedTicksCount(), wanted);
    QCOMPARE(a.TicksCount(), read);
    if (set == 30) {
        QCOMPARE(a.TickValue(1), 0.5);
        QCOMPARE(a.TickValue(20), 10.0);
    }
}

void TstAxis::minMax()
{
    Tgw_Axis a(0);
    a.SetMin(20);
    // Setting Min above Max sorts the ends, so [0, 10] with Min 20 becomes [10, 20].
    QCOMPARE(a.Min(), 10.0);
    QCOMPARE(a.Max(), 20.0);

    Tgw_Axis b(0);
    // The flags are set by property name, as a stored design would set them.
    b.ReadProp(QStringLiteral("SFlags"), int(Tgw_Scale::sfAutoMin | Tgw_Scale::sfAutoMax));
    b.SaveRange();
    b.SetMin(0); // same value: no new range, but automatic ranging and the saved range go
    QVERIFY(!b.AutoMin());
    QVERIFY(b.AutoMax());
    QVERIFY(!b.RangeSaved());
    QCOMPARE(b.Max(), 10.0);
    b.SetMax(5);
    QVERIFY(!b.AutoMax());
    QCOMPARE(b.Max(), 5.0);
    b.SetMax(-5); // above-Min rule of SetMinMax: the ends are sorted
    QCOMPARE(b.Min(), -5.0);
    QCOMPARE(b.Max(), 0.0);
}

void TstAxis::hasCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("has");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("controls") << "\t\r\n " << false;
    QTest::newRow("viewer") << "Time (sec)" << true;
    QTest::newRow("padded") << "  x  " << true;
    QTest::newRow("japanese") << QStringLiteral("時間") << true;
}

void TstAxis::hasCaption()
{
    QFETCH(QString, caption);
    QFETCH(bool, has);
    Tgw_Axis a(0);
    // Setting a different caption first makes each row's SetCaption a real change, even for the
    // empty row.
    a.SetCaption(QStringLiteral("old"));
    a.SetCaption(caption);
    QCOMPARE(a.Caption(), caption);
    QCOMPARE(a.HasCaption(), has);
}

void TstAxis::flagsRecompute()
{
    Tgw_Axis a(0);
    // The line starts at (0, 0) and is 100 pixels long.
    a.SetLinePos(0, 0, 100);
    a.SetInversed(true);
    QCOMPARE(Ticks(a), (QList<double>{10, 7.5, 5, 2.5, 0}));
    QCOMPARE(a.ValueToPixel(10), 0);
    QCOMPARE(int(a.TickPixels()[0]), 0);

    a.SetInversed(false);
    // Unadjusted ticks keep the exact ends and split the span evenly: (9.25 - -0.75) / 4 = 2.5.
    a.SetTicksAdjusted(false);
    a.SetMinMax(-0.75, 9.25);
    QCOMPARE(Labels(a), (QStringList{"-0.75", "1.75", "4.25", "6.75", "9.25"}));
    a.SetTicksAdjusted(true);
    // Adjusted ticks need not reach Max: here the last label is 8.9, below 9.25.
    QCOMPARE(Labels(a), (QStringList{"-0.7", "1.7", "4.1", "6.5", "8.9"}));

    a.SetNoTicksLabel(true);
    // Hiding labels keeps all ticks and their pixels; the last tick lands at the line length, 100.
    QCOMPARE(a.TicksShown(), 5);
    QCOMPARE(int(a.TickPixels()[4]), 100);
}

using AxisAction = std::function<void(Tgw_Axis &)>;
// The metatype declaration lets a std::function be a QTest data column.
Q_DECLARE_METATYPE(AxisAction)

void TstAxis::invalidation_data()
{
    QTest::addColumn<AxisAction>("action");
    QTest::addColumn<bool>("layout");
    QTest::addColumn<bool>("field");

    // layout: a full Invalidate; field only: RedrawField; neither: no repaint request.
    QTest::newRow("margin") << AxisAction([](Tgw_Axis &a) { a.SetMargin(9); }) << true << true;
    QTest::newRow("same margin") << AxisAction([](Tgw_Axis &a) { a.SetMargin(a.Margin()); }) << false << false;
    QTest::newRow("caption") << AxisAction([](Tgw_Axis &a) { a.SetCaption("x"); }) << true << true;
    QTest::newRow("same caption") << AxisAction([](Tgw_Axis &a) { a.SetCaption(a.Caption()); }) << false << false;
    QTest::newRow("ticks count") << AxisAction([](Tgw_Axis &a) { a.SetTicksCount(3); }) << true << true;
    QTest::newRow("same wanted count") << AxisAction([](Tgw_Axis &a) { a.SetTicksCount(a.WantedTicksCount()); })
                                       << false << false;
    QTest::newRow("label format") << AxisAction([](Tgw_Axis &a) { a.SetLabelFormat("0.000"); }) << true << true;
    QTest::newRow("min") << AxisAction([](Tgw_Axis &a) { a.SetMin(-3); }) << true << true;
    QTest::newRow("same max") << AxisAction([](Tgw_Axis &a) { a.SetMax(a.Max()); }) << false << false;
    QTest::newRow("inversed") << AxisAction([](Tgw_Axis &a) { a.SetInversed(true); }) << true << true;
    QTest::newRow("ticks lines") << AxisAction([](Tgw_Axis &a) { a.SetTicksLines(!a.TicksLines()); }) << true << true;
    QTest::newRow("date labels") << AxisAction([](Tgw_Axis &a) { a.SetLabelAsDataTime(true); }) << true << true;
    // Unlike SetMargin with the same margin, setting the line width to its current value still
    // invalidates the layout.
    QTest::newRow("line attr, same value") << AxisAction([](Tgw_Axis &a) { a.LineAttr()->SetWidth(1); }) << true
                                           << true;
    // The grid attribute touches only the field, never the layout.
    QTest::newRow("grid attr") << AxisAction([](Tgw_Axis &a) { a.GridAttr()->SetStyle(psDot); }) << false << true;
    QTest::newRow("whole line attr") << AxisAction([](Tgw_Axis &a) {
        Tgw_LineAttr other;
        other.SetWidth(3);
        a.SetLineAttr(&other);
        QCOMPARE(int(a.LineAttr()->Width()), 3);
    }) << false << false;
    // Scrolling and restoring the same range in one action leaves every flag valid.
    QTest::newRow("save and restore") << AxisAction([](Tgw_Axis &a) {
        a.SaveRange();
        a.ScrollBy(false, 0, 1);
        a.RestoreRange();
    }) << false << false;
    QTest::newRow("auto min, no series") << AxisAction([](Tgw_Axis &a) { a.SetAutoMin(true); }) << false << false;
}

void TstAxis::invalidation()
{
    QFETCH(AxisAction, action);
    QFETCH(bool, layout);
    QFETCH(bool, field);
    Tgw_XYPlot plot;
    MakeValid(plot);
    Tgw_Axis *a = plot.BottomAxis();
    QCOMPARE(a->OwnerPlot(), &plot);
    action(*a);
    // Frame validity is checked against the layout column, since every row expects the two to
    // change together.
    QCOMPARE(!plot.LayoutValid(), layout);
    QCOMPARE(!plot.FrameValid(), layout);
    QCOMPARE(!plot.FieldValid(), field);
}

void TstAxis::autoFlags()
{
    // Without an owner plot switching does nothing but store the bit.
    Tgw_Axis a(0);
    a.SetAutoMin(true);
    a.SetAutoMax(true);
    QVERIFY(a.AutoMin() && a.AutoMax());
    QCOMPARE(a.Max(), 10.0);

    // Switching off never changes the range.
    Tgw_XYPlot plot;
    MakeValid(plot);
    Tgw_Axis *b = plot.LeftAxis();
    // Switching automatic Min on and off with no series attached leaves the layout valid and Min
    // at 0.
    b->SetAutoMin(true);
    b->SetAutoMin(false);
    QVERIFY(plot.LayoutValid());
    QCOMPARE(b->Min(), 0.0);

    // With an active series on the axis, switching on applies the range at once
    // (only the automatic end moves, padded by 2.5 % of the new span) ...
    FakeSeries series;
    // The Y extents are 2 to 12; with automatic Min the new span is 10 - 2 = 8, and 2.5 % of it is
    // 0.2, so Min becomes 2 - 0.2 = 1.8 while Max stays 10.
    series.SetExtents(0, 1, 2, 12);
    series.SetPlot(&plot);
    QCOMPARE(b->Min(), 0.0);
    // The plot is painted valid again after attaching the series, so the check below shows the
    // invalidation comes from SetAutoMin alone.
    MakeValid(plot);
    b->SetAutoMin(true);
    QCOMPARE(b->Min(), 1.8);
    QCOMPARE(b->Max(), 10.0);
    QVERIFY(!plot.LayoutValid());
    // ... and switching off keeps it.
    MakeValid(plot);
    b->SetAutoMin(false);
    QCOMPARE(b->Min(), 1.8);
    QVERIFY(plot.LayoutValid());
    // The series is detached from the plot before the function's locals are destroyed.
    series.SetPlot(nullptr);
}

void TstAxis::saveRestore()
{
    Tgw_Axis a(0);
    a.RestoreRange(); // nothing saved: nothing happens
    QCOMPARE(a.Max(), 10.0);

    a.SaveRange();
    a.ScrollBy(false, 0, 3);
    a.SaveRange(); // the first range stays remembered
    // Unlike SetMin in minMax, which dropped the saved range, SetMinMax keeps it.
    a.SetMinMax(100, 200);
    QVERIFY(a.RangeSaved());
    QCOMPARE(a.SavedMin(), 0.0);
    QCOMPARE(a.SavedMax(), 10.0);
    a.RestoreRange();
    QVERIFY(!a.RangeSaved());
    QCOMPARE(a.Min(), 0.0);
    QCOMPARE(a.Max(), 10.0);
    QCOMPARE(Ticks(a), (QList<double>{0, 2.5, 5, 7.5, 10}));
    // A second restore finds nothing saved and changes nothing.
    a.RestoreRange();
    QCOMPARE(a.Max(), 10.0);
}

void TstAxis::assign()
{
    Tgw_XYPlot plot;
    Tgw_Axis left(1);
    left.SetLinePos(54, 177, 171);
    left.SetTicksCount(6);
    left.SetLabelFormat(QStringLiteral("###0.0###"));
    left.SetMargin(25);
    left.SetCaption(QStringLiteral("Volt"));
    left.SetMinMax(0, 10.225);
    left.LineAttr()->SetWidth(2);
    left.GridAttr()->SetVisible(true);
    left.GridAttr()->SetStyle(psDot);

    Tgw_Axis *bottom = plot.BottomAxis();
    bottom->SaveRange();
    // Assign copies the flags, line position, tick request, format, margin, caption, range and
    // attribute values from the source axis. The axis keeps its own plot and attribute objects.
    // The saved range is dropped, while SavedMax still reads the old value.
    bottom->Assign(&left);
    QVERIFY(bottom->Vertical());
    QCOMPARE(bottom->Flags(), 1u);
    QCOMPARE(bottom->LineX(), 54);
    QCOMPARE(bottom->LineY(), 177);
    QCOMPARE(bottom->LineLen(), 171);
    QCOMPARE(bottom->OriginPixel(), 177);
    QCOMPARE(bottom->WantedTicksCount(), 6);
    QCOMPARE(Labels(*bottom), (QStringList{"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"}));
    QCOMPARE(bottom->Margin(), 25);
    QVERIFY(bottom->HasCaption());
    QCOMPARE(bottom->Max(), 10.225);
    QVERIFY(bottom->LineAttr()->IsSame(*left.LineAttr()));
    QVERIFY(bottom->GridAttr()->IsSame(*left.GridAttr()));
    QVERIFY(bottom->LineAttr() != left.LineAttr());
    QCOMPARE(bottom->OwnerPlot(), &plot);
    QVERIFY(!bottom->RangeSaved());
    QCOMPARE(bottom->SavedMax(), 10.0);

    // The copied attributes still report to this axis's own plot.
    MakeValid(plot);
    bottom->GridAttr()->SetColor(colors::clRed);
    // A change to the copied grid attribute clears only the field flag of this axis's plot.
    QVERIFY(plot.LayoutValid());
    QVERIFY(!plot.FieldValid());

    // AssignTo goes the other way round.
    Tgw_Axis top(56);
    left.AssignTo(&top);
    QCOMPARE(top.Flags(), 1u);
    QCOMPARE(top.Caption(), QStringLiteral("Volt"));
}

void TstAxis::assignErrors()
{
    Tgw_Axis a(0);
    a.SetMargin(7);
    Tgw_LineAttr attr;
    // Assign and AssignTo accept only axes, and a null source throws too; the checks below show
    // the failed calls left margin and flags unchanged.
    QVERIFY_THROWS_EXCEPTION(EAssignError, a.Assign(&attr));
    QVERIFY_THROWS_EXCEPTION(EAssignError, a.AssignTo(&attr));
    QVERIFY_THROWS_EXCEPTION(EAssignError, a.Assign(nullptr));
    QCOMPARE(a.Margin(), 7);
    QCOMPARE(a.Flags(), 0u);
}

void TstAxis::onGetTickLabel()
{
    Tgw_XYPlot plot;
    Tgw_Axis *left = plot.LeftAxis();
    left->SetMinMax(0, 10);

    // Without a handler the formatted text stands.
    QCOMPARE(Labels(*left), (QStringList{"0", "2.5", "5", "7.5", "10"}));

    struct Call { Tgw_Axis *sender; int num; double val; QString proposed; };
    QList<Call> calls;
    // The handler gets the formatted text in ls and may replace it; whatever it leaves there is
    // the label.
    plot.OnGetTickLabel = [&](Tgw_Axis *sender, int num, double val, QString &ls) {
        calls.append({sender, num, val, ls});
        ls = QStringLiteral("abcdefg");
    };
    QString ls;
    left->GetTickLabel(1, ls);
    QCOMPARE(ls, QStringLiteral("abcdefg"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].sender, left);
    QCOMPARE(calls[0].num, 1);
    QCOMPARE(calls[0].val, 2.5);
    QCOMPARE(calls[0].proposed, QStringLiteral("2.5"));

    // The layout measures the handler's text: 7 characters.
    QCOMPARE(left->GetSpace(6, 13), 1 + 7 * 6 + 5);

    // One call per label and drawing.
    calls.clear();
    Surface s;
    left->DrawTicks(&s.canvas);
    // DrawTicks asks for each label once, so the handler runs once per shown tick.
    QCOMPARE(calls.size(), left->TicksShown());

    // An axis without a plot fires nothing.
    Tgw_Axis alone(1);
    alone.GetTickLabel(0, ls);
    QCOMPARE(ls, QStringLiteral("0"));
}

void TstAxis::getSpace_data()
{
    QTest::addColumn<std::uint32_t>("flags");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("space");

    // With charWidth 7 and charHeight 13, a labelled bottom axis needs line width 1 + gap 5 +
    // height 13 = 19.
    QTest::newRow("bottom with labels") << 0u << "###0.##" << 5 << 1 << 19;
    QTest::newRow("right as created") << 57u << "###0.##" << 5 << 1 << 1;
    QTest::newRow("top as created") << 56u << "###0.##" << 5 << 1 << 1;
    // Marks without labels need the width 1 plus the 4-pixel mark length, as drawTickMarks shows.
    QTest::newRow("marks, no labels") << 16u << "###0.##" << 5 << 1 << 5;
    // Labels such as "10.0" are 4 characters: 1 + 5 + 4 * 7 = 34; with the default format the
    // widest label "2.5" is 3 characters, giving 27.
    QTest::newRow("left, 4-character labels") << 1u << "###0.0" << 5 << 1 << 34;
    QTest::newRow("left, default labels") << 1u << "###0.##" << 5 << 1 << 27;
    QTest::newRow("thick bottom") << 0u << "###0.##" << 5 << 3 << 21;
    // With no ticks, and in the last row with neither marks nor labels, only the line width
    // remains.
    QTest::newRow("no ticks") << 0u << "###0.##" << 0 << 2 << 2;
    QTest::newRow("thick, no marks, no labels") << 24u << "###0.##" << 5 << 2 << 2;
}

void TstAxis::getSpace()
{
    QFETCH(std::uint32_t, flags);
    QFETCH(QString, format);
    QFETCH(int, ticks);
    QFETCH(int, width);
    QFETCH(int, space);
    Tgw_Axis a(flags);
    a.SetLabelFormat(format);
    a.SetTicksCount(ticks);
    a.LineAttr()->SetWidth(std::uint16_t(width));
    a.LineAttr()->SetVisible(false); // the width counts all the same
    QCOMPARE(a.GetSpace(7, 13), space);
}

void TstAxis::overhang_data()
{
    QTest::addColumn<std::uint32_t>("flags");
    QTest::addColumn<double>("scroll");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // 10 pixels per unit on [0, 10]; labels "0.0" (3 chars) and "10.0" (4 chars), charWidth 7.
    QTest::newRow("ticks at both ends") << 0u << 0.0 << 10 << 14;
    // The overhang is half the end label's extent beyond the end tick, less the distance the tick
    // lies inside the line, and never below 0. "0.0" is 21 pixels wide, giving 10; "10.0" gives
    // 14, and with the last tick 5 pixels inside, 14 - 5 = 9.
    QTest::newRow("first tick 20 px inside") << 0u << -2.0 << 0 << 5;
    QTest::newRow("last tick 5 px inside") << 0u << 0.5 << 0 << 9;
    QTest::newRow("inversed") << 2u << 0.0 << 14 << 10;
    // A vertical axis overhangs by half the character height: 13 / 2 = 6.
    QTest::newRow("vertical: half the height") << 1u << 0.0 << 6 << 6;
    QTest::newRow("labels hidden") << 16u << 0.0 << 0 << 0;
}

void TstAxis::overhang()
{
    QFETCH(std::uint32_t, flags);
    QFETCH(double, scroll);
    QFETCH(int, start);
    QFETCH(int, end);
    Tgw_Axis a(flags);
    a.SetLabelFormat(QStringLiteral("0.0"));
    // 100 pixels for the span of 10 give 10 pixels per unit.
    a.SetLinePos(50, 150, 100);
    a.ScrollBy(false, 0, scroll);
    QCOMPARE(a.GetStartOverhang(7, 13), start);
    QCOMPARE(a.GetEndOverhang(7, 13), end);
}

void TstAxis::drawLine_data()
{
    QTest::addColumn<std::uint32_t>("flags");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("extStart");
    QTest::addColumn<int>("extEnd");
    QTest::addColumn<QRect>("covered");

    // Line start (54, 178), length 100.
    QTest::newRow("bottom, width 2") << 0u << 2 << 0 << 0 << QRect(QPoint(54, 178), QPoint(154, 179));
    // The extensions move the ends outward: 54 - 3 = 51 and 154 + 2 = 156.
    QTest::newRow("bottom, extended") << 0u << 1 << 3 << 2 << QRect(QPoint(51, 178), QPoint(156, 178));
    QTest::newRow("top, width 2") << 56u << 2 << 0 << 1 << QRect(QPoint(54, 177), QPoint(155, 178));
    QTest::newRow("left, width 2") << 1u << 2 << 0 << 0 << QRect(QPoint(53, 79), QPoint(54, 179));
    // A vertical line starts at the bottom, so extStart adds below (179 + 2 = 181) and extEnd
    // above (79 - 1 = 78).
    QTest::newRow("left, extended") << 1u << 1 << 2 << 1 << QRect(QPoint(54, 78), QPoint(54, 181));
    // The width grows leftward on the left axis (53 to 54) and rightward on the right axis (54 to
    // 56).
    QTest::newRow("right, width 3") << 57u << 3 << 1 << 0 << QRect(QPoint(54, 79), QPoint(56, 180));
}

void TstAxis::drawLine()
{
    QFETCH(std::uint32_t, flags);
    QFETCH(int, width);
    QFETCH(int, extStart);
    QFETCH(int, extEnd);
    QFETCH(QRect, covered);

    Tgw_Axis a(flags);
    a.SetLinePos(54, 178, 100);
    a.LineAttr()->SetWidth(std::uint16_t(width));
    a.LineAttr()->SetColor(colors::clBlue);
    Surface s;
    s.canvas.Pen().Width = 5; // the line is drawn one pixel wide whatever the pen was
    a.DrawLine(&s.canvas, extStart, extEnd);
    const QImage img = s.Done();
    QCOMPARE(Ink(img, img.rect()), covered);
    // The corner pixels show the line takes the attribute's colour, not the canvas pen's.
    QCOMPARE(img.pixel(covered.topLeft()), qRgb(0, 0, 255));
    QCOMPARE(img.pixel(covered.bottomRight()), qRgb(0, 0, 255));

    // An invisible line draws nothing.
    Surface t;
    a.LineAttr()->SetVisible(false);
    a.DrawLine(&t.canvas, extStart, extEnd);
    QVERIFY(Ink(t.Done(), t.image.rect()).isEmpty());
}

void TstAxis::drawTickMarks_data()
{
    QTest::addColumn<std::uint32_t>("flags");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("from"); // first and last pixel across the axis
    QTest::addColumn<int>("to");

    // Labels are turned off so that only the marks leave ink.
    const std::uint32_t noLabels = Tgw_Scale::sfNoTicksLabel;
    // Each mark spans 4 pixels outward from the line; a width of 2 moves both ends one pixel
    // further out.
    QTest::newRow("left") << (1u | noLabels) << 1 << 53 << 50;
    QTest::newRow("left, width 2") << (1u | noLabels) << 2 << 52 << 49;
    QTest::newRow("right") << (33u | noLabels) << 1 << 55 << 58;
    QTest::newRow("bottom") << noLabels << 1 << 179 << 182;
    QTest::newRow("top, width 2") << (32u | noLabels) << 2 << 176 << 173;
}

void TstAxis::drawTickMarks()
{
    QFETCH(std::uint32_t, flags);
    QFETCH(int, width);
    QFETCH(int, from);
    QFETCH(int, to);

    Tgw_Axis a(flags);
    a.SetLinePos(54, 178, 100);
    a.LineAttr()->SetWidth(std::uint16_t(width));
    Surface s;
    a.DrawTicks(&s.canvas);
    const QImage img = s.Done();
    const bool vertical = flags & Tgw_Scale::sfVertical;
    const int lo = std::min(from, to), hi = std::max(from, to);
    QRect all;
    for (int i = 0; i < a.TicksShown(); ++i) {
        const int p = a.TickPixels()[size_t(i)];
        const QRect mark = vertical ? QRect(QPoint(lo, p), QPoint(hi, p)) : QRect(QPoint(p, lo), QPoint(p, hi));
        QCOMPARE(Ink(img, mark), mark);
        all |= mark;
    }
    // The marks together must be the only ink, so the line itself must not be drawn by DrawTicks.
    QCOMPARE(Ink(img, img.rect()), all);
}

void TstAxis::drawLabels_data()
{
    QTest::addColumn<std::uint32_t>("flags");
    QTest::addColumn<int>("width");

    QTest::newRow("left") << 1u << 1;
    QTest::newRow("left, width 2") << 1u << 2;
    QTest::newRow("right") << 33u << 1;
    QTest::newRow("bottom") << 0u << 1;
    QTest::newRow("top, width 2") << 32u << 2;
}

void TstAxis::drawLabels()
{
    QFETCH(std::uint32_t, flags);
    QFETCH(int, width);

    // Labels only; each must stay inside the cell its measured width and height give.
    Tgw_Axis a(flags | Tgw_Scale::sfNoTicksLines);
    a.SetLinePos(120, 200, 160);
    a.SetMinMax(0, 1000);
    a.LineAttr()->SetWidth(std::uint16_t(width));
    Surface s;
    a.DrawTicks(&s.canvas);
    const QImage img = s.Done();
    const bool vertical = flags & Tgw_Scale::sfVertical, far = flags & Tgw_Scale::sfFarSide;
    const int lineX = 120, lineY = 200;
    // Vertical labels are centred on their tick using the height of "8", and far-side horizontal
    // labels sit that height above the gap.
    const int h8 = s.canvas.TextHeight(QStringLiteral("8"));
    QRect allCells;
    for (int i = 0; i < a.TicksShown(); ++i) {
        QString ls;
        a.GetTickLabel(i, ls);
        const int tw = s.canvas.TextWidth(ls), th = s.canvas.TextHeight(ls);
        const int p = a.TickPixels()[size_t(i)];
        QRect cell;
        if (vertical)
            cell = far ? QRect(lineX + width + 5, p - h8 / 2, tw, th) : QRect(lineX - width - 5 - tw, p - h8 / 2, tw, th);
        else
            cell = QRect(p - tw / 2, far ? lineY - width - 5 - h8 : lineY + width + 5, tw, th);
        // Ink is searched 3 pixels beyond the cell, so ink that spills just outside is caught by
        // the containment check.
        const QRect ink = Ink(img, cell.adjusted(-3, -3, 3, 3));
        QVERIFY2(!ink.isEmpty(), qPrintable(ls));
        QVERIFY2(cell.contains(ink), qPrintable(QStringLiteral("%1: ink %2,%3 %4x%5 outside its cell")
                                                    .arg(ls).arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        allCells |= cell;
    }
    // Nothing outside the label cells.
    QCOMPARE(allCells.united(Ink(img, img.rect())), allCells);
    if (vertical && !far) // right-aligned: the text ends 5 pixels before the line
        QVERIFY(Ink(img, img.rect()).right() < lineX - width - 5);
}

void TstAxis::drawTicksHidden()
{
    // The plot's right and top axes: neither marks nor labels.
    for (std::uint32_t flags : {57u, 56u}) {
        Tgw_Axis a(flags);
        a.SetLinePos(54, 178, 100);
        Surface s;
        a.DrawTicks(&s.canvas);
        QVERIFY(Ink(s.Done(), s.image.rect()).isEmpty());
    }
}

void TstAxis::streaming()
{
    // The viewer's bottom axis as its design stores it.
    Tgw_XYPlot plot;
    Tgw_Axis *bottom = plot.BottomAxis();
    // SLinePos holds the line's x, y and length.
    const TPropList design{
        {"BottomAxis.Margin", 20},
        {"BottomAxis.Caption", "Time (sec)"},
        {"BottomAxis.LineAttr.Color", 0},
        {"BottomAxis.LineAttr.Visible", true},
        {"BottomAxis.GridAttr.Color", 0x808080},
        {"BottomAxis.GridAttr.Style", "psDot"},
        {"BottomAxis.GridAttr.Visible", true},
        {"BottomAxis.LabelFormat", "###0.0###"},
        {"BottomAxis.SFlags", 0},
        {"BottomAxis.SLinePos", QVariantList{55, 178, 411}},
        {"BottomAxis.fMax", 9.225},
    };
    bottom->ReadProps(design, QStringLiteral("BottomAxis."));
    QCOMPARE(bottom->Margin(), 20);
    QVERIFY(bottom->HasCaption());
    QCOMPARE(bottom->GridAttr()->Style(), psDot);
    QVERIFY(bottom->GridAttr()->Visible());
    QCOMPARE(bottom->Min(), 0.0);
    QCOMPARE(bottom->Max(), 9.225);
    // The span 9.225 split four ways gives steps of 2.30625, shown to one decimal.
    QCOMPARE(Labels(*bottom), (QStringList{"0.0", "2.3", "4.6", "6.9", "9.2"}));
    // 2.3 * 411 / 9.225 is about 102.47, and 55 + 102 = 157.
    QCOMPARE(bottom->ValueToPixel(2.3), 157);

    // Writing gives the same list back (TicksCount 5 is the default and not stored).
    TPropList written;
    bottom->WriteProps(written, QStringLiteral("BottomAxis."));
    // The written list must match the design row by row, in the same order; values are compared as
    // strings because their stored types may differ.
    QCOMPARE(written.size(), design.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        QCOMPARE(written[i].Name, design[i].Name);
        QCOMPARE(written[i].Value.toString(), design[i].Value.toString());
    }

    // The left axis stores the count shown: 6 for [0, 10.225].
    Tgw_Axis *left = plot.LeftAxis();
    // Without a prefix, property names are read as they stand.
    left->ReadProps({{"TicksCount", 6}, {"LabelFormat", "###0.0###"}, {"fMax", 10.225}});
    TPropList leftProps;
    left->WriteProps(leftProps);
    const auto it = std::find_if(leftProps.begin(), leftProps.end(),
                                 [](const TPropValue &p) { return p.Name == QLatin1String("TicksCount"); });
    QVERIFY(it != leftProps.end());
    QCOMPARE(it->Value.toInt(), 6);
    QCOMPARE(Labels(*left), (QStringList{"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"}));
}

QTEST_MAIN(TstAxis)
#include "tst_axis.moc"
