/*
 * Exercises rubber-band zoom, Ctrl-drag pan, Shift-click restore and wheel zoom on a shown,
 * buffered Tgw_XYPlot, together with the helpers NormalizeDragRect, RubberBandDots,
 * PixelBandRange, WheelSpanFactor and ZoomedAbout that the expected values are built from. Each
 * test makes a Fixture, whose constructor shows the plot, lets the first paint run and records the
 * four axis ranges and the field rect. Mouse and wheel events are then sent straight to the
 * widget, and the ranges, saved-range flags, MouseState, override cursor and validity flags are
 * read back. Screen() grabs the window itself, so band drawing is checked against what is really
 * shown rather than against a fresh rendering.
 */
#include "DragRect.h"
#include "FailureLog.h"
#include "PlotFakes.h"
#include "Tgw_XYPlot.h"
#include "WheelZoom.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QtTest>

#include <array>
#include <cmath>
#include <stdexcept>

namespace {

using Range = std::pair<double, double>;
using Ranges = std::array<Range, 4>; // left, right, bottom, top

Ranges RangesOf(const Tgw_XYPlot &plot)
{
    Ranges r;
    // The order left, right, bottom, top matches the index order of Ranges.
    const Tgw_Axis *axes[4] = {plot.LeftAxis(), plot.RightAxis(), plot.BottomAxis(), plot.TopAxis()};
    for (int i = 0; i < 4; ++i)
        r[size_t(i)] = {axes[i]->Min(), axes[i]->Max()};
    return r;
}

// Turns a TValueRange into a pair so it compares directly with Ranges entries.
Range RangeOf(const TValueRange &r) { return {r.Min, r.Max}; }

// A shown, buffered plot with known ranges on all four axes and one curve
// that counts its drawings.
struct Fixture {
    Fixture()
    {
        plot.resize(400, 300);
        plot.SetBufferedDisplay(true);
        // Each axis gets a different range, so a change on one axis cannot be mistaken for a
        // change on another.
        plot.LeftAxis()->SetMinMax(-10, 10);
        plot.RightAxis()->SetMinMax(0, 1);
        plot.BottomAxis()->SetMinMax(0, 100);
        plot.TopAxis()->SetMinMax(0, 50);
        // The curve covers the bottom and left ranges exactly.
        series.SetExtents(0, 100, -10, 10);
        series.SetPlot(&plot);
        plot.OnFieldDraw = [this](Tgw_XYPlot *) { ++fieldDraws; };
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        // Settle runs the first paint, which lays out the field rect read below.
        Settle();
        original = RangesOf(plot);
        f = plot.FieldRect();
    }
    // Unregisters the series while both it and the plot still exist.
    ~Fixture() { series.SetPlot(nullptr); }

    // Runs the pending paint, as the event loop would.
    void Settle() { QCoreApplication::processEvents(); }
    // What the window shows: the backing store, not a fresh rendering.
    QImage Screen()
    {
        Settle();
        // grabWindow reads the window's on-screen contents through its native id.
        return plot.screen()->grabWindow(plot.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    void Press(QPoint p, Qt::KeyboardModifiers mods, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(&plot, button, mods, p);
    }
    // QTest::mouseMove carries no modifiers; a move with the button held is sent as it comes.
    void Move(QPoint p, Qt::KeyboardModifiers mods, Qt::MouseButtons held = Qt::LeftButton)
    {
        QMouseEvent ev(QEvent::MouseMove, QPointF(p), QPointF(plot.mapToGlobal(p)), Qt::NoButton, held, mods);
        QApplication::sendEvent(&plot, &ev);
    }
    void Release(QPoint p, Qt::KeyboardModifiers mods, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(&plot, button, mods, p);
    }
    // One move between press and release is enough to start and size a band or a pan.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods)
    {
        Press(from, mods);
        Move(to, mods);
        Release(to, mods);
    }
    void ShiftClick(QPoint p)
    {
        Press(p, Qt::ShiftModifier);
        Release(p, Qt::ShiftModifier);
    }
    // Turns the wheel at p (a notch is 120); true when the plot took the event.
    bool Wheel(QPoint p, int delta, Qt::KeyboardModifiers mods = {}, bool tilted = false)
    {
        // A tilted wheel turns sideways, so its angle goes into x.
        const QPoint angle = tilted ? QPoint(delta, 0) : QPoint(0, delta);
        QWheelEvent ev(QPointF(p), QPointF(plot.mapToGlobal(p)), QPoint(), angle, Qt::NoButton, mods,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(&plot, &ev);
        // The plot ignores an event it passes on, so acceptance tells whether it zoomed.
        return ev.isAccepted();
    }
    // A point of the field, relative to its top-left corner.
    QPoint At(int dx, int dy) const { return QPoint(f.Left + dx, f.Top + dy); }

    Tgw_XYPlot plot;
    FakeSeries series;
    int fieldDraws = 0;
    Ranges original;
    TRect f;
};

// True when no axis holds a saved range, so a Shift-click has nothing to restore.
bool NoneSaved(const Tgw_XYPlot &plot)
{
    return !plot.LeftAxis()->RangeSaved() && !plot.RightAxis()->RangeSaved() && !plot.BottomAxis()->RangeSaved()
           && !plot.TopAxis()->RangeSaved();
}

// A gesture that ended must leave no override cursor behind.
bool NoCursorOverride() { return QGuiApplication::overrideCursor() == nullptr; }

Qt::CursorShape OverrideShape()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    // CustomCursor stands for no override here, as no test expects that shape.
    return c ? c->shape() : Qt::CustomCursor;
}

// The picture with the band's dots inverted.
QImage WithBand(QImage image, const TRect &band)
{
    // XOR with 0x00FFFFFF inverts the RGB bits and leaves alpha; dots outside the window are
    // skipped.
    for (const QPoint &p : RubberBandDots(band))
        if (image.rect().contains(p))
            image.setPixel(p, image.pixel(p) ^ 0x00FFFFFF);
    return image;
}

} // namespace

class TestZoomPan : public QObject {
    Q_OBJECT
private slots:
    void normalizeDragRect_data();
    void normalizeDragRect();
    void rubberBandDots();

