/*
 * Exercises Tgw_XYPlot through QtTest: its default state, the key bits used by zoom and pan, the
 * copying axis setters, the series and marker registries, auto-ranging, which of the three
 * validity flags (layout, frame, field) each change clears, the layers of the buffered bitmap,
 * DrawTo onto a foreign canvas, the X cursor, the mouse handlers and how a throwing handler is
 * contained. Each slot builds its own plot and renders it synchronously with PaintNow, so the
 * flags and pixels can be read right after a paint. The fakes from PlotFakes count their queries
 * and draws, or append their names to a shared log, and the tests compare those records with the
 * expected order.
 */
#include "FailureLog.h"
#include "PlotFakes.h"
#include "Tgw_LineAttr.h"
#include "Tgw_MemBitmap.h"
#include "Tgw_XYPlot.h"

#include <QImage>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// Paints the widget once, as a window paint would.
QImage PaintNow(Tgw_XYPlot &plot)
{
    // grab() runs the widget's paint handler into a pixmap without the window being shown; the
    // RGB32 conversion makes pixels directly comparable with Probe and qRgb values.
    return plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool AllValid(const Tgw_XYPlot &p)
{
    // True only when all three layers are up to date, as after a paint with nothing changed since.
    return p.LayoutValid() && p.FrameValid() && p.FieldValid();
}

// Paints a probe pixel into the bitmap; a repaint of that layer covers it again.
constexpr QRgb Probe = 0xFF123456;
// Writes straight into the bitmap's canvas behind the plot's back, so the probe survives a later
// paint only if that layer was copied and not redrawn; Bitmap() is non-null only with buffered
// display on.
void Mark(Tgw_XYPlot &plot, int x, int y)
{
    TCanvas &c = plot.Bitmap()->Canvas();
    // This brush colour gives the same RGB as Probe once the image is read back as RGB32.
    c.Brush() = TBrush{RGBColor(0x12, 0x34, 0x56), bsSolid};
    // The fill must cover (x, y), the pixel the tests read back.
    c.FillRect({x, y, x + 1, y + 1});
}

} // namespace

// Each private slot runs as one test in declaration order; a slot ending in _data supplies the
// rows its namesake fetches.
class TestXYPlot : public QObject {
    Q_OBJECT
private slots:
    void constructorDefaults();
    void shiftKeysKeepLeftButtonBit();
    void axisSettersCopyIntoOwnAxis();

    void seriesRegistry();
    void seriesDestructionBothWays();
    void markerRegistry();
    void autoRangeAxis_data();
    void autoRangeAxis();
    void seriesChangedInvalidatesOnlyOnRangeChange();

    void setterInvalidation_data();
    void setterInvalidation();
    void fieldOnlyChangeKeepsFrameLayer();
    void uncoverOnlyCopiesBitmap();
    void resizeRebuildsBitmapAndRelayouts();
    void invalidBitmapPaintsDirectly();
    void fieldLayerOrderAndClip();
    void drawToRestoresStateAlsoOnFailure();
    void xCursorState();
    void mouseEventsReachHandlers();
    void handlerFailuresEndInThePlot_data();
    void handlerFailuresEndInThePlot();
};

