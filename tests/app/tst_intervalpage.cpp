/*
 * Drives the interval page of the main window through mouse events on the plot, where clicks set,
 * move and remove the A and B markers. The test reads back the eight readout labels, the marker
 * widgets, painted pixels and the status bar. The helpers turn times into pixels through the
 * plot's current bottom axis, so Load sets a fixed view of -0.5 .. 2 s and paints it before any
 * click, and tests that change the view paint again before clicking. Message dialogs go through a
 * hook into errors_, which init resets and cleanup removes after the form is gone. The recordings
 * have three waveforms in which waveform w at sample i is i × 10 + w, and the expected readouts
 * are worked out from that.
 */
#include "Dialogs.h"
#include "FormFixture.h"
#include "TForm1.h"
#include "TSciLabel.h"
#include "TStatusBar.h"
#include "TestFiles.h"
#include "Tgw_ImageMarker.h"
#include "Tgw_LineMarker.h"
#include "Tgw_XYPlot.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// Eleven samples 0.1 s apart (times 0 .. 1); waveform w at sample i is i * 10 + w.
QStringList Lines(int rows = 11)
{
    return testfiles::Recording(3, rows, QStringLiteral("0.1"));
}

} // namespace

class TestIntervalPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pageLayout();
    void cursorReadout();
    void clicksSetMoveAndRemove();
    void markersAreDrawn();
    void intervals_data();
    void intervals();
    void gesturesLeaveMarkers();
    void middleButtonRefreshes();
    void channelSelectionRecomputes();
    void loadKeepsMarkerTimes();
    void nonNumericCellInInterval();
    void clicksBeforeLoadIgnored();
    void zoomAndPanLeaveMarkersWorking();
    void wheelZoomsAboutThePointer();