    void dragDirectionsZoomOnePixelApart();
    void smallBandNeitherZoomsNorSaves_data();
    void smallBandNeitherZoomsNorSaves();
    void shiftClickRestoresOnce();
    void ctrlDragMovesData_data();
    void ctrlDragMovesData();
    void gestureNeedsExactKeys_data();
    void gestureNeedsExactKeys();
    void shiftDoubleClickStartsNothing();
    void axisZoomHandlerRefuses_data();
    void axisZoomHandlerRefuses();
    void oneDirectionZoom_data();
    void oneDirectionZoom();
    void rubberBandOverPicture_data();
    void rubberBandOverPicture();
    void applicationSeesGesturesAfterThePlot();
    void failingZoomHandlerStillEndsGesture();
    void nothingPastTheLargestDouble_data();
    void nothingPastTheLargestDouble();
    void plotGoneMidDragLeavesNoCursor();

    void wheelSpanFactor();
    void wheelZoomsAboutPointer_data();
    void wheelZoomsAboutPointer();
    void wheelPassedOn_data();
    void wheelPassedOn();
    void wheelZoomUndoneByShiftClick();
    void wheelPastTheLargestDouble();
    void failingHandlerDuringWheel();
};

void TestZoomPan::normalizeDragRect_data()
{
    // A band drawn down-right stays as it is; each reversed pair of coordinates is swapped and
    // moved on by one pixel, so {50, 60, 10, 20} becomes {11, 21, 51, 61}.
    QTest::addColumn<TRect>("src");
    QTest::addColumn<TRect>("expected");
    QTest::newRow("down-right") << TRect{10, 20, 50, 60} << TRect{10, 20, 50, 60};
    QTest::newRow("up-left") << TRect{50, 60, 10, 20} << TRect{11, 21, 51, 61};
    QTest::newRow("left") << TRect{50, 20, 10, 60} << TRect{11, 20, 51, 60};
    QTest::newRow("up") << TRect{10, 60, 50, 20} << TRect{10, 21, 50, 61};
}

void TestZoomPan::normalizeDragRect()
{
    QFETCH(TRect, src);
    QFETCH(TRect, expected);
    QCOMPARE(NormalizeDragRect(src), expected);
}

void TestZoomPan::rubberBandDots()
{
    // Three on, three off, running on round the corners from the top-left.
    const std::vector<QPoint> box = RubberBandDots({0, 0, 6, 3});
    // The listed dots are compared with RubberBandDots' result in exactly this order.
    const std::vector<QPoint> boxExpected{{0, 0}, {1, 0}, {2, 0}, {6, 0}, {6, 1}, {6, 2}, {1, 3}, {2, 3}, {3, 3}};
    QCOMPARE(box, boxExpected);
    // A flat band passes its row twice; a dot met twice inverts nothing.
    const std::vector<QPoint> flat = RubberBandDots({0, 0, 5, 0});
    // Going right and coming back, x = 2 is lit on both passes and so cancels, leaving 0, 1, 3 and
    // 4.
    const std::vector<QPoint> flatExpected{{0, 0}, {1, 0}, {3, 0}, {4, 0}};
    QCOMPARE(flat, flatExpected);
    // A band of zero size has no dots at all.
    QVERIFY(RubberBandDots({7, 7, 7, 7}).empty());
    // Every dot lies in the region a paint must cover.
    const TRect upLeft{40, 30, 12, 5};
    const QRegion region = RubberBandRegion(upLeft);
    for (const QPoint &p : RubberBandDots(upLeft))
        QVERIFY(region.contains(p));
}

void TestZoomPan::dragDirectionsZoomOnePixelApart()
{
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    const QPoint a = fx.At(50, 40), b = fx.At(150, 120);
    // The vertical axes take the band's pixels as b.y then a.y, the reverse of the horizontal
    // order; shift moves the whole band by that many pixels.
    const auto expect = [&](int shift) {
        Ranges r;
        r[0] = RangeOf(PixelBandRange(*plot.LeftAxis(), b.y() + shift, a.y() + shift));
        r[1] = RangeOf(PixelBandRange(*plot.RightAxis(), b.y() + shift, a.y() + shift));
        r[2] = RangeOf(PixelBandRange(*plot.BottomAxis(), a.x() + shift, b.x() + shift));
        r[3] = RangeOf(PixelBandRange(*plot.TopAxis(), a.x() + shift, b.x() + shift));
        return r;
    };
    const Ranges downRight = expect(0);
    // An up-left drag normalizes to the same band moved one pixel right and down, hence the shift
    // of 1.
    const Ranges upLeft = expect(1);

    fx.Drag(a, b, Qt::ShiftModifier);
    QCOMPARE(RangesOf(plot), downRight);
    // The release ends the gesture.
    QCOMPARE(plot.MouseState(), Tgw_XYPlot::msIdle);

    // A Shift-click restores the ranges saved before the zoom.
    fx.ShiftClick(a);
    QCOMPARE(RangesOf(plot), fx.original);
    fx.Settle();
    // After the repaint the field is laid out as before the zoom.
    QCOMPARE(plot.FieldRect(), fx.f); // the same layout as before the zoom

    fx.Drag(b, a, Qt::ShiftModifier);
    QCOMPARE(RangesOf(plot), upLeft);
    // One pixel of the old mapping apart.
    const double pixel = 100.0 / plot.BottomAxis()->LineLen();
    QVERIFY(qAbs(upLeft[2].first - downRight[2].first - pixel) < 1e-9);
    QVERIFY(qAbs(upLeft[2].second - downRight[2].second - pixel) < 1e-9);
}

void TestZoomPan::smallBandNeitherZoomsNorSaves_data()
{
    QTest::addColumn<QPoint>("move");
    // Each row leaves the band under 3 pixels in one direction.
    QTest::newRow("one pixel high") << QPoint(60, 1);
    QTest::newRow("two pixels wide") << QPoint(2, 40);
    QTest::newRow("up-left, two pixels high") << QPoint(-60, -2);
}

void TestZoomPan::smallBandNeitherZoomsNorSaves()
{
    QFETCH(QPoint, move);
    Fixture fx;
    const QImage before = fx.Screen();
    const QPoint a = fx.At(100, 80);
    fx.Press(a, Qt::ShiftModifier);
    fx.Move(a + move, Qt::ShiftModifier);
    // Even a band too small to zoom puts the plot in the zooming state.
    QCOMPARE(fx.plot.MouseState(), Tgw_XYPlot::msZooming);
    fx.Release(a + move, Qt::ShiftModifier);
    QCOMPARE(RangesOf(fx.plot), fx.original);
    QVERIFY(NoneSaved(fx.plot));
    QVERIFY(fx.plot.LayoutValid()); // nothing to repaint but the band's pixels
    QCOMPARE(fx.Screen(), before);  // the band is erased all the same
    // The band's cursor override is removed on release.
    QVERIFY(NoCursorOverride());
}

void TestZoomPan::shiftClickRestoresOnce()
{
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    fx.Drag(fx.At(20, 20), fx.At(200, 150), Qt::ShiftModifier);
    const Ranges zoomed = RangesOf(plot);
    QVERIFY(zoomed != fx.original);
    fx.Settle();
    // A pan after the zoom changes the ranges again but saves nothing new.
    fx.Drag(fx.At(100, 100), fx.At(130, 90), Qt::ControlModifier);
    QVERIFY(RangesOf(plot) != zoomed);
    // The zoom saved the range of every axis.
    QVERIFY(plot.AllRangesSaved());

    fx.ShiftClick(fx.At(100, 100));
    QCOMPARE(RangesOf(plot), fx.original); // before the first zoom, not the last step
    QVERIFY(NoneSaved(plot));
    // The restore asks for a fresh layout.
    QVERIFY(!plot.LayoutValid());
    fx.Settle();

    fx.ShiftClick(fx.At(100, 100));
    QCOMPARE(RangesOf(plot), fx.original);
    // The second Shift-click finds nothing saved and leaves every flag set.
    QVERIFY(plot.LayoutValid()); // nothing saved: no repaint asked for
    QVERIFY(plot.FieldValid());
}

void TestZoomPan::ctrlDragMovesData_data()
{
    QTest::addColumn<QPoint>("drag");
    QTest::newRow("right") << QPoint(10, 0);
    QTest::newRow("down") << QPoint(0, 10);
    QTest::newRow("up-left") << QPoint(-7, -12);
}

void TestZoomPan::ctrlDragMovesData()
{
    QFETCH(QPoint, drag);
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    // The pan cursor shows as Qt's pointing hand while a pan is held.
    plot.SetPanCursor(cursors::crHandPoint);
    const QPoint a = fx.At(150, 100);
    // The data values under the pointer on each axis.
    const double xb = plot.BottomAxis()->PixelToValue(a.x()), xt = plot.TopAxis()->PixelToValue(a.x());
    const double yl = plot.LeftAxis()->PixelToValue(a.y()), yr = plot.RightAxis()->PixelToValue(a.y());

    fx.Press(a, Qt::ControlModifier);
    // A press alone only arms the pan.
    QCOMPARE(plot.MouseState(), Tgw_XYPlot::msPanPressed);
    QCOMPARE(OverrideShape(), Qt::PointingHandCursor);
    fx.Move(a, Qt::ControlModifier); // no movement yet
    QCOMPARE(plot.MouseState(), Tgw_XYPlot::msPanPressed);
    // Half the drag already turns the armed pan into a running one.
    fx.Move(a + drag / 2, Qt::ControlModifier);
    QCOMPARE(plot.MouseState(), Tgw_XYPlot::msPanning);
    fx.Move(a + drag, Qt::ControlModifier);
    // The layout stays while panning; frame and field are redrawn.
    QVERIFY(plot.LayoutValid());
    QVERIFY(!plot.FrameValid() && !plot.FieldValid());
    fx.Release(a + drag, Qt::ControlModifier);
    // The release removes the pan cursor.
    QVERIFY(NoCursorOverride());

    // The value picked under the pointer on every axis is under it again after the release: the
    // data moved with the mouse on all four axes.
    QCOMPARE(plot.BottomAxis()->ValueToPixel(xb), a.x() + drag.x());
    QCOMPARE(plot.TopAxis()->ValueToPixel(xt), a.x() + drag.x());
    QCOMPARE(plot.LeftAxis()->ValueToPixel(yl), a.y() + drag.y());
    QCOMPARE(plot.RightAxis()->ValueToPixel(yr), a.y() + drag.y());
    // The pan saved every axis range for a later restore.
    QVERIFY(plot.AllRangesSaved());
}

void TestZoomPan::gestureNeedsExactKeys_data()
{
    // Each row adds a key or uses another button; none of them starts a band or a pan.
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("Shift+Ctrl") << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier) << Qt::LeftButton;
    QTest::newRow("Shift+Alt") << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier) << Qt::LeftButton;
    QTest::newRow("Shift, right button") << Qt::KeyboardModifiers(Qt::ShiftModifier) << Qt::RightButton;
    QTest::newRow("Ctrl, middle button") << Qt::KeyboardModifiers(Qt::ControlModifier) << Qt::MiddleButton;
    QTest::newRow("no key") << Qt::KeyboardModifiers() << Qt::LeftButton;
}