void TestXYPlot::constructorDefaults()
{
    Tgw_XYPlot plot;
    // The flag values are compared as they stand; only the left and bottom axes show grid lines by
    // default.
    QCOMPARE(plot.LeftAxis()->Flags(), 1u);
    QCOMPARE(plot.RightAxis()->Flags(), 57u);
    QCOMPARE(plot.BottomAxis()->Flags(), 0u);
    QCOMPARE(plot.TopAxis()->Flags(), 56u);
    QVERIFY(plot.LeftAxis()->GridAttr()->Visible());
    QVERIFY(plot.BottomAxis()->GridAttr()->Visible());
    QVERIFY(!plot.RightAxis()->GridAttr()->Visible());
    QVERIFY(!plot.TopAxis()->GridAttr()->Visible());
    // Every one of the four axes points back to the plot that owns it.
    for (Tgw_Axis *a : {plot.LeftAxis(), plot.RightAxis(), plot.BottomAxis(), plot.TopAxis()})
        QCOMPARE(a->OwnerPlot(), &plot);
    QCOMPARE(plot.size(), QSize(180, 120));
    // The draw size follows the widget size until DrawTo borrows another canvas.
    QCOMPARE(plot.DrawWidth(), 180);
    QCOMPARE(plot.DrawHeight(), 120);
    QCOMPARE(plot.Color(), colors::clBtnFace);
    QCOMPARE(plot.FieldColor(), colors::clWhite);
    QCOMPARE(plot.BorderStyle(), bs_None);
    QVERIFY(!plot.BufferedDisplay());
    // Without buffered display the plot keeps no bitmap at all.
    QVERIFY(plot.Bitmap() == nullptr);
    QCOMPARE(plot.Zoom(), zpdBoth);
    QCOMPARE(plot.Pan(), zpdBoth);
    QVERIFY(!plot.XCursorOn());
    // Nothing is laid out or drawn until the first paint.
    QVERIFY(!plot.LayoutValid() && !plot.FrameValid() && !plot.FieldValid());
    QVERIFY(plot.VerticalFont().Font.bold());
    QCOMPARE(plot.VerticalFont().Orientation, 900);
}

void TestXYPlot::shiftKeysKeepLeftButtonBit()
{
    Tgw_XYPlot plot;
    QCOMPARE(plot.ZoomShiftKeys(), shiftkeys::ssShift);
    // The keys value is the shift keys plus 8, the same bit the mouse handlers report for a held
    // left button: Shift (1) gives 9, Ctrl gives 12.
    QCOMPARE(plot.ZoomKeys(), TShiftState(9));
    QCOMPARE(plot.PanShiftKeys(), shiftkeys::ssCtrl);
    QCOMPARE(plot.PanKeys(), TShiftState(12));
    plot.SetZoomShiftKeys(shiftkeys::ssAlt | shiftkeys::ssCtrl);
    QCOMPARE(plot.ZoomShiftKeys(), Tgw_ShiftKeys(6));
    // Alt plus Ctrl is 6, and 6 plus the left-button bit 8 gives 14.
    QCOMPARE(plot.ZoomKeys(), TShiftState(14));
}

void TestXYPlot::axisSettersCopyIntoOwnAxis()
{
    Tgw_XYPlot plot;
    Tgw_Axis *own = plot.BottomAxis();
    Tgw_Axis other(0);
    other.SetMargin(17);
    other.SetMinMax(2, 3);
    // The setter copies the other axis's settings into the plot's own axis instead of adopting the
    // pointer, so the plot still owns the same object afterwards.
    plot.SetBottomAxis(&other);
    QCOMPARE(plot.BottomAxis(), own);
    QCOMPARE(own->Margin(), 17);
    QCOMPARE(own->Max(), 3.0);
    QCOMPARE(own->OwnerPlot(), &plot);
}

void TestXYPlot::seriesRegistry()
{
    Tgw_XYPlot plot;
    plot.BottomAxis()->SetAutoMax(true);
    FakeSeries s;
    s.SetExtents(0, 4, 0, 1);
    s.SetPlot(&plot);
    // SetPlot alone registers the series with the plot.
    QCOMPARE(plot.SeriesList().size(), 1);
    // An auto end lies 2.5% of the span past the data: the range 0 to 4 spans 4, so the max
    // becomes 4 + 0.1.
    QCOMPARE(plot.BottomAxis()->Max(), 4.1);

    // A second add keeps one entry but re-ranges again.
    const int before = s.queries;
    plot.AddSeries(&s);
    QCOMPARE(plot.SeriesList().size(), 1);
    // The counter proves the repeated add asked the series for its extents again.
    QVERIFY(s.queries > before);

    plot.AddSeries(nullptr);
    plot.RemoveSeries(nullptr);
    // A null series is ignored by both calls and the list keeps its one entry.
    QCOMPARE(plot.SeriesList().size(), 1);

    s.SetPlot(nullptr);
    // SetPlot(nullptr) removes the entry and clears the series' back pointer.
    QVERIFY(plot.SeriesList().isEmpty());
    QVERIFY(s.Plot() == nullptr);
}