private:
    // Clicks the plot at the pixel of time t (on the current bottom axis).
    void ClickAt(double t, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        // The y is the middle of the plot field, so a click at any time lands inside the field.
        const int x = form_->XYPlot1->BottomAxis()->ValueToPixel(t);
        const int y = (form_->XYPlot1->FieldRect().Top + form_->XYPlot1->FieldRect().Bottom) / 2;
        QTest::mouseClick(form_->XYPlot1, button, mods, QPoint(x, y));
    }
    // A drag with the left button held, as the user makes it.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods)
    {
        Tgw_XYPlot *plot = form_->XYPlot1;
        QTest::mousePress(plot, Qt::LeftButton, mods, from);
        // The move is built by hand so that it carries the held left button and the modifiers, as
        // a real drag does.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(plot->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                         mods);
        QApplication::sendEvent(plot, &move);
        QTest::mouseRelease(plot, Qt::LeftButton, mods, to);
    }
    // One notch of the wheel at p, towards the user when delta is negative.
    bool Wheel(QPoint p, int delta, Qt::KeyboardModifiers mods = {})
    {
        Tgw_XYPlot *plot = form_->XYPlot1;
        // An angle delta of ±120, in Qt's eighths of a degree, is one standard wheel notch.
        QWheelEvent ev(QPointF(p), QPointF(plot->mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot, &ev);
        // The return value says whether the plot accepted the wheel event.
        return ev.isAccepted();
    }
    void MoveTo(QPoint p)
    {
        // No button is held: a hover, which updates the status bar readout.
        QMouseEvent move(QEvent::MouseMove, p, form_->XYPlot1->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form_->XYPlot1, &move);
    }
    void Load(const QStringList &lines, const QString &name = QStringLiteral("r.PRN"))
    {
        const QString path = testfiles::Write(QDir(dir_->path()), name, testfiles::Bytes(lines));
        form_->LoadDataFile(path);
        form_->RebuildAllChannels();
        // A view of 0 .. 2 s: each pixel is a few milliseconds.
        form_->XYPlot1->BottomAxis()->SetMinMax(-0.5, 2.0);
        // Paints once with the new range before any pixel is worked out from it.
        form_->XYPlot1->grab();
    }
    // In the order T A, value A, T B, value B, ΔT, max, min, average; an empty label means nothing
    // is shown.
    QStringList Readouts() const
    {
        const TForm1 &f = *form_;
        return {f.Label5->text(),  f.Label7->text(),  f.Label17->text(), f.Label19->text(),
                f.Label22->text(), f.Label13->text(), f.Label14->text(), f.Label15->text()};
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    QStringList errors_;
};

void TestIntervalPage::init()
{
    errors_.clear();
    // Every message dialog's text is kept instead of being shown.
    dialogs::SetMessageHook([this](dialogs::Kind, const QString &t) { errors_ << t; });
    dir_ = std::make_unique<QTemporaryDir>();
    form_ = formfixture::ShowForm(dir_->path());
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestIntervalPage::cleanup()
{
    // The form goes before the hook, which stays in place while the form is torn down.
    form_.reset();
    dialogs::SetMessageHook(nullptr);
}

void TestIntervalPage::pageLayout()
{
    TForm1 &f = *form_;
    QCOMPARE(f.GroupBox1->title(), QStringLiteral(" [A] "));
    QCOMPARE(f.GroupBox2->title(), QStringLiteral(" [B] "));
    QCOMPARE(f.GroupBox3->title(), QStringLiteral(" 区間データ "));
    QCOMPARE(f.Label4->text(), QStringLiteral("T = "));
    QCOMPARE(f.Label6->text(), QStringLiteral("Value = "));
    QCOMPARE(f.Label20->text(), QStringLiteral("ΔT"));
    QCOMPARE(f.SciLabel4->Caption(), QStringLiteral("V_MAX@"));
    QCOMPARE(f.SciLabel5->Caption(), QStringLiteral("V_MIN@"));
    QCOMPARE(f.SciLabel6->Caption(), QStringLiteral("V_AVE@"));
    QCOMPARE(f.SciLabel4->SubSize(), 8);
    QCOMPARE(f.SciLabel4->SuperSize(), 10);
    QCOMPARE(f.Label5->font().pixelSize(), 15);
    // The formulas are set on a 9-point base, not in the readouts' 15 pixels:
    // V 2 pixels down, the lowered MAX 7 pixels down, the label 20 pixels tall.
    for (TSciLabel *s : {f.SciLabel4, f.SciLabel5, f.SciLabel6}) {
        QCOMPARE(s->SciText().BasePoints(), 9);
        QCOMPARE(s->SciText().Offsets(), (scimarkup::Offsets{-2, 0, -7, -1}));
        // The width follows the caption's rendered width; the height is the 20 pixels of the
        // 9-point layout.
        QCOMPARE(s->size(), QSize(s->SciText().TextWidth(s->Caption()), 20));
        QCOMPARE(s->height(), s->SciText().TextHeight());
    }
    // The markers of the window: zero lines shown, interval ends hidden.
    QVERIFY(f.YAxis->Visible() && f.XAxis->Visible());
    QCOMPARE(f.XAxis->Orientation(), loHorizontal);
    QCOMPARE(f.YAxis->Pen().Color, colors::clWhite);
    QCOMPARE(f.MarkA->Pen().Color, colors::clLime);
    QCOMPARE(f.MarkA->Brush().Style, bsClear);
    // Before any click, every interval marker is hidden.
    QVERIFY(!f.MarkA->Visible() && !f.MarkB->Visible() && !f.iMarkA->Visible() && !f.iMarkB->Visible());
    QCOMPARE(f.iMarkA->Picture().size(), QSize(9, 9));
    QCOMPARE(f.iMarkA->Picture().pixel(4, 2), qRgb(0, 255, 0)); // the top of the A
    QCOMPARE(f.iMarkB->Picture().pixel(4, 2), qRgb(0, 255, 0));
    QCOMPARE(f.iMarkB->Picture().pixel(6, 3), qRgb(0, 255, 0));
    // Pixel (6, 3) is green in the B picture and black in the A one, which tells the two pictures
    // apart.
    QCOMPARE(f.iMarkA->Picture().pixel(6, 3), qRgb(0, 0, 0));
    QCOMPARE(f.XYPlot1->MarkersBefore().size(), 6);
    QCOMPARE(f.XYPlot1->MarkersAfter().size(), 0);
    // No readout shows anything before data is loaded.
    QVERIFY(Readouts().join(QString()).isEmpty());
}

void TestIntervalPage::cursorReadout()
{
    TForm1 &f = *form_;
    MoveTo(QPoint(100, 50));
    QCOMPARE(f.StatusBar1->Panels(1).Text, QString()); // nothing loaded: no interval
    Load(Lines());
    // 0.349 s is expected to show as X=0.3: the time is truncated to a tenth, not rounded.
    const int x = f.XYPlot1->BottomAxis()->ValueToPixel(0.349);
    const int y = f.XYPlot1->LeftAxis()->ValueToPixel(20.0);
    MoveTo(QPoint(x, y));
    // The expected Y is the value under the pixel, truncated toward zero to a multiple of 0.1 and
    // printed with 15 significant digits.
    const double ty = std::trunc(f.XYPlot1->LeftAxis()->PixelToValue(y) / 0.1) * 0.1;
    QCOMPARE(f.StatusBar1->Panels(1).Text, QStringLiteral("X=0.3   Y=") + QString::number(ty, 'g', 15));
}

void TestIntervalPage::clicksSetMoveAndRemove()
{
    TForm1 &f = *form_;
    Load(Lines());
    // Row 1 is channel 2, whose samples read i × 10 + 2.
    f.CheckListBox1->setCurrentRow(1); // channel 2
    // 0.349 s falls on sample 3 at 0.3 s, whose channel 2 value is 32.
    ClickAt(0.349);
    QVERIFY(f.MarkA->Visible() && f.iMarkA->Visible() && !f.MarkB->Visible());
    QCOMPARE(f.MarkA->Position(), 3 * 0.1);
    QCOMPARE(f.iMarkA->X(), f.MarkA->Position());
    // The A picture sits at half height of the value axis.
    QCOMPARE(f.iMarkA->Y(), (f.XYPlot1->LeftAxis()->Min() + f.XYPlot1->LeftAxis()->Max()) / 2);
    // Only A's time and value are shown until B is set.
    QCOMPARE(Readouts(), (QStringList{"0.3", "32", "", "", "", "", "", ""}));

    // A second click sets B at sample 6 (0.6 s, value 62); ΔT is 0.3, and the average of samples
    // 3..6, (32 + 42 + 52 + 62) / 4, is 47.
    ClickAt(0.61);
    QCOMPARE(Readouts(), (QStringList{"0.3", "32", "0.6", "62", "0.3", "62", "32", "47"}));
    ClickAt(0.81); // moves B
    QCOMPARE(f.MarkA->Position(), 3 * 0.1);
    // Samples 3..8 now give ΔT 0.5, max 82 and an average of 342 / 6 = 57.
    QCOMPARE(Readouts(), (QStringList{"0.3", "32", "0.8", "82", "0.5", "82", "32", "57"}));

    ClickAt(0.5, Qt::RightButton); // B goes first
    QVERIFY(f.MarkA->Visible() && !f.MarkB->Visible() && !f.iMarkB->Visible());
    QCOMPARE(Readouts(), (QStringList{"0.3", "32", "", "", "", "", "", ""}));
    // A second right click removes A and its picture.
    ClickAt(0.5, Qt::RightButton);
    QVERIFY(!f.MarkA->Visible() && !f.iMarkA->Visible());
    QVERIFY(Readouts().join(QString()).isEmpty());
    ClickAt(0.5, Qt::RightButton); // nothing left to remove
    QVERIFY(!f.MarkA->Visible() && !f.MarkB->Visible());
    QVERIFY(Readouts().join(QString()).isEmpty());
}

void TestIntervalPage::markersAreDrawn()
{
    TForm1 &f = *form_;
    Load(Lines());
    ClickAt(0.5);
    // RGB32 makes pixel() return plain qRgb values to compare against.
    const QImage img = f.XYPlot1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TRect fr = f.XYPlot1->FieldRect();
    const int x = f.XYPlot1->BottomAxis()->ValueToPixel(f.MarkA->Position());
    const int yMid = f.XYPlot1->LeftAxis()->ValueToPixel(f.iMarkA->Y());
    QCOMPARE(img.pixel(x, fr.Top + 1), qRgb(0, 255, 0)); // the lime line
    // The A picture hangs from the line at half height: its frame's corners.
    QCOMPARE(img.pixel(x + 8, yMid), qRgb(0, 255, 0));
    QCOMPARE(img.pixel(x + 8, yMid + 8), qRgb(0, 255, 0));
    QCOMPARE(img.pixel(x + 4, yMid + 2), qRgb(0, 255, 0));
    QCOMPARE(img.pixel(x + 3, yMid + 2), qRgb(0, 0, 0));
    // The white zero lines.
    const int x0 = f.XYPlot1->BottomAxis()->ValueToPixel(0);
    // Time 0 is drawn as a white vertical line, checked near the bottom of the field.
    QCOMPARE(img.pixel(x0, fr.Bottom - 2), qRgb(255, 255, 255));
}

void TestIntervalPage::intervals_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<int>("channel");
    QTest::addColumn<double>("power");
    QTest::addColumn<QStringList>("readouts"); // T A, value A, T B, value B, ΔT, max, min, average
    // Channel 1 at sample i is i * 10 + 1; the last sample is at 1 s.
    QTest::newRow("A and B on one sample") << 0.41 << 0.41 << 1 << 1.0
                                           << QStringList{"0.4", "41", "0.4", "41", "0", "41", "41", "NULL"};
    // Marker order does not matter for the range, since samples 2..8 give max 81, min 21 and
    // average (21 + 81) / 2 = 51, but ΔT keeps its sign: 0.2 − 0.8 = −0.6.
    QTest::newRow("B left of A") << 0.81 << 0.21 << 1 << 1.0
                                 << QStringList{"0.8", "81", "0.2", "21", "-0.6", "81", "21", "51"};
    // Past the last sample at 1 s there are no values, only ΔT.
    QTest::newRow("both right of the data") << 1.31 << 1.61 << 1 << 1.0
                                            << QStringList{"1.3", "NULL", "1.6", "NULL", "0.3", "NULL", "NULL", "NULL"};
    // The range is cut at the last sample: samples 7..10 give max 101 and average (71 + 81 + 91 +
    // 101) / 4 = 86.
    QTest::newRow("one inside, one beyond") << 0.71 << 1.51 << 1 << 1.0
                                            << QStringList{"0.7", "71", "1.5", "NULL", "0.8", "101", "71", "86"};
    // A, before time 0, has no value, but the range starts at sample 0: 1, 11 and 21 average to
    // 11.
    QTest::newRow("negative marker time") << -0.21 << 0.21 << 1 << 1.0
                                          << QStringList{"-0.2", "NULL", "0.2", "21", "0.4", "21", "1", "11"};
    // Channel 3 at samples 5 and 6 reads 53 and 63, average 58.
    QTest::newRow("two neighbouring samples") << 0.51 << 0.61 << 3 << 1.0
                                              << QStringList{"0.5", "53", "0.6", "63", "0.1", "63", "53", "58"};
    // Values are multiplied by the power, and the max and min slots hold the scaled raw max and
    // min: raw 51 and 21 become −102 and −42.
    QTest::newRow("negative multiplier") << 0.21 << 0.51 << 1 << -2.0
                                         << QStringList{"0.2", "-42", "0.5", "-102", "0.3", "-102", "-42", "-72"};
}

void TestIntervalPage::intervals()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(int, channel);
    QFETCH(double, power);
    QFETCH(QStringList, readouts);
    TForm1 &f = *form_;
    // ChannelTable is indexed by channel number, as ChannelTable[1] is channel 1 in
    // middleButtonRefreshes.
    f.ChannelTable[size_t(channel)].FPower = power;
    Load(Lines());
    // List rows count from 0, channels from 1.
    f.CheckListBox1->setCurrentRow(channel - 1);
    ClickAt(a);
    ClickAt(b);
    QCOMPARE(Readouts(), readouts);
    QVERIFY(errors_.isEmpty());
}