void TestZoomPan::gestureNeedsExactKeys()
{
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(Qt::MouseButton, button);
    Fixture fx;
    const QPoint a = fx.At(100, 100), b = fx.At(160, 150);
    fx.Press(a, mods, button);
    fx.Move(b, mods, button);
    // Even after a move the plot stays idle.
    QCOMPARE(fx.plot.MouseState(), Tgw_XYPlot::msIdle);
    QVERIFY(NoCursorOverride());
    fx.Release(b, mods, button);
    QCOMPARE(RangesOf(fx.plot), fx.original);
    QVERIFY(NoneSaved(fx.plot));
}

void TestZoomPan::shiftDoubleClickStartsNothing()
{
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    const QPoint a = fx.At(100, 100), b = fx.At(160, 150);
    // The second press of a double click arrives as a double-click event.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(a), QPointF(plot.mapToGlobal(a)), Qt::LeftButton,
                    Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&plot, &dbl);
    // A double-click event with Shift never starts a band.
    QCOMPARE(plot.MouseState(), Tgw_XYPlot::msIdle);
    fx.Move(b, Qt::ShiftModifier);
    QCOMPARE(plot.MouseState(), Tgw_XYPlot::msIdle);
    fx.Release(b, Qt::ShiftModifier);
    QCOMPARE(RangesOf(plot), fx.original);
    // Nothing was zoomed or saved by the whole double-click sequence.
    QVERIFY(NoneSaved(plot));
}