void TestXYPlot::seriesDestructionBothWays()
{
    auto plot = std::make_unique<Tgw_XYPlot>();
    auto s1 = std::make_unique<FakeSeries>();
    FakeSeries s2;
    FakeMarker m;
    s1->SetPlot(plot.get());
    s2.SetPlot(plot.get());
    m.SetPlot(plot.get());
    plot->LeftAxis()->SetAutoMin(true);
    // Destroying a series removes it from the plot's list.
    s1.reset();
    QCOMPARE(plot->SeriesList().size(), 1);
    // Destroying the plot clears the back pointer of every series and marker still registered.
    plot.reset();
    QVERIFY(s2.Plot() == nullptr);
    QVERIFY(m.Plot() == nullptr);
    // Passing here means the call did not reach the destroyed plot.
    s2.SetActive(false); // no plot to call any more

    // Series that are children of the plot go with it without calling back.
    auto parent = std::make_unique<Tgw_XYPlot>();
    auto *child = new FakeSeries;
    child->setParent(parent.get());
    child->SetPlot(parent.get());
    // The child is deleted during the parent's destruction; the test passes if that finishes
    // without a crash.
    parent.reset();
}

void TestXYPlot::markerRegistry()
{
    Tgw_XYPlot plot;
    FakeMarker a, b;
    a.SetPlot(&plot);
    b.SetPlot(&plot);
    // Adding an already registered marker keeps one entry, so the list stays in registration
    // order.
    plot.AddMarker(&a, dmBeforeSeries);
    QCOMPARE(plot.MarkersBefore(), (QList<Tgw_PlotMarker *>{&a, &b}));
    // A marker's axes default to the bottom and left ones.
    QCOMPARE(a.HorzAxis(), plot.BottomAxis());
    a.SetXAxis(dsxTop);
    a.SetYAxis(dsyRight);
    QCOMPARE(a.HorzAxis(), plot.TopAxis());
    QCOMPARE(a.VertAxis(), plot.RightAxis());

    FakeMarker c;
    c.SetWhenDraw(dmAfterSeries);
    c.SetPlot(&plot);
    // Changing WhenDraw moves the marker to the end of the other list, so c, registered first,
    // stays ahead of a.
    a.SetWhenDraw(dmAfterSeries);
    QCOMPARE(plot.MarkersBefore(), QList<Tgw_PlotMarker *>{&b});
    QCOMPARE(plot.MarkersAfter(), (QList<Tgw_PlotMarker *>{&c, &a}));

    {
        FakeMarker gone;
        gone.SetPlot(&plot);
        // The scoped marker is registered only while it lives.
        QCOMPARE(plot.MarkersBefore().size(), 2);
    }
    // Its destruction removed it from the list.
    QCOMPARE(plot.MarkersBefore(), QList<Tgw_PlotMarker *>{&b});

    // A hidden marker comes and goes without a field redraw.
    plot.SetBufferedDisplay(true);
    // Buffered display and a first paint make all flags valid, so the checks below can see what
    // clears them.
    PaintNow(plot);
    FakeMarker hidden;
    hidden.SetVisible(false);
    hidden.SetPlot(&plot);
    hidden.SetPlot(nullptr);
    // A marker that is not visible joins and leaves without clearing the field flag.
    QVERIFY(plot.FieldValid());
    b.SetVisible(false);
    // Hiding a visible marker redraws only the field, never the frame.
    QVERIFY(!plot.FieldValid());
    QVERIFY(plot.FrameValid());
}