void TestIntervalPage::gesturesLeaveMarkers()
{
    TForm1 &f = *form_;
    Load(Lines());
    // Shift and Ctrl left clicks set no marker.
    ClickAt(0.3, Qt::LeftButton, Qt::ShiftModifier);
    ClickAt(0.3, Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(!f.MarkA->Visible());
    ClickAt(0.31);
    ClickAt(0.61);
    // Shift and Ctrl right clicks remove no marker.
    ClickAt(0.3, Qt::RightButton, Qt::ShiftModifier);
    ClickAt(0.3, Qt::RightButton, Qt::ControlModifier);
    QVERIFY(f.MarkA->Visible() && f.MarkB->Visible());
    QCOMPARE(f.MarkB->Position(), 6 * 0.1);
}

void TestIntervalPage::middleButtonRefreshes()
{
    TForm1 &f = *form_;
    Load(Lines());
    ClickAt(0.31);
    ClickAt(0.61);
    f.ChannelTable[1].FPower = 10; // applied without recomputing the readouts
    // Value A still shows channel 1 unscaled.
    QCOMPARE(f.Label7->text(), QStringLiteral("31"));
    // A middle click recomputes with power 10 without moving B: 31 × 10 = 310 at A, and the
    // average of samples 3..6 becomes 460.
    ClickAt(0.91, Qt::MiddleButton);
    QCOMPARE(f.MarkB->Position(), 6 * 0.1);
    QCOMPARE(Readouts(), (QStringList{"0.3", "310", "0.6", "610", "0.3", "610", "310", "460"}));
}

void TestIntervalPage::channelSelectionRecomputes()
{
    TForm1 &f = *form_;
    Load(Lines());
    ClickAt(0.31);
    ClickAt(0.61);
    // Changing the list row to channel 3 recomputes at once: 33 at A, 63 at B, average 48.
    f.CheckListBox1->setCurrentRow(2);
    QCOMPARE(Readouts(), (QStringList{"0.3", "33", "0.6", "63", "0.3", "63", "33", "48"}));
}

void TestIntervalPage::loadKeepsMarkerTimes()
{
    TForm1 &f = *form_;
    Load(Lines());
    ClickAt(0.31);
    ClickAt(0.61);
    // A shorter recording: B now lies after its last sample.
    Load(Lines(5), QStringLiteral("short.PRN"));
    QVERIFY(f.MarkA->Visible() && f.MarkB->Visible());
    // Lines(5) ends at 0.4 s: B has no value, the range stops at sample 4, so max is 41 and the
    // average is (31 + 41) / 2 = 36.
    QCOMPARE(Readouts(), (QStringList{"0.3", "31", "0.6", "NULL", "0.3", "41", "31", "36"}));
}

void TestIntervalPage::nonNumericCellInInterval()
{
    TForm1 &f = *form_;
    QStringList lines = Lines();
    // Seven lines come before the data, so index 12 is sample 5, with channel 1's cell replaced by
    // x.
    lines[7 + 5] = QStringLiteral("5,x,52,53");
    const QString path = testfiles::Write(QDir(dir_->path()), QStringLiteral("bad.PRN"), testfiles::Bytes(lines));
    // Loaded without the Load helper, so the view range and the paint are set by hand below.
    f.LoadDataFile(path);
    f.CheckListBox1->setCurrentRow(1); // channel 2 is fine
    f.XYPlot1->BottomAxis()->SetMinMax(-0.5, 2.0);
    f.XYPlot1->grab();
    ClickAt(0.31);
    ClickAt(0.71);
    // Channel 2 over samples 3..7 is untouched: average (32 + 72) / 2 = 52.
    QCOMPARE(Readouts(), (QStringList{"0.3", "32", "0.7", "72", "0.4", "72", "32", "52"}));
    QVERIFY(errors_.isEmpty());
    // Channel 1 holds "x" at 0.5 s; the error reaches the user through the event loop.
    QTest::mouseClick(f.CheckListBox1->viewport(), Qt::LeftButton, {},
                      f.CheckListBox1->visualItemRect(f.CheckListBox1->item(0)).center() + QPoint(10, 0));
    // The clicked row becomes current, so recomputing for channel 1 reaches the x and reports one
    // error.
    QCOMPARE(f.CheckListBox1->currentRow(), 0);
    QCOMPARE(errors_.size(), 1);
    QVERIFY(errors_[0].contains(QStringLiteral("'x'")));
    // What was set before the failure stays.
    QCOMPARE(f.Label5->text(), QStringLiteral("0.3"));
    // Value A was already redone for channel 1 (31) before the failure, and ΔT from both marker
    // times is still 0.4.
    QCOMPARE(f.Label7->text(), QStringLiteral("31"));
    QCOMPARE(f.Label22->text(), QStringLiteral("0.4"));
}

void TestIntervalPage::clicksBeforeLoadIgnored()
{
    TForm1 &f = *form_;
    // With nothing loaded, a click places no marker.
    QTest::mouseClick(f.XYPlot1, Qt::LeftButton, {}, QPoint(100, 60));
    QVERIFY(!f.MarkA->Visible());
    QVERIFY(Readouts().join(QString()).isEmpty());
}

void TestIntervalPage::zoomAndPanLeaveMarkersWorking()
{
    TForm1 &f = *form_;
    Load(Lines());
    Tgw_XYPlot *plot = f.XYPlot1;
    const Tgw_Axis *bottom = plot->BottomAxis();
    const Tgw_Axis *left = plot->LeftAxis();
    const TRect fr = plot->FieldRect();
    // Zoom to 0.2 .. 0.6 s: the release carries Shift and places no marker.
    Drag(QPoint(bottom->ValueToPixel(0.2), fr.Top + 10), QPoint(bottom->ValueToPixel(0.6), fr.Bottom - 40),
         Qt::ShiftModifier);
    // The bottom range shrank from the 2.5 s set in Load to under half a second.
    QVERIFY(bottom->Max() - bottom->Min() < 0.5);
    QVERIFY(!f.MarkA->Visible());
    // Painted again so that the click below uses the zoomed mapping.
    plot->grab();
    // A plain click now lands on the zoomed time.
    ClickAt(0.41);
    QVERIFY(f.MarkA->Visible());
    QCOMPARE(f.Label5->text(), QStringLiteral("0.4"));
    // The A picture moves to half height of the zoomed value range.
    QCOMPARE(f.iMarkA->Y(), (left->Min() + left->Max()) / 2);
    // A Ctrl-drag pans; the picture stays at half height of the new range.
    const double before = left->Min();
    // A 40-pixel vertical drag with Ctrl moves the value range.
    Drag(QPoint(200, fr.Top + 20), QPoint(200, fr.Top + 60), Qt::ControlModifier);
    QVERIFY(left->Min() != before);
    QVERIFY(!f.MarkB->Visible());
    plot->grab();
    QCOMPARE(f.iMarkA->Y(), (left->Min() + left->Max()) / 2);
    // Panning leaves A at its time.
    QCOMPARE(f.MarkA->Position(), 4 * 0.1);
}

void TestIntervalPage::wheelZoomsAboutThePointer()
{
    TForm1 &f = *form_;
    Load(Lines());
    Tgw_XYPlot *plot = f.XYPlot1;
    const Tgw_Axis *bottom = plot->BottomAxis();
    const Tgw_Axis *left = plot->LeftAxis();
    // The ranges before any wheel notch, which the Shift-click must bring back.
    const std::pair<double, double> time{bottom->Min(), bottom->Max()}, value{left->Min(), left->Max()};
    const QPoint at(bottom->ValueToPixel(0.5), (plot->FieldRect().Top + plot->FieldRect().Bottom) / 2);
    // Time and value under the pointer, which must stay under it after each zoom.
    const double t = bottom->PixelToValue(at.x()), v = left->PixelToValue(at.y());

    // A notch away from the user: the time range 1.25 times narrower, 0.5 s where it was.
    QVERIFY(Wheel(at, 120));
    // After Load the view is 2.5 s wide, so one notch leaves 2.0 s.
    QCOMPARE(bottom->Max() - bottom->Min(), (time.second - time.first) / 1.25);
    QCOMPARE(bottom->ValueToPixel(t), at.x());
    // Without Ctrl the value range is untouched.
    QCOMPARE((std::pair{left->Min(), left->Max()}), value);
    plot->grab();
    // Ctrl: the values instead, out by a notch.
    const QPoint at2(at.x(), left->ValueToPixel(v));
    const double v2 = left->PixelToValue(at2.y());
    QVERIFY(Wheel(at2, -120, Qt::ControlModifier));
    // A notch towards the user with Ctrl widens the value range by 1.25, and the value under the
    // pointer keeps its pixel.
    QCOMPARE(left->Max() - left->Min(), (value.second - value.first) * 1.25);
    QCOMPARE(left->ValueToPixel(v2), at2.y());
    QVERIFY(!f.MarkA->Visible()); // the wheel places no marker
    plot->grab();

    // Shift-click: the view from before the first notch.
    QTest::mouseClick(plot, Qt::LeftButton, Qt::ShiftModifier, at);
    // Both axes return to their ranges from before the first notch.
    QCOMPARE((std::pair{bottom->Min(), bottom->Max()}), time);
    QCOMPARE((std::pair{left->Min(), left->Max()}), value);
    // The Shift-click placed no marker.
    QVERIFY(!f.MarkA->Visible());
}

int main(int argc, char **argv)
{
    return formfixture::RunWithApplication<TestIntervalPage>(argc, argv);
}

#include "tst_intervalpage.moc"