void TestZoomPan::axisZoomHandlerRefuses_data()
{
    QTest::addColumn<bool>("refuseAll");
    QTest::newRow("every axis") << true;
    QTest::newRow("left axis only") << false;
}

void TestZoomPan::axisZoomHandlerRefuses()
{
    QFETCH(bool, refuseAll);
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    QList<Tgw_Axis *> asked;
    // Setting canZoom to false refuses the zoom of the axis passed in.
    plot.OnAxisZoom = [&](Tgw_Axis *axis, double &, double &, bool &canZoom) {
        asked << axis;
        if (refuseAll || axis == plot.LeftAxis())
            canZoom = false;
    };
    fx.Drag(fx.At(20, 20), fx.At(200, 150), Qt::ShiftModifier);
    // The handler is asked about every axis, horizontal pair first.
    QCOMPARE(asked, (QList<Tgw_Axis *>{plot.BottomAxis(), plot.TopAxis(), plot.LeftAxis(), plot.RightAxis()}));
    const Ranges r = RangesOf(plot);
    QCOMPARE(r[0], fx.original[0]); // left refused in both rows
    // In the left-only row the other three axes zoom.
    QCOMPARE(r[1] == fx.original[1], refuseAll);
    QCOMPARE(r[2] == fx.original[2], refuseAll);
    QCOMPARE(r[3] == fx.original[3], refuseAll);
    // The ranges are saved even when every axis refuses.
    QVERIFY(plot.AllRangesSaved());
    QVERIFY(!plot.LayoutValid()); // invalidated all the same
    fx.Settle();

    // The ranges saved by the refused zoom are the ones a Shift-click brings back.
    fx.Drag(fx.At(100, 100), fx.At(120, 110), Qt::ControlModifier);
    QVERIFY(RangesOf(plot) != r);
    fx.ShiftClick(fx.At(100, 100));
    QCOMPARE(RangesOf(plot), fx.original);
}

void TestZoomPan::oneDirectionZoom_data()
{
    QTest::addColumn<int>("dirs");
    QTest::newRow("horizontal") << int(zpdHorizontal);
    QTest::newRow("vertical") << int(zpdVertical);
}