void TestXYPlot::autoRangeAxis_data()
{
    QTest::addColumn<bool>("autoMin");
    QTest::addColumn<bool>("autoMax");
    QTest::addColumn<int>("setup");
    QTest::addColumn<bool>("result");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    // setup: 0 two active bottom series [2, 8] and [-1, 5]; 1 the same, second inactive;
    // 2 one series on the top axis; 3 one series without data.
    QTest::newRow("no auto end") << false << false << 0 << false << 0.0 << 10.0;
    // Data max 8 with a fixed min 0: span 8, plus 2.5% of it, gives 8.2.
    QTest::newRow("max only") << false << true << 0 << true << 0.0 << 8.2;
    // Data min -1 with the fixed max 10: span 11 times 0.025 is 0.275, so the min becomes -1.275.
    QTest::newRow("min only") << true << false << 0 << true << -1.275 << 10.0;
    // Both ends from the data -1 to 8: span 9 times 0.025 is 0.225 past each end.
    QTest::newRow("both") << true << true << 0 << true << -1.225 << 8.225;
    // Only the active series [2, 8] counts: span 6 gives 0.15 past each end.
    QTest::newRow("inactive ignored") << true << true << 1 << true << 1.85 << 8.15;
    // Series drawn against the top axis give the bottom axis no data, so it keeps 0 to 10.
    QTest::newRow("other side ignored") << true << true << 2 << false << 0.0 << 10.0;
    // In setup 3 the first series has no extents and the second is inactive, so there is nothing
    // to range on.
    QTest::newRow("no data") << true << true << 3 << false << 0.0 << 10.0;
}

void TestXYPlot::autoRangeAxis()
{
    QFETCH(bool, autoMin);
    QFETCH(bool, autoMax);
    QFETCH(int, setup);
    QFETCH(bool, result);
    QFETCH(double, min);
    QFETCH(double, max);
    Tgw_XYPlot plot;
    Tgw_Axis *axis = plot.BottomAxis();
    axis->SetAutoMin(autoMin); // no series yet: nothing moves
    axis->SetAutoMax(autoMax);
    FakeSeries a, b;
    // The first series gets its extents only when the setup calls for data.
    if (setup != 3)
        a.SetExtents(2, 8, 0, 1);
    b.SetExtents(-1, 5, 0, 1);
    if (setup == 1 || setup == 3)
        b.SetActive(false);
    if (setup == 2) {
        a.SetXAxis(dsxTop);
        b.SetXAxis(dsxTop);
    }
    a.SetPlot(&plot);
    b.SetPlot(&plot);
    // Set after the series joined, so it is the starting range the auto ends replace and the fixed
    // ends keep.
    axis->SetMinMax(0, 10);

    // The result is true only when an auto end exists and at least one active series on this axis
    // has data.
    QCOMPARE(plot.AutoRangeAxis(axis), result);
    QCOMPARE(axis->Min(), min);
    QCOMPARE(axis->Max(), max);
    // Already in range: still true, nothing moves.
    QCOMPARE(plot.AutoRangeAxis(axis), result);
    QCOMPARE(axis->Max(), max);
}

void TestXYPlot::seriesChangedInvalidatesOnlyOnRangeChange()
{
    Tgw_XYPlot plot;
    plot.SetBufferedDisplay(true);
    FakeSeries s;
    s.SetExtents(0, 1, 0, 1);
    s.SetPlot(&plot);
    PaintNow(plot);
    QVERIFY(AllValid(plot));
    // With no auto end, a series change only redraws the field.
    plot.SeriesChanged(&s);
    QVERIFY(plot.LayoutValid() && plot.FrameValid() && !plot.FieldValid());

    PaintNow(plot);
    plot.LeftAxis()->SetAutoMax(true); // applies the range at once
    // The range moved, so the whole layout is redone.
    QVERIFY(!plot.LayoutValid());
    // The series spans 0 to 1, so the max is 1 plus 2.5% of 1.
    QCOMPARE(plot.LeftAxis()->Max(), 1.025);
    PaintNow(plot);
    plot.SeriesChanged(&s);
    // With an auto end on an axis the series uses, a series change clears all three flags.
    QVERIFY(!plot.LayoutValid() && !plot.FrameValid() && !plot.FieldValid());
}

