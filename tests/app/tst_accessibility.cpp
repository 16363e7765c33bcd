// What assistive technology reads of the main window, through Qt's accessibility.

#include "AccessibleName.h"
#include "Dialogs.h"
#include "FormFixture.h"
#include "LoadProgress.h"
#include "TColorRefBtn.h"
#include "TForm1.h"
#include "TSciLabel.h"
#include "TStatusBar.h"
#include "TestFiles.h"
#include "Tgw_LineAttr.h"
#include "Tgw_LineMarker.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Checks the accessible roles, names and descriptions of the main window's formula labels,
// readouts, status bar and colour swatch.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void formulasReadAsText();
    void readoutsReadTheirValues();
    void statusPanelsReadAsText();
    void colourSwatchNamedForItsSetting();

private:
    void Load()
    {
        // A recording of 3 waveforms with 11 samples each at interval 0.1, written into the
        // temporary folder.
        const QString path = testfiles::Write(QDir(dir_->path()), QStringLiteral("r.PRN"),
                                              testfiles::Bytes(testfiles::Recording(3, 11, QStringLiteral("0.1"))));
        form_->LoadDataFile(path);
        form_->RebuildAllChannels();
        // Grabbing paints the plot once, so the clicks and mouse moves that follow can place
        // points by value through ValueToPixel and FieldRect.
        form_->XYPlot1->grab(); // the field is laid out
    }
    // A plain click at time t, half-way up the field.
    void ClickAt(double t, Qt::MouseButton button = Qt::LeftButton)
    {
        Tgw_XYPlot *plot = form_->XYPlot1;
        // The vertical middle of the field, so the click lands inside it.
        const int y = (plot->FieldRect().Top + plot->FieldRect().Bottom) / 2;
        QTest::mouseClick(plot, button, {}, QPoint(plot->BottomAxis()->ValueToPixel(t), y));
    }
    QList<QLabel *> Readouts() const
    {
        const TForm1 &f = *form_;
        // The eight readout labels, walked by the loops in readoutsReadTheirValues.
        return {f.Label5, f.Label7, f.Label17, f.Label19, f.Label22, f.Label13, f.Label14, f.Label15};
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    QStringList messages_, errors_;
};