void TestZoomPan::oneDirectionZoom()
{
    QFETCH(int, dirs);
    const bool horizontal = dirs == zpdHorizontal;
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    plot.SetZoom(Tgw_zpDirections(dirs));
    const QPoint a = fx.At(50, 40), b = fx.At(150, 120);
    const Range bottom = RangeOf(PixelBandRange(*plot.BottomAxis(), a.x(), b.x()));
    const Range left = RangeOf(PixelBandRange(*plot.LeftAxis(), b.y(), a.y()));

    fx.Press(a, Qt::ShiftModifier);
    // The stored corner sits on the field's edge, so the smallest move starts the band.
    fx.Move(a + QPoint(1, 1), Qt::ShiftModifier);
    QCOMPARE(plot.MouseState(), Tgw_XYPlot::msZooming);
    fx.Move(b, Qt::ShiftModifier);
    // Across the direction that does not zoom, the band spans the whole field.
    const TRect band = plot.DragRect();
    if (horizontal) {
        QCOMPARE(band.Top, fx.f.Top);
        QCOMPARE(band.Bottom, fx.f.Bottom);
    } else {
        QCOMPARE(band.Left, fx.f.Left);
        QCOMPARE(band.Right, fx.f.Right);
    }
    fx.Release(b, Qt::ShiftModifier);

    // Only the pair of axes in the zoom direction changes; the second axis of that pair spans
    // another range, so it is only checked to have moved.
    const Ranges r = RangesOf(plot);
    if (horizontal) {
        QCOMPARE(r[2], bottom);
        QVERIFY(r[3] != fx.original[3]);
        QCOMPARE(r[0], fx.original[0]);
        QCOMPARE(r[1], fx.original[1]);
    } else {
        QCOMPARE(r[0], left);
        QVERIFY(r[1] != fx.original[1]);
        QCOMPARE(r[2], fx.original[2]);
        QCOMPARE(r[3], fx.original[3]);
    }
}

void TestZoomPan::rubberBandOverPicture_data()
{
    QTest::addColumn<bool>("buffered");
    QTest::newRow("buffered") << true;
    QTest::newRow("direct") << false;
}

void TestZoomPan::rubberBandOverPicture()
{
    QFETCH(bool, buffered);
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    // Both rows start from the fixture's buffered plot; the direct row switches the buffer off
    // here.
    plot.SetBufferedDisplay(buffered);
    plot.SetXCursorVal(30);
    // The cursor line runs through where the band is drawn.
    plot.SetXCursorOn(true); // the cursor line crosses the band
    const QImage before = fx.Screen();
    // The grab covers the whole widget, so pixel comparisons line up.
    QCOMPARE(before.size(), plot.size());
    // Draw counters before the band, to check that moving it redraws nothing.
    const int curveDraws = fx.series.draws;
    const int fieldDraws = fx.fieldDraws;

    const QPoint a = fx.At(200, 150);
    fx.Press(a, Qt::ShiftModifier);
    fx.Move(fx.At(20, 30), Qt::ShiftModifier);
    // While a band is drawn the override cursor is a cross.
    QCOMPARE(OverrideShape(), Qt::CrossCursor);
    // The screen shows the old picture with only the band's dots inverted, the cursor line
    // included.
    QCOMPARE(fx.Screen(), WithBand(before, plot.DragRect()));

    // Moving erases the old band exactly and shows the new one.
    fx.Move(fx.At(120, 170), Qt::ShiftModifier);
    fx.Move(fx.At(260, 90), Qt::ShiftModifier);
    // After two more moves no trace of the earlier bands remains.
    QCOMPARE(fx.Screen(), WithBand(before, plot.DragRect()));
    if (buffered) { // a direct paint has no picture to copy from
        QCOMPARE(fx.series.draws, curveDraws);
        QCOMPARE(fx.fieldDraws, fieldDraws);
        QVERIFY(plot.FieldValid() && plot.FrameValid());
    }

    // Back to a band under 3 pixels: released without a zoom, the picture is as it was.
    fx.Move(a + QPoint(2, 40), Qt::ShiftModifier);
    fx.Release(a + QPoint(2, 40), Qt::ShiftModifier);
    QCOMPARE(fx.Screen(), before);
    // In the buffered row the curve was not redrawn to erase the band.
    QVERIFY(!buffered || fx.series.draws == curveDraws);
    QVERIFY(NoCursorOverride());
}

void TestZoomPan::applicationSeesGesturesAfterThePlot()
{
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    QList<QList<int>> ups, downs;
    QList<int> moveStates;
    plot.OnMouseDown = [&](Tgw_XYPlot *, Qt::MouseButton, TShiftState s, int, int) {
        // Each down records the reported shift state and the plot's state at that moment.
        downs << QList<int>{s, plot.MouseState()};
    };
    plot.OnMouseMove = [&](Tgw_XYPlot *, TShiftState, int, int) { moveStates << plot.MouseState(); };
    plot.OnMouseUp = [&](Tgw_XYPlot *, Qt::MouseButton b, TShiftState s, int, int) {
        ups << QList<int>{int(b), s, plot.MouseState()};
    };
    fx.Drag(fx.At(20, 20), fx.At(200, 150), Qt::ShiftModifier); // zoom
    fx.Settle();
    fx.ShiftClick(fx.At(50, 50));                                   // unzoom
    fx.Drag(fx.At(100, 100), fx.At(120, 90), Qt::ControlModifier); // pan
    fx.Press(fx.At(60, 60), Qt::NoModifier);                        // a plain click
    fx.Release(fx.At(60, 60), Qt::NoModifier);

    const int left = int(Qt::LeftButton);
    // Down: the shift state with the left button, after the plot has started its gesture.
    QCOMPARE(downs, (QList<QList<int>>{{9, 1}, {9, 1}, {12, 3}, {8, 0}}));
    // Only the two drags send a move, so only two states are recorded.
    QCOMPARE(moveStates, (QList<int>{2, 4}));
    // Up: the modifiers without the released button, with the plot idle again.
    QCOMPARE(ups, (QList<QList<int>>{{left, 1, 0}, {left, 1, 0}, {left, 4, 0}, {left, 0, 0}}));
}