void TestXYPlot::setterInvalidation_data()
{
    // Each row names a change and the three flags expected right after it.
    QTest::addColumn<int>("setter");
    QTest::addColumn<bool>("layout");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<bool>("field");
    // Setting the current field colour is a no-op.
    QTest::newRow("FieldColor same") << 0 << true << true << true;
    QTest::newRow("FieldColor new") << 1 << true << true << false;
    QTest::newRow("BorderStyle same") << 2 << true << true << true;
    // A new border redraws frame and field but keeps the layout.
    QTest::newRow("BorderStyle new") << 3 << true << false << false;
    QTest::newRow("RedrawField") << 4 << true << true << false;
    QTest::newRow("Invalidate") << 5 << false << false << false;
    // DiscardBuffers drops both picture layers but keeps the layout.
    QTest::newRow("DiscardBuffers") << 6 << true << false << false;
    // A grid attribute change reaches the plot as a field redraw only.
    QTest::newRow("grid attribute") << 7 << true << true << false;
    QTest::newRow("Color") << 8 << false << false << false;
    QTest::newRow("font") << 9 << false << false << false;
    // Moving a shown X cursor leaves all three flags set.
    QTest::newRow("XCursorVal") << 10 << true << true << true;
}

void TestXYPlot::setterInvalidation()
{
    QFETCH(int, setter);
    QFETCH(bool, layout);
    QFETCH(bool, frame);
    QFETCH(bool, field);
    Tgw_XYPlot plot;
    plot.SetBufferedDisplay(true);
    PaintNow(plot);
    // Every row starts from a fully valid buffered plot.
    QVERIFY(AllValid(plot));
    switch (setter) {
    case 0: plot.SetFieldColor(colors::clWhite); break;
    case 1: plot.SetFieldColor(colors::clBlack); break;
    case 2: plot.SetBorderStyle(bs_None); break;
    case 3: plot.SetBorderStyle(bs_Raised); break;
    case 4: plot.RedrawField(); break;
    case 5: plot.Invalidate(); break;
    case 6: plot.DiscardBuffers(); break;
    case 7: plot.LeftAxis()->GridAttr()->SetStyle(psDot); break;
    case 8: plot.SetColor(colors::clWhite); break;
    case 9: {
        QFont f = plot.font();
        // pixelSize() is -1 when the font was set in points; 20 is used then, so the size always
        // changes.
        f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() + 3 : 20);
        plot.setFont(f);
        break;
    }
    case 10:
        // The cursor is switched on and painted first, so only the value change is measured.
        plot.SetXCursorOn(true);
        PaintNow(plot);
        plot.SetXCursorVal(5);
        break;
    }
    QCOMPARE(plot.LayoutValid(), layout);
    QCOMPARE(plot.FrameValid(), frame);
    QCOMPARE(plot.FieldValid(), field);
}

void TestXYPlot::fieldOnlyChangeKeepsFrameLayer()
{
    Tgw_XYPlot plot;
    plot.resize(200, 150);
    plot.SetBufferedDisplay(true);
    int fieldDraws = 0;
    // The handler counts how often the field layer is drawn.
    plot.OnFieldDraw = [&](Tgw_XYPlot *) { ++fieldDraws; };
    PaintNow(plot);
    const TRect f = plot.FieldRect();
    Mark(plot, 3, 3);                          // in the frame layer
    Mark(plot, f.Left + 5, f.Top + 5);         // in the field layer
    // A field colour change marks only the field layer invalid.
    plot.SetFieldColor(colors::clBlack);
    const QImage shown = PaintNow(plot);
    // One field draw at the first paint and one after the colour change.
    QCOMPARE(fieldDraws, 2);
    // The frame probe survived, so the frame layer was copied rather than redrawn.
    QCOMPARE(shown.pixel(3, 3), Probe);
    // The field probe is gone: the field layer was redrawn in the new colour.
    QCOMPARE(shown.pixel(f.Left + 5, f.Top + 5), qRgb(0, 0, 0));
    QCOMPARE(plot.FieldRect(), f);
}

