/*
 * Tests TColorRefBtn, a colour swatch button: its default size and colour, where the swatch sits,
 * the pixels it paints when up, down and disabled, when it repaints, and which handlers and signal
 * fire for each mouse sequence. Mouse input goes through Send, which delivers each event straight
 * to the widget with no window around it, and pixels are checked on an offscreen Render over a
 * magenta background. The handler cases log what each handler receives, so the order and the
 * Pressed state during callbacks can be compared as one list. A last group makes each handler
 * throw and checks that the failure reaches FailureLog while the button still comes back up.
 */
#include "FailureLog.h"
#include "TColorRefBtn.h"

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Black = 0xFF000000;

// The magenta fill shows through wherever the button paints nothing, so an unpainted pixel cannot
// pass for the face colour.
QImage Render(TColorRefBtn &btn)
{
    QImage img(btn.size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    btn.render(&img);
    return img;
}

// Sends one mouse event straight to the button, as the window would after
// grabbing the mouse on the press.
void Send(TColorRefBtn &btn, QEvent::Type type, Qt::MouseButton button, QPoint pos,
          Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Qt reports the buttons still held after the event, so a release carries none, while a press
    // or move carries its own button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), btn.mapToGlobal(QPointF(pos)), button, held, mods);
    QCoreApplication::sendEvent(&btn, &e);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int Count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++Count;
        // Returning false lets every paint go on to the button, so counting does not change what
        // is drawn.
        return false;
    }
};

} // namespace

class TestColorRefBtn : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void swatchRect_data();
    void swatchRect();
    void swatchPixels_data();
    void swatchPixels();
    void bevelSinksWhilePressed();
    void disabledShowsEmptyFace();
    void setColorRepaintsOnlyOnChange();
    void clickEvents();
    void clickNeedsLeftButtonReleasedOver();
    void doubleClick();
    void failingHandlerIsReportedAndButtonComesUp_data();
    void failingHandlerIsReportedAndButtonComesUp();
};

void TestColorRefBtn::defaults()
{
    TColorRefBtn btn;
    // A new button is 45 x 20, takes no focus, and its Color property reads the same value as
    // Color().
    QCOMPARE(btn.size(), QSize(45, 20));
    QCOMPARE(btn.Color(), colors::clWindow);
    QVERIFY(!btn.Pressed());
    QCOMPARE(btn.focusPolicy(), Qt::NoFocus);
    QCOMPARE(btn.property("Color").toInt(), colors::clWindow);
}

void TestColorRefBtn::swatchRect_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QRect>("swatch");
    // The settings pane's 53 x 20 button: 45 x 12 including the outline.
    QTest::newRow("53x20") << QSize(53, 20) << false << QRect(4, 4, 45, 12);
    // Pressing moves the swatch one pixel right and down; its size stays the same.
    QTest::newRow("53x20 pressed") << QSize(53, 20) << true << QRect(5, 5, 45, 12);
    // The swatch is the client less 4 pixels on each side: 45 - 8 = 37 wide and 20 - 8 = 12 high.
    QTest::newRow("new 45x20") << QSize(45, 20) << false << QRect(4, 4, 37, 12);
}

void TestColorRefBtn::swatchRect()
{
    QFETCH(QSize, client);
    QFETCH(bool, pressed);
    QFETCH(QRect, swatch);
    QCOMPARE(TColorRefBtn::SwatchRect(client, pressed), swatch);
}

void TestColorRefBtn::swatchPixels_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::newRow("released") << false;
    QTest::newRow("pressed") << true;
}