void TestZoomPan::nothingPastTheLargestDouble_data()
{
    QTest::addColumn<bool>("pan");
    // Horizontal ends are pixel offsets from the field's right edge.
    QTest::addColumn<int>("fromX"); // relative to the field's right edge
    QTest::addColumn<int>("toX");
    QTest::newRow("band from inside to far past the right edge") << false << -200 << 4000;
    QTest::newRow("band wholly past the right edge") << false << 3000 << 4000;
    QTest::newRow("band from far past the left edge") << false << -4000 << -200;
    // A pan step 1000 pixels to the left.
    QTest::newRow("pan step past the largest double") << true << -100 << -1100;
}

// An axis near the largest double: a band or a pan step whose range would not
// be finite leaves that axis as it was; the other axes follow as usual.
void TestZoomPan::nothingPastTheLargestDouble()
{
    QFETCH(bool, pan);
    QFETCH(int, fromX);
    QFETCH(int, toX);
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    // With a span of 1e308, pixels past the right edge map to values that are not finite.
    plot.BottomAxis()->SetMinMax(0, 1e308);
    fx.Settle();
    const Range bottom{plot.BottomAxis()->Min(), plot.BottomAxis()->Max()};
    const Range top{plot.TopAxis()->Min(), plot.TopAxis()->Max()};
    // Vertically both points stay inside the field, so the left and right axes take part normally.
    const QPoint from(fx.f.Right + fromX, fx.At(0, 40).y()), to(fx.f.Right + toX, fx.At(0, 120).y());
    if (pan) {
        fx.Press(from, Qt::ControlModifier);
        fx.Move(to, Qt::ControlModifier);
        fx.Release(to, Qt::ControlModifier);
    } else {
        fx.Drag(from, to, Qt::ShiftModifier);
    }
    QVERIFY(NoCursorOverride());
    // The bottom axis keeps the range it had before the gesture.
    QCOMPARE((Range{plot.BottomAxis()->Min(), plot.BottomAxis()->Max()}), bottom);
    // Every axis ends finite and in increasing order.
    for (const Tgw_Axis *axis : {plot.LeftAxis(), plot.RightAxis(), plot.BottomAxis(), plot.TopAxis()})
        QVERIFY(std::isfinite(axis->Min()) && std::isfinite(axis->Max()) && axis->Min() < axis->Max());
    // The top axis spans 50: its part of the same gesture is finite and done.
    QVERIFY((Range{plot.TopAxis()->Min(), plot.TopAxis()->Max()}) != top);
    // The left axis followed the gesture as usual.
    QVERIFY((Range{plot.LeftAxis()->Min(), plot.LeftAxis()->Max()}) != fx.original[0]);
}

void TestZoomPan::failingZoomHandlerStillEndsGesture()
{
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    FailureLog failures;
    // The handler throws for the first axis it is asked about.
    plot.OnAxisZoom = [](Tgw_Axis *, double &, double &, bool &) { throw std::runtime_error("refused"); };
    fx.Press(fx.At(20, 20), Qt::ShiftModifier);
    fx.Move(fx.At(200, 150), Qt::ShiftModifier);
    fx.Release(fx.At(200, 150), Qt::ShiftModifier);
    // Reported by the release itself: nothing is thrown through the toolkit.
    QCOMPARE(failures.Texts, QStringList{"refused"});
    // The gesture ended despite the exception.
    QCOMPARE(plot.MouseState(), Tgw_XYPlot::msIdle);
    QVERIFY(NoCursorOverride());
    // The next move draws no band.
    fx.Move(fx.At(100, 100), Qt::NoModifier, Qt::NoButton);
    QCOMPARE(plot.MouseState(), Tgw_XYPlot::msIdle);
}

void TestZoomPan::plotGoneMidDragLeavesNoCursor()
{
    {
        Fixture fx;
        fx.plot.SetPanCursor(cursors::crHandPoint);
        // Sent by hand: QTest would go on believing the button held.
        const QPoint a = fx.At(100, 100);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(a), QPointF(fx.plot.mapToGlobal(a)), Qt::LeftButton,
                          Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(&fx.plot, &press);
        // This move starts the pan and sets the hand cursor.
        fx.Move(fx.At(110, 100), Qt::ControlModifier);
        QCOMPARE(OverrideShape(), Qt::PointingHandCursor);
    }
    // Destroying the plot removed its override cursor.
    QVERIFY(NoCursorOverride());
}