void TestXYPlot::uncoverOnlyCopiesBitmap()
{
    Tgw_XYPlot plot;
    plot.resize(200, 150);
    plot.SetBufferedDisplay(true);
    int fieldDraws = 0, drawEnds = 0;
    plot.OnFieldDraw = [&](Tgw_XYPlot *) { ++fieldDraws; };
    plot.OnDrawEnd = [&](Tgw_XYPlot *) { ++drawEnds; };
    PaintNow(plot);
    const TRect f = plot.FieldRect();
    Mark(plot, 5, 5);
    Mark(plot, f.Left + 5, f.Top + 5);
    const QImage shown = PaintNow(plot);
    // Only the first paint draws the field; the second merely copies the bitmap.
    QCOMPARE(fieldDraws, 1);
    // The draw-end handler runs on every paint, including one that only copies.
    QCOMPARE(drawEnds, 2);
    QCOMPARE(shown.pixel(5, 5), Probe);
    QCOMPARE(shown.pixel(f.Left + 5, f.Top + 5), Probe);
    // The window shows the bitmap exactly, probes included.
    QCOMPARE(shown, plot.Bitmap()->Image());
}

void TestXYPlot::resizeRebuildsBitmapAndRelayouts()
{
    Tgw_XYPlot plot;
    plot.SetBufferedDisplay(true);
    PaintNow(plot);
    const TRect before = plot.FieldRect();
    plot.resize(300, 200);
    const QImage shown = PaintNow(plot);
    QCOMPARE(plot.Bitmap()->Width(), 300);
    QCOMPARE(plot.Bitmap()->Height(), 200);
    // The field grows by 120 and 80, exactly what the widget gained over its default 180 by 120,
    // so the margins around it are unchanged.
    QCOMPARE(plot.FieldRect().Right - before.Right, 120);
    QCOMPARE(plot.FieldRect().Bottom - before.Bottom, 80);
    QCOMPARE(shown.size(), QSize(300, 200));
}

void TestXYPlot::invalidBitmapPaintsDirectly()
{
    Tgw_XYPlot plot;
    // At zero size the bitmap is created but cannot be valid.
    plot.resize(0, 0);
    plot.SetBufferedDisplay(true);
    QVERIFY(plot.BufferedDisplay());
    QVERIFY(!plot.Bitmap()->Valid());
    // Growing the widget later does not rebuild the bitmap.
    plot.resize(120, 90);
    plot.SetFieldColor(colors::clBlack);
    const QImage shown = PaintNow(plot);
    QVERIFY(!plot.Bitmap()->Valid()); // a paint never rebuilds it
    const TRect f = plot.FieldRect();
    // The direct paint still draws the field in the new colour.
    QCOMPARE(shown.pixel(f.Left + 2, f.Top + 2), qRgb(0, 0, 0));

    // Switching the buffer off and on again makes a working one.
    plot.SetBufferedDisplay(false);
    QVERIFY(plot.Bitmap() == nullptr);
    plot.SetBufferedDisplay(true);
    QVERIFY(plot.Bitmap()->Valid());
}

void TestXYPlot::fieldLayerOrderAndClip()
{
    QStringList log;
    Tgw_XYPlot plot;
    // Each fake appends its name to the log when it draws.
    FakeMarker after(&log, "after"), before(&log, "before"), hidden(&log, "hidden");
    FakeSeries s1(&log, "s1"), s2(&log, "s2"), off(&log, "off");
    after.SetWhenDraw(dmAfterSeries);
    hidden.SetVisible(false);
    off.SetActive(false);
    // Registration order interleaves markers and series, so the drawing order checked below cannot
    // come from registration alone.
    after.SetPlot(&plot);
    s1.SetPlot(&plot);
    before.SetPlot(&plot);
    hidden.SetPlot(&plot);
    off.SetPlot(&plot);
    s2.SetPlot(&plot);
    plot.OnFieldDraw = [&](Tgw_XYPlot *) { log << "field"; };
    plot.OnDrawEnd = [&](Tgw_XYPlot *) { log << "end"; };
    PaintNow(plot);
    // Field handler first, then the before-markers, the active series in order and the
    // after-markers, the end handler last; the hidden marker and the inactive series never draw.
    QCOMPARE(log, (QStringList{"field", "before", "s1", "s2", "after", "end"}));
    // Series are drawn clipped to the field rect.
    QCOMPARE(s1.drawClip, plot.FieldRect());
}

