/*
 * Tests how the scientific-text label, the value label and the colour swatch present themselves to
 * assistive technology. Each label case builds its widget inside a titled QGroupBox, takes its
 * accessible interface and checks the role and the Name. The swatch cases check the Button role, a
 * Description that follows the colour, and a press action that runs the click later from the event
 * loop rather than inside doAction. A FailureLog that is alive while that deferred click runs
 * receives the message of a handler that throws.
 */
#include "AccessibleName.h"
#include "FailureLog.h"
#include "TColorRefBtn.h"
#include "TColorRefBtnAccessible.h"
#include "TSciLabel.h"
#include "TValueLabel.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <stdexcept>

// How assistive technology reads the support widgets. The labels sit in a
// titled group box, whose title Qt lends to a label that has nothing to read.
class TestWidgetAccessibles : public QObject {
    Q_OBJECT
private slots:
    void labelsReadWhatTheyShow_data();
    void labelsReadWhatTheyShow();
    void labelNameFollowsItsText();
    void swatchIsAButtonDescribedByItsColour();
    void swatchPressActionClicksLater();
};

void TestWidgetAccessibles::labelsReadWhatTheyShow_data()
{
    QTest::addColumn<bool>("sci");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("name");
    // '_' starts a subscript run and '@' ends it; the plain reading puts a blank between runs at
    // different heights, so "V_MAX@" reads "V MAX".
    QTest::newRow("formula") << true << "V_MAX@" << "" << "V MAX";
    // An empty text gives an empty name even though the box has a title.
    QTest::newRow("empty formula") << true << "" << "" << "";
    QTest::newRow("readout") << false << "12.5" << "" << "12.5";
    QTest::newRow("empty readout") << false << "" << "" << "";
    // An explicit accessible name wins over the text, which is empty here.
    QTest::newRow("a name set on the label comes first") << false << "" << "Value at A" << "Value at A";
}

void TestWidgetAccessibles::labelsReadWhatTheyShow()
{
    QFETCH(bool, sci);
    QFETCH(QString, text);
    QFETCH(QString, accessibleName);
    QFETCH(QString, name);
    QGroupBox box(QStringLiteral(" [A] "));
    QWidget *label = nullptr;
    if (sci) {
        label = new TSciLabel(text, &box);
    } else {
        auto *value = new TValueLabel(&box);
        value->setText(text);
        label = value;
    }
    // The other rows set an empty name, so their expected name comes from the text alone.
    label->setAccessibleName(accessibleName);
    QAccessibleInterface *iface = Accessible(label);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void TestWidgetAccessibles::labelNameFollowsItsText()
{
    QGroupBox box(QStringLiteral(" 区間データ "));
    auto *sci = new TSciLabel(QStringLiteral("V_MIN@"), &box);
    auto *value = new TValueLabel(&box);
    value->setText(QStringLiteral("3"));
    QCOMPARE(Name(sci), QStringLiteral("V MIN"));
    QCOMPARE(Name(value), QStringLiteral("3"));
    // The names are read again after the text changes, so they must follow the current caption and
    // text rather than the values at creation.
    sci->SetCaption(QStringLiteral("V_AVE@"));
    value->clear();
    QCOMPARE(Name(sci), QStringLiteral("V AVE"));
    QCOMPARE(Name(value), QString());
}

void TestWidgetAccessibles::swatchIsAButtonDescribedByItsColour()
{
    QWidget page;
    auto *caption = new QLabel(QStringLiteral("色"), &page);
    auto *btn = new TColorRefBtn(&page);
    btn->setAccessibleName(caption->text());
    btn->SetColor(RGBColor(255, 128, 0));
    QAccessibleInterface *iface = Accessible(btn);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("色"));
    // The description gives the red, green and blue values in that order, as decimals.
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("赤 255、緑 128、青 0"));
    btn->SetColor(colors::clBlue);
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("赤 0、緑 0、青 255"));
    // A system colour is described as it is shown.
    btn->SetColor(colors::clWindow);
    // The expected text is built by the same conversion, so the check holds whatever colour the
    // system colour resolves to.
    QCOMPARE(iface->text(QAccessible::Description),
             TColorRefBtnAccessible::ColorReading(ToQColor(colors::clWindow)));
}

void TestWidgetAccessibles::swatchPressActionClicksLater()
{
    TColorRefBtn btn;
    QAccessibleActionInterface *actions = Accessible(&btn)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    int clicks = 0;
    btn.OnClick = [&](TColorRefBtn *) { ++clicks; };
    QSignalSpy clicked(&btn, &TColorRefBtn::clicked);
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Not inside the caller's call: the click may open a modal dialog.
    QCOMPARE(clicks, 0);
    // QTRY_COMPARE keeps the event loop running until the deferred click has run, up to its
    // timeout.
    QTRY_COMPARE(clicks, 1);
    // The clicked signal is emitted once, along with the OnClick handler.
    QCOMPARE(clicked.count(), 1);

    // A failing handler is reported where the click runs.
    FailureLog failures;
    btn.OnClick = [](TColorRefBtn *) { throw std::runtime_error("no dialog"); };
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The message is expected only once the click has run inside the event loop; doAction itself
    // returns before the handler throws.
    QTRY_COMPARE(failures.Texts, QStringList{"no dialog"});

    // A disabled swatch offers no press and does not click.
    btn.setEnabled(false);
    QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Gives a click that might have been queued despite the disabled state a chance to run before
    // the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(TestWidgetAccessibles)
#include "tst_widgetaccessibles.moc"