void TestColorRefBtn::swatchPixels()
{
    QFETCH(bool, pressed);
    TColorRefBtn btn;
    btn.resize(53, 20);
    btn.SetColor(colors::clRed);
    // The left press at (10, 10) lies within the button, so it sinks before the render.
    if (pressed)
        Send(btn, QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
    QCOMPARE(btn.Pressed(), pressed);
    const QImage img = Render(btn);

    const QRect swatch = TColorRefBtn::SwatchRect({53, 20}, pressed);
    // The swatch rect includes a one-pixel outline; fill is the part inside that outline.
    const QRect fill = swatch.adjusted(1, 1, -1, -1);
    const QRect face = QRect(0, 0, 53, 20).adjusted(2, 2, -2, -2); // inside the bevel
    const QRgb faceColor = btn.palette().button().color().rgb();
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 53; ++x) {
            const QPoint p(x, y);
            // Inside the outline is red, the outline itself black, and everything else within the
            // face the palette's button colour.
            const QRgb expected = fill.contains(p) ? Red : swatch.contains(p) ? Black : faceColor;
            // Pixels on the two-pixel bevel are left unchecked unless the swatch covers them.
            if (face.contains(p) || swatch.contains(p))
                QVERIFY2(img.pixel(p) == expected, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
    // Releasing puts the swatch back.
    Send(btn, QEvent::MouseButtonRelease, Qt::LeftButton, {10, 10});
    QVERIFY(!btn.Pressed());
    const QImage after = Render(btn);
    // The released swatch is (4, 4, 45, 12), whose corners are (4, 4) and (48, 15); (49, 16) lies
    // just outside it and shows the face again.
    QCOMPARE(after.pixel(4, 4), Black);
    QCOMPARE(after.pixel(48, 15), Black);
    QCOMPARE(after.pixel(49, 16), faceColor);
}

void TestColorRefBtn::bevelSinksWhilePressed()
{
    TColorRefBtn btn;
    const QPalette &pal = btn.palette();
    const QImage up = Render(btn);
    // Up, the top-left corner has the light colour and the bottom-right the shadow colour;
    // pressing swaps them.
    QCOMPARE(up.pixel(0, 0), pal.light().color().rgb());
    QCOMPARE(up.pixel(44, 19), pal.shadow().color().rgb());

    // The right button sinks the face too, though only the left one can click.
    Send(btn, QEvent::MouseButtonPress, Qt::RightButton, {3, 3});
    QVERIFY(btn.Pressed());
    const QImage down = Render(btn);
    QCOMPARE(down.pixel(0, 0), pal.shadow().color().rgb());
    QCOMPARE(down.pixel(44, 19), pal.light().color().rgb());

    Send(btn, QEvent::MouseButtonRelease, Qt::RightButton, {3, 3});
    // After the release the render equals the first one, pixel for pixel.
    QCOMPARE(Render(btn), up);
}

void TestColorRefBtn::disabledShowsEmptyFace()
{
    TColorRefBtn btn;
    btn.resize(53, 20);
    btn.setEnabled(false);
    const QImage before = Render(btn);
    const QRgb faceColor = btn.palette().button().color().rgb();
    // Disabled, the whole area inside the bevel is face colour: no swatch or outline is painted.
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 51; ++x)
            QCOMPARE(before.pixel(x, y), faceColor);

    // A new colour shows only once the button is enabled again; a disabled
    // button takes no mouse presses either.
    btn.SetColor(colors::clRed);
    Send(btn, QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
    QVERIFY(!btn.Pressed());
    QCOMPARE(Render(btn), before);
    btn.setEnabled(true);
    // Enabling alone brings back the swatch, in the colour set while disabled.
    QCOMPARE(Render(btn).pixel(10, 10), Red);
}

void TestColorRefBtn::setColorRepaintsOnlyOnChange()
{
    TColorRefBtn btn;
    btn.show();
    QVERIFY(QTest::qWaitForWindowExposed(&btn));
    PaintCounter counter;
    btn.installEventFilter(&counter);
    // The paints of the first show are handled before the count is zeroed, so only the paints
    // caused by SetColor are counted.
    QCoreApplication::processEvents();
    counter.Count = 0;

    btn.SetColor(colors::clBlue);
    QCOMPARE(btn.Color(), colors::clBlue);
    // The repaint is queued, so QTRY_COMPARE waits for it to arrive.
    QTRY_COMPARE(counter.Count, 1);
    // Setting the colour the button already has queues no paint, so the count stays 1 after events
    // are processed.
    btn.SetColor(colors::clBlue);
    QCoreApplication::processEvents();
    QCOMPARE(counter.Count, 1);
}

void TestColorRefBtn::clickEvents()
{
    TColorRefBtn btn;
    QStringList log;
    // Each handler receives the sender; the mouse handlers also get the button, the shift state
    // and the local coordinates.
    btn.OnMouseDown = [&](TColorRefBtn *sender, Qt::MouseButton button, TShiftState shift, int x, int y) {
        QCOMPARE(sender, &btn);
        log << QStringLiteral("down %1 %2 %3,%4").arg(int(button)).arg(shift).arg(x).arg(y);
    };
    btn.OnMouseUp = [&](TColorRefBtn *, Qt::MouseButton button, TShiftState shift, int x, int y) {
        log << QStringLiteral("up %1 %2 %3,%4").arg(int(button)).arg(shift).arg(x).arg(y);
    };
    btn.OnMouseMove = [&](TColorRefBtn *, TShiftState shift, int x, int y) {
        log << QStringLiteral("move %1 %2,%3").arg(shift).arg(x).arg(y);
    };
    btn.OnClick = [&](TColorRefBtn *sender) {
        QCOMPARE(sender, &btn);
        log << (btn.Pressed() ? "click pressed" : "click released");
    };
    // The spy checks that the Qt clicked signal fires alongside OnClick.
    QSignalSpy clicked(&btn, &TColorRefBtn::clicked);

    Send(btn, QEvent::MouseButtonPress, Qt::LeftButton, {7, 8}, Qt::ShiftModifier);
    Send(btn, QEvent::MouseMove, Qt::NoButton, {9, 8});
    // The release reports no held buttons, so its shift state reads 0, like the move's.
    Send(btn, QEvent::MouseButtonRelease, Qt::LeftButton, {9, 8});
    // Shift 1 + left 8; the button is still held down while the handlers run.
    QCOMPARE(log, QStringList({"down 1 9 7,8", "move 0 9,8", "up 1 0 9,8", "click pressed"}));
    QCOMPARE(clicked.count(), 1);
    // The face comes up only after the handlers have returned.
    QVERIFY(!btn.Pressed());
}

void TestColorRefBtn::clickNeedsLeftButtonReleasedOver()
{
    TColorRefBtn btn;
    int clicks = 0;
    btn.OnClick = [&](TColorRefBtn *) { ++clicks; };

    // A right-button press and release sinks and raises the face but never clicks.
    Send(btn, QEvent::MouseButtonPress, Qt::RightButton, {5, 5});
    Send(btn, QEvent::MouseButtonRelease, Qt::RightButton, {5, 5});
    QCOMPARE(clicks, 0);

    // Dragged off before release: no click, but the face comes back up.
    Send(btn, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    QVERIFY(btn.Pressed());
    // (60, 5) lies beyond the button's 45-pixel width.
    Send(btn, QEvent::MouseButtonRelease, Qt::LeftButton, {60, 5});
    QCOMPARE(clicks, 0);
    QVERIFY(!btn.Pressed());

    // A release without a press of its own is no click.
    Send(btn, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    QCOMPARE(clicks, 0);
}

void TestColorRefBtn::doubleClick()
{
    TColorRefBtn btn;
    int clicks = 0, doubles = 0;
    TShiftState lastDown = 0;
    btn.OnClick = [&](TColorRefBtn *) { ++clicks; };
    btn.OnDblClick = [&](TColorRefBtn *) { ++doubles; };
    btn.OnMouseDown = [&](TColorRefBtn *, Qt::MouseButton, TShiftState shift, int, int) { lastDown = shift; };

    Send(btn, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    Send(btn, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    // The double-click event takes the place of the second press: it sinks the face and reports
    // ssLeft with ssDouble to OnMouseDown.
    Send(btn, QEvent::MouseButtonDblClick, Qt::LeftButton, {5, 5});
    QVERIFY(btn.Pressed());
    QCOMPARE(lastDown, TShiftState(shift::ssLeft | shift::ssDouble));
    Send(btn, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    // The second release fires OnDblClick and not OnClick, so only the first press and release
    // counts as a click.
    QCOMPARE(doubles, 1);
    QCOMPARE(clicks, 1);
    QVERIFY(!btn.Pressed());
}

void TestColorRefBtn::failingHandlerIsReportedAndButtonComesUp_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("reports");
    // A click, then a double click: the down and up handlers run twice.
    QTest::newRow("mouse down") << "down" << 2;
    // The move, click and double-click handlers each run once in the sequence below.
    QTest::newRow("mouse move") << "move" << 1;
    QTest::newRow("mouse up") << "up" << 2;
    QTest::newRow("click") << "click" << 1;
    QTest::newRow("double click") << "double" << 1;
}

void TestColorRefBtn::failingHandlerIsReportedAndButtonComesUp()
{
    QFETCH(QString, handler);
    QFETCH(int, reports);
    TColorRefBtn btn;
    FailureLog failures;
    // One generic lambda fits every handler type and throws from any of them.
    const auto fail = [](auto &&...) { throw std::runtime_error("handler failed"); };
    if (handler == "down")
        btn.OnMouseDown = fail;
    else if (handler == "move")
        btn.OnMouseMove = fail;
    else if (handler == "up")
        btn.OnMouseUp = fail;
    else if (handler == "click")
        btn.OnClick = fail;
    else
        btn.OnDblClick = fail;
    Send(btn, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    Send(btn, QEvent::MouseMove, Qt::NoButton, {9, 5});
    Send(btn, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    // Even when a handler throws partway through the sequence, the release still clears the
    // pressed state.
    QVERIFY(!btn.Pressed());
    Send(btn, QEvent::MouseButtonDblClick, Qt::LeftButton, {5, 5});
    Send(btn, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    QVERIFY(!btn.Pressed());
    // Each throw is reported once, as its message, and none escapes sendEvent to end the test.
    QCOMPARE(failures.Texts, QStringList(reports, QStringLiteral("handler failed")));
}

// QTEST_MAIN, not the GUI-less form, because the widget needs a QApplication.
QTEST_MAIN(TestColorRefBtn)
#include "tst_colorrefbtn.moc"