void TestXYPlot::drawToRestoresStateAlsoOnFailure()
{
    Tgw_XYPlot plot;
    plot.resize(150, 100);
    PaintNow(plot);
    // The window canvas is kept to check that DrawTo puts it back.
    TCanvas *window = plot.DrawCanvas();
    QImage img(300, 200, QImage::Format_RGB32);
    TCanvas c(&img);
    int ends = 0;
    // While DrawTo runs, the plot draws onto the caller's canvas at the caller's size.
    plot.OnDrawEnd = [&](Tgw_XYPlot *p) {
        ++ends;
        QCOMPARE(p->DrawCanvas(), &c);
        QCOMPARE(p->DrawWidth(), 300);
    };
    // A null canvas, or a width or height of 9, draws nothing, so the end handler is never called.
    plot.DrawTo(nullptr, 300, 200);
    plot.DrawTo(&c, 9, 200);
    plot.DrawTo(&c, 300, 9);
    QCOMPARE(ends, 0);
    plot.DrawTo(&c, 300, 200);
    QCOMPARE(ends, 1);
    QVERIFY(plot.FieldRect().Right > 150); // laid out for the caller's size
    // Afterwards the window canvas and size are back, and the layout is invalid so that the next
    // window paint lays out for the window again.
    QCOMPARE(plot.DrawCanvas(), window);
    QCOMPARE(plot.DrawWidth(), 150);
    QVERIFY(!plot.LayoutValid());

    // The exception leaves DrawTo unchanged, yet the canvas, size and layout flag are restored as
    // after a normal return.
    plot.OnDrawEnd = [](Tgw_XYPlot *) { throw std::runtime_error("handler failed"); };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, plot.DrawTo(&c, 300, 200));
    QCOMPARE(plot.DrawCanvas(), window);
    QCOMPARE(plot.DrawHeight(), 100);
    QVERIFY(!plot.LayoutValid());
}

void TestXYPlot::xCursorState()
{
    Tgw_XYPlot plot;
    plot.resize(200, 150);
    PaintNow(plot);
    const int pixelBefore = plot.XCursorPixel();
    plot.SetXCursorVal(5);
    QCOMPARE(plot.XCursorPixel(), pixelBefore); // off: computed at the next paint
    plot.SetXCursorOn(true);
    // Switching the cursor on computes its pixel at once from the bottom axis.
    QCOMPARE(plot.XCursorPixel(), plot.BottomAxis()->ValueToPixel(5));
    plot.SetXCursorVal(2.5);
    // While the cursor is on, each value change moves the pixel immediately.
    QCOMPARE(plot.XCursorPixel(), plot.BottomAxis()->ValueToPixel(2.5));
}