void TestAccessibility::init()
{
    formfixture::CatchMessages(messages_, errors_);
    dir_ = std::make_unique<QTemporaryDir>();
    // The temporary folder is given as the form's ProgramDir.
    form_ = formfixture::ShowForm(dir_->path());
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestAccessibility::cleanup()
{
    form_.reset();
    formfixture::ClearDialogHooks();
    // Any error message box caught during the test fails it, with the texts listed one per line.
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
}

void TestAccessibility::formulasReadAsText()
{
    const TForm1 &f = *form_;
    const QList<std::pair<TSciLabel *, QString>> formulas{
        {f.SciLabel4, QStringLiteral("V MAX")}, {f.SciLabel5, QStringLiteral("V MIN")}, {f.SciLabel6, QStringLiteral("V AVE")}};
    for (const auto &[label, reading] : formulas) {
        // Each formula label reads as static text named by its formula.
        QCOMPARE(Accessible(label)->role(), QAccessible::StaticText);
        QCOMPARE(Name(label), reading); // not the box's " 区間データ "
    }
}

void TestAccessibility::readoutsReadTheirValues()
{
    TForm1 &f = *form_;
    // Empty at start: read as nothing, not as " [A] ", " [B] " or " 区間データ ".
    for (QLabel *l : Readouts()) {
        QCOMPARE(Accessible(l)->role(), QAccessible::StaticText);
        QVERIFY2(Name(l).isEmpty(), qPrintable(l->objectName() + QStringLiteral(": ") + Name(l)));
    }
    Load();
    // The first left click places marker A at 0.2 and the second places B at 0.5, as the
    // visibility check below confirms.
    ClickAt(0.2);
    ClickAt(0.5);
    QVERIFY(f.MarkA->Visible() && f.MarkB->Visible());
    for (QLabel *l : Readouts()) {
        QVERIFY(!l->text().isEmpty());
        // Once filled, every readout's accessible name follows its shown text.
        QCOMPARE(Name(l), l->text());
    }
    // Label5 reads the time of the first click.
    QCOMPARE(Name(f.Label5), QStringLiteral("0.2"));
    // B removed: its readouts and the interval's are empty again, and read so.
    ClickAt(0.5, Qt::RightButton);
    // These six readouts empty out with B, while Label7 keeps a value and still reads it.
    for (QLabel *l : {f.Label17, f.Label19, f.Label22, f.Label13, f.Label14, f.Label15})
        QCOMPARE(Name(l), QString());
    QCOMPARE(Name(f.Label7), f.Label7->text());
}

void TestAccessibility::statusPanelsReadAsText()
{
    TForm1 &f = *form_;
    TStatusBar *bar = f.StatusBar1;
    QAccessibleInterface *iface = Accessible(bar);
    QCOMPARE(iface->role(), QAccessible::StatusBar);
    // The panels, then the widgets in the bar (the open's progress).
    QCOMPARE(iface->childCount(), bar->PanelCount() + 1);
    // The child at index PanelCount is the load progress, and one index further there is no child.
    QAccessibleInterface *progress = iface->child(bar->PanelCount());
    QCOMPARE(progress->object(), f.LoadProgress1);
    QCOMPARE(iface->indexOfChild(progress), bar->PanelCount());
    QVERIFY(!iface->child(bar->PanelCount() + 1));
    Load();

    // The cursor readout, as the mouse moves over the plot.
    Tgw_XYPlot *plot = f.XYPlot1;
    const QPoint p(plot->BottomAxis()->ValueToPixel(0.35), (plot->FieldRect().Top + plot->FieldRect().Bottom) / 2);
    QMouseEvent move(QEvent::MouseMove, p, plot->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    // Panel 1 holds the cursor readout, beginning with the X value under the pointer at 0.35.
    QVERIFY(bar->Panels(1).Text.startsWith(QStringLiteral("X=0.3")));
    // The settings file's name, once one is loaded.
    const QString settings =
        testfiles::Write(QDir(dir_->path()), QStringLiteral("look.qmv"), "[Line1]\r\nLineColor=0x000000FF\r\n");
    // A one-section settings file; after it loads, panel 2 shows its file name without the folder.
    f.LoadSettingsFile(settings);
    QCOMPARE(bar->Panels(2).Text, QStringLiteral("look.qmv"));

    for (int i = 0; i < bar->PanelCount(); ++i) {
        QAccessibleInterface *panel = iface->child(i);
        // Each panel must have a valid static-text interface named by the panel's text, linked
        // both ways with the bar and returned as the same object on every request.
        QVERIFY(panel && panel->isValid());
        QCOMPARE(panel->role(), QAccessible::StaticText);
        QCOMPARE(panel->text(QAccessible::Name), bar->Panels(i).Text);
        QCOMPARE(panel->parent(), iface);
        QCOMPARE(iface->indexOfChild(panel), i);
        QCOMPARE(iface->child(i), panel); // the same object each time it is asked for
        // Found where it is drawn.
        const QRect r = panel->rect();
        // rect is in screen coordinates, which childAt also takes, so a hit test at the panel's
        // centre must return the panel itself.
        QCOMPARE(r.size(), bar->PanelRect(i).size());
        QCOMPARE(iface->childAt(r.center().x(), r.center().y()), panel);
    }
    // Read again after the loop, panels 1 and 2 still carry the cursor readout and the settings
    // file's name.
    QCOMPARE(iface->child(1)->text(QAccessible::Name), bar->Panels(1).Text);
    QCOMPARE(iface->child(2)->text(QAccessible::Name), QStringLiteral("look.qmv"));
}

void TestAccessibility::colourSwatchNamedForItsSetting()
{
    TForm1 &f = *form_;
    QAccessibleInterface *iface = Accessible(f.ColorRefBtn1);
    QCOMPARE(iface->role(), QAccessible::Button);
    // The swatch takes its accessible name from Label8's caption.
    QCOMPARE(iface->text(QAccessible::Name), f.Label8->text());
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("色"));
    // Described by the colour it shows: the active channel's curve colour.
    const auto described = [&](int channel) {
        // The expected description, built from the channel's curve colour as 0 to 255 components.
        const QColor c = ToQColor(f.FindSeries(channel)->LineAttr()->Color());
        return QStringLiteral("赤 %1、緑 %2、青 %3").arg(c.red()).arg(c.green()).arg(c.blue());
    };
    QCOMPARE(iface->text(QAccessible::Description), described(1));
    // List row 1 selects channel 2, so the description follows the active channel.
    f.CheckListBox1->setCurrentRow(1);
    QCOMPARE(iface->text(QAccessible::Description), described(2));
    // The first two curves differ in colour, so the two description checks cannot pass by chance.
    QVERIFY(described(1) != described(2));
}

int main(int argc, char **argv)
{
    // Runs the tests under the program's own application, as in the other window tests.
    return formfixture::RunWithApplication<TestAccessibility>(argc, argv);
}

#include "tst_accessibility.moc"