void TestZoomPan::wheelSpanFactor()
{
    // The factor is 0.8 to the power delta / 120: one notch away shrinks the span to 0.8, one
    // towards grows it to 1.25, two notches give 0.64 and zero gives 1.
    QCOMPARE(WheelSpanFactor(120), 0.8);
    QCOMPARE(WheelSpanFactor(-120), 1.25);
    QCOMPARE(WheelSpanFactor(240), 0.64);
    QCOMPARE(WheelSpanFactor(0), 1.0);
    // Parts of a notch compose to the notch.
    QCOMPARE(WheelSpanFactor(30) * WheelSpanFactor(90), 0.8);
    // Collapsing or overflowing ranges are refused, not widened.
    QVERIFY(!ZoomedAbout(1.0, std::nextafter(1.0, 2.0), 1.0, 0.5));
    // Doubling a span of 1e308 overflows.
    QVERIFY(!ZoomedAbout(0, 1e308, 0, 2.0));
    // About 20 with factor 0.5: the distances 20 and 80 halve to 10 and 30, giving 10 to 60.
    const auto r = ZoomedAbout(0, 100, 20, 0.5);
    QVERIFY(r);
    QCOMPARE(RangeOf(*r), (Range{10, 60}));
}

void TestZoomPan::wheelZoomsAboutPointer_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<double>("factor"); // of the span
    QTest::newRow("notch away: in") << 120 << false << 0.8;
    QTest::newRow("notch towards: out") << -120 << false << 1.25;
    QTest::newRow("two notches in one event") << 240 << false << 0.64;
    // 60 is half a notch: 0.8 to the power 0.5, which equals 1 / sqrt(1.25).
    QTest::newRow("half a notch of a fine wheel") << 60 << false << 1 / std::sqrt(1.25);
    // Ctrl zooms the vertical pair instead of the horizontal one.
    QTest::newRow("Ctrl: notch in") << 120 << true << 0.8;
    QTest::newRow("Ctrl: notch out") << -120 << true << 1.25;
}

void TestZoomPan::wheelZoomsAboutPointer()
{
    QFETCH(int, delta);
    QFETCH(bool, ctrl);
    QFETCH(double, factor);
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    plot.SetWheelZoom(true);
    const QPoint a = fx.At(150, 100);
    // A plain wheel zooms the bottom and top axes, Ctrl the left and right ones.
    Tgw_Axis *const zoomed[2] = {ctrl ? plot.LeftAxis() : plot.BottomAxis(), ctrl ? plot.RightAxis() : plot.TopAxis()};
    // The pointer's coordinate along the zoomed direction.
    const int p = ctrl ? a.y() : a.x();
    double at[2];
    Ranges expected = fx.original;
    for (int i = 0; i < 2; ++i) {
        at[i] = zoomed[i]->PixelToValue(p);
        const size_t k = ctrl ? size_t(i) : size_t(2 + i);
        // Each side's distance from the value under the pointer scales by the factor; k picks the
        // pair's slots in Ranges, 0 and 1 for the vertical axes, 2 and 3 for the horizontal ones.
        expected[k] = {at[i] - (at[i] - zoomed[i]->Min()) * factor, at[i] + (zoomed[i]->Max() - at[i]) * factor};
    }
    QList<Tgw_Axis *> asked;
    // The handler only records which axes it is asked about.
    plot.OnAxisZoom = [&](Tgw_Axis *axis, double &, double &, bool &) { asked << axis; };

    QVERIFY(fx.Wheel(a, delta, ctrl ? Qt::ControlModifier : Qt::NoModifier));
    // Only the two zoomed axes are asked, in pair order.
    QCOMPARE(asked, (QList<Tgw_Axis *>{zoomed[0], zoomed[1]}));
    const Ranges r = RangesOf(plot);
    for (size_t k = 0; k < 4; ++k) { // to the last bits or so; the other direction as it was
        QCOMPARE(r[k].first, expected[k].first);
        QCOMPARE(r[k].second, expected[k].second);
    }
    for (int i = 0; i < 2; ++i)
        QCOMPARE(zoomed[i]->ValueToPixel(at[i]), p); // the value stays under the pointer
    QVERIFY(plot.AllRangesSaved());
    // The zoom saves the ranges and asks for a new layout.
    QVERIFY(!plot.LayoutValid());

    // Back the other way before a repaint moves the field: the range it had.
    QVERIFY(fx.Wheel(a, -delta, ctrl ? Qt::ControlModifier : Qt::NoModifier));
    for (int i = 0; i < 2; ++i) {
        const size_t k = ctrl ? size_t(i) : size_t(2 + i);
        // QCOMPARE compares doubles fuzzily, so the opposite turn restores the range to within
        // that tolerance.
        QCOMPARE(zoomed[i]->Min(), fx.original[k].first);
        QCOMPARE(zoomed[i]->Max(), fx.original[k].second);
    }
}