void TestXYPlot::mouseEventsReachHandlers()
{
    Tgw_XYPlot plot;
    QList<QList<int>> calls;
    plot.OnMouseDown = [&](Tgw_XYPlot *, Qt::MouseButton b, TShiftState s, int x, int y) {
        calls << QList<int>{0, int(b), s, x, y};
    };
    plot.OnMouseMove = [&](Tgw_XYPlot *, TShiftState s, int x, int y) { calls << QList<int>{1, 0, s, x, y}; };
    plot.OnMouseUp = [&](Tgw_XYPlot *, Qt::MouseButton b, TShiftState s, int x, int y) {
        calls << QList<int>{2, int(b), s, x, y};
    };
    // QTest's press and release send no move in between, so only two calls are recorded.
    QTest::mousePress(&plot, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseRelease(&plot, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
    QCOMPARE(calls.size(), 2);
    // The press reports Shift (1) plus the left-button bit 8.
    QCOMPARE(calls[0], (QList<int>{0, int(Qt::LeftButton), 1 | 8, 10, 20}));
    // The release reports Shift alone, as the button is no longer held.
    QCOMPARE(calls[1], (QList<int>{2, int(Qt::LeftButton), 1, 30, 40}));
}

void TestXYPlot::handlerFailuresEndInThePlot_data()
{
    // Each row names the handler that throws and the event that makes it run.
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("event");
    QTest::newRow("mouse down") << "down" << int(QEvent::MouseButtonPress);
    // A double click goes to the mouse-down handler as well.
    QTest::newRow("double click") << "down" << int(QEvent::MouseButtonDblClick);
    QTest::newRow("mouse move") << "move" << int(QEvent::MouseMove);
    QTest::newRow("mouse up") << "up" << int(QEvent::MouseButtonRelease);
    QTest::newRow("tick label while painting") << "tick" << int(QEvent::Paint);
    QTest::newRow("draw end while painting") << "end" << int(QEvent::Paint);
    // The palette change redraws the bitmap, so the draw-end handler runs outside any paint event.
    QTest::newRow("palette change redrawing the bitmap") << "end" << int(QEvent::PaletteChange);
}

// The application's handlers run inside the plot's event handlers: a failure is
// reported there, once, and the plot goes on as before.
void TestXYPlot::handlerFailuresEndInThePlot()
{
    QFETCH(QString, handler);
    QFETCH(int, event);
    // Any Qt warning that matches QPainter or paint device fails the test, so a throwing handler
    // must not leave painting half done.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter|paint device")));
    Tgw_XYPlot plot;
    plot.resize(200, 150);
    plot.SetBufferedDisplay(true);
    PaintNow(plot);
    // The window canvas is kept to check that it is restored after the failure.
    TCanvas *window = plot.DrawCanvas();
    FailureLog failures;
    // A generic lambda fits every handler signature and always throws.
    const auto fail = [](auto &&...) { throw std::runtime_error("handler failed"); };
    if (handler == "down")
        plot.OnMouseDown = fail;
    else if (handler == "move")
        plot.OnMouseMove = fail;
    else if (handler == "up")
        plot.OnMouseUp = fail;
    else if (handler == "tick")
        plot.OnGetTickLabel = fail;
    else
        plot.OnDrawEnd = fail;

    const auto type = QEvent::Type(event);
    if (type == QEvent::Paint) {
        plot.Invalidate(); // tick labels are asked for again
        PaintNow(plot);
    } else if (type == QEvent::PaletteChange) {
        QPalette pal = plot.palette();
        pal.setColor(QPalette::Button, Qt::darkCyan);
        // The row's name states that this palette change redraws the bitmap and so runs the
        // draw-end handler.
        plot.setPalette(pal);
    } else {
        // A move carries no button; a release leaves no button held; a press or double click holds
        // the left one.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(50, 40), plot.mapToGlobal(QPointF(50, 40)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&plot, &e);
    }
    // The failure was reported exactly once, and the event did not carry the exception out of the
    // plot.
    QCOMPARE(failures.Texts, QStringList{"handler failed"});

    // All handlers are cleared so that the recovery paint runs without them.
    plot.OnMouseDown = nullptr;
    plot.OnMouseMove = nullptr;
    plot.OnMouseUp = nullptr;
    plot.OnGetTickLabel = nullptr;
    plot.OnDrawEnd = nullptr;
    plot.Invalidate();
    PaintNow(plot);
    // The plot recovered fully: all layers valid, window canvas back, no gesture left running.
    QVERIFY(AllValid(plot));
    QCOMPARE(plot.DrawCanvas(), window);
    QCOMPARE(plot.MouseState(), Tgw_XYPlot::msIdle);
    // The recovery paint reported nothing new.
    QCOMPARE(failures.Texts.size(), 1);
}

QTEST_MAIN(TestXYPlot)
#include "tst_xyplot.moc"