void TestZoomPan::wheelPassedOn_data()
{
    QTest::addColumn<bool>("on");
    // Wheel positions are offsets from the field's top-left corner.
    QTest::addColumn<QPoint>("at"); // relative to the field
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<int>("zoomDirs");
    QTest::addColumn<bool>("tilted");
    QTest::addColumn<bool>("dragging");
    const Qt::KeyboardModifiers none;
    // Each row is a case where the plot must pass the wheel on.
    QTest::newRow("off by default") << false << QPoint(100, 100) << none << int(zpdBoth) << false << false;
    // Outside the field the wheel is passed on.
    QTest::newRow("left of the field") << true << QPoint(-5, 100) << none << int(zpdBoth) << false << false;
    QTest::newRow("below the field") << true << QPoint(100, 1000) << none << int(zpdBoth) << false << false;
    // Shift, alone or with Ctrl, is not a wheel-zoom key.
    QTest::newRow("Shift") << true << QPoint(100, 100) << Qt::KeyboardModifiers(Qt::ShiftModifier) << int(zpdBoth)
                           << false << false;
    QTest::newRow("Ctrl+Shift") << true << QPoint(100, 100)
                                << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << int(zpdBoth)
                                << false << false;
    // The plain wheel needs horizontal zoom, the Ctrl wheel vertical zoom; with that direction
    // off, the event is passed on.
    QTest::newRow("plain, zoom vertical only") << true << QPoint(100, 100) << none << int(zpdVertical) << false
                                               << false;
    QTest::newRow("Ctrl, zoom horizontal only") << true << QPoint(100, 100)
                                                << Qt::KeyboardModifiers(Qt::ControlModifier) << int(zpdHorizontal)
                                                << false << false;
    QTest::newRow("tilted wheel") << true << QPoint(100, 100) << none << int(zpdBoth) << true << false;
    // A wheel turned while a pan is pressed is passed on.
    QTest::newRow("during a pan") << true << QPoint(100, 100) << none << int(zpdBoth) << false << true;
}

void TestZoomPan::wheelPassedOn()
{
    QFETCH(bool, on);
    QFETCH(QPoint, at);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(int, zoomDirs);
    QFETCH(bool, tilted);
    QFETCH(bool, dragging);
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    // Wheel zoom is off unless switched on.
    QVERIFY(!plot.WheelZoom());
    plot.SetWheelZoom(on);
    plot.SetZoom(Tgw_zpDirections(zoomDirs));
    if (dragging)
        fx.Press(fx.At(50, 50), Qt::ControlModifier);
    QVERIFY(!fx.Wheel(fx.At(at.x(), at.y()), 120, mods, tilted));
    QCOMPARE(RangesOf(plot), fx.original);
    QVERIFY(NoneSaved(plot));
    QVERIFY(plot.LayoutValid() && plot.FieldValid()); // no repaint asked for
    if (dragging)
        fx.Release(fx.At(50, 50), Qt::ControlModifier);
}

void TestZoomPan::wheelZoomUndoneByShiftClick()
{
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    plot.SetWheelZoom(true);
    // A handler that refuses the top axis: asked all the same, and its range
    // stays saved for the undo.
    plot.OnAxisZoom = [&](Tgw_Axis *axis, double &, double &, bool &canZoom) { canZoom = axis != plot.TopAxis(); };
    // Three turns at different points with repaints in between, the last one zooming the vertical
    // pair out with Ctrl.
    QVERIFY(fx.Wheel(fx.At(60, 80), 120));
    fx.Settle();
    QVERIFY(fx.Wheel(fx.At(200, 40), 240));
    fx.Settle();
    QVERIFY(fx.Wheel(fx.At(200, 40), -120, Qt::ControlModifier));
    fx.Settle();
    const Ranges r = RangesOf(plot);
    QVERIFY(r[0] != fx.original[0] && r[1] != fx.original[1] && r[2] != fx.original[2]);
    // The refused top axis never moved.
    QCOMPARE(r[3], fx.original[3]);
    // A pan on top of the wheel zooms.
    fx.Drag(fx.At(100, 100), fx.At(130, 90), Qt::ControlModifier);

    fx.ShiftClick(fx.At(100, 100));
    QCOMPARE(RangesOf(plot), fx.original); // before the first notch, exactly
    // The restore emptied every saved range.
    QVERIFY(NoneSaved(plot));
}

// A zoom out past the largest double leaves that axis; the other of the pair zooms.
void TestZoomPan::wheelPastTheLargestDouble()
{
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    plot.SetWheelZoom(true);
    // Zooming out by 1.25 would take this span to 2e308, which is not finite.
    plot.BottomAxis()->SetMinMax(0, 1.6e308);
    fx.Settle();
    const Range top{plot.TopAxis()->Min(), plot.TopAxis()->Max()};
    QVERIFY(fx.Wheel(fx.At(10, 100), -120));
    QCOMPARE((Range{plot.BottomAxis()->Min(), plot.BottomAxis()->Max()}), (Range{0, 1.6e308}));
    // The top axis of the same pair still zoomed out.
    QVERIFY((Range{plot.TopAxis()->Min(), plot.TopAxis()->Max()}) != top);
}

void TestZoomPan::failingHandlerDuringWheel()
{
    Fixture fx;
    Tgw_XYPlot &plot = fx.plot;
    plot.SetWheelZoom(true);
    FailureLog failures;
    plot.OnAxisZoom = [](Tgw_Axis *, double &, double &, bool &) { throw std::runtime_error("refused"); };
    // The event is still accepted although the handler throws.
    QVERIFY(fx.Wheel(fx.At(100, 100), 120));
    // Reported by the wheel event itself: nothing is thrown through the toolkit.
    QCOMPARE(failures.Texts, QStringList{"refused"});
    // No axis changed.
    QCOMPARE(RangesOf(plot), fx.original);
    fx.ShiftClick(fx.At(100, 100)); // the saved ranges are not left behind
    // The Shift-click emptied every saved range.
    QVERIFY(NoneSaved(plot));
}

QTEST_MAIN(TestZoomPan)
#include "tst_zoompan.moc"
