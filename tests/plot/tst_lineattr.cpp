/*
 * Qt Test cases for Tgw_LineAttr: its default values, the change callback each setter fires,
 * copying through Assign and AssignTo, comparison through IsSame, and the values ApplyToPen puts
 * into a TPen. Each slot builds its own attributes, so no test relies on state left by another.
 * The data-driven slots pair a `_data` table with a slot that switches on the fetched column to
 * pick which field to touch.
 */
#include "Tgw_LineAttr.h"

#include <QtTest>

namespace {
// Something that is not a line attribute, to check the assignment error.
class Other : public TPersistent {
public:
    // ClassName is the only override, so the object passes as a TPersistent without being a line
    // attribute.
    QString ClassName() const override { return QStringLiteral("Other"); }
};
} // namespace

class TestLineAttr : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void everySetterCallsBack_data();
    void everySetterCallsBack();
    void assignCopiesValuesSilently();
    void assignFromUnrelatedFails();
    void isSame_data();
    void isSame();
    void applyToPenIgnoresVisible();
};

void TestLineAttr::defaults()
{
    Tgw_LineAttr a;
    QCOMPARE(a.Color(), colors::clBlack);
    QCOMPARE(a.Style(), psSolid);
    QCOMPARE(a.Width(), std::uint16_t(1));
    QVERIFY(a.Visible());
    // A fresh attribute has no callback; the setters in other tests report only after SetOnChange
    // installs one.
    QVERIFY(!a.OnChange());
}

void TestLineAttr::everySetterCallsBack_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("sameValue");
    const char *names[] = {"Color", "Style", "Width", "Visible"};
    // Eight rows: each of the four setters once with a new value and once with the default it
    // already holds.
    for (int i = 0; i < 4; ++i) {
        QTest::addRow("%s changed", names[i]) << i << false;
        QTest::addRow("%s unchanged", names[i]) << i << true;
    }
}

void TestLineAttr::everySetterCallsBack()
{
    QFETCH(int, which);
    QFETCH(bool, sameValue);
    Tgw_LineAttr a;
    QList<Tgw_CustomLineAttr *> senders;
    a.SetOnChange([&](Tgw_CustomLineAttr *s) { senders << s; });
    // For case 3 the value passed is sameValue itself, so true repeats the default visibility and
    // false changes it.
    switch (which) {
    case 0: a.SetColor(sameValue ? colors::clBlack : colors::clRed); break;
    case 1: a.SetStyle(sameValue ? psSolid : psDot); break;
    case 2: a.SetWidth(sameValue ? 1 : 3); break;
    case 3: a.SetVisible(sameValue); break;
    }
    // Exactly one call with the attribute itself as sender is expected, even when the value did
    // not change.
    QCOMPARE(senders, QList<Tgw_CustomLineAttr *>{&a});
    Tgw_LineAttr fresh;
    // Comparing with a fresh attribute shows the value was stored: equal to the defaults only in
    // the unchanged rows.
    QCOMPARE(a.IsSame(fresh), sameValue);
}

void TestLineAttr::assignCopiesValuesSilently()
{
    Tgw_LineAttr src, dst;
    src.SetColor(colors::clLime);
    src.SetStyle(psDashDot);
    src.SetWidth(4);
    src.SetVisible(false);
    int srcCalls = 0, dstCalls = 0;
    src.SetOnChange([&](Tgw_CustomLineAttr *) { ++srcCalls; });
    dst.SetOnChange([&](Tgw_CustomLineAttr *) { ++dstCalls; });
    // The source is passed as a TPersistent pointer, as a caller holding only the base type would
    // pass it.
    dst.Assign(static_cast<const TPersistent *>(&src));
    QVERIFY(dst.IsSame(src));
    // Assign copies all four values without firing the target's callback.
    QCOMPARE(dstCalls, 0);
    QVERIFY(dst.OnChange()); // the target keeps its own callback
    // After the copy the target's own callback still fires on a later change, and the copy never
    // fired the source's.
    dst.SetWidth(2);
    QCOMPARE(dstCalls, 1);
    QCOMPARE(srcCalls, 0);

    Tgw_LineAttr back;
    // AssignTo copies the other way, from src into the argument.
    src.AssignTo(&back);
    QVERIFY(back.IsSame(src));
}

void TestLineAttr::assignFromUnrelatedFails()
{
    Tgw_LineAttr a;
    a.SetColor(colors::clRed);
    Other o;
    // Both directions reject an unrelated TPersistent with EAssignError, and the failed calls
    // leave the red colour in place.
    QVERIFY_THROWS_EXCEPTION(EAssignError, a.Assign(&o));
    QVERIFY_THROWS_EXCEPTION(EAssignError, a.AssignTo(&o));
    QCOMPARE(a.Color(), colors::clRed);
}

void TestLineAttr::isSame_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("color") << 0;
    QTest::newRow("style") << 1;
    QTest::newRow("width") << 2;
    // Visibility alone makes two attributes differ, although ApplyToPen does not use it.
    QTest::newRow("visible only") << 3;
}

void TestLineAttr::isSame()
{
    QFETCH(int, which);
    Tgw_LineAttr a, b;
    // IsSame holds for an attribute with itself and for two default attributes.
    QVERIFY(a.IsSame(a));
    QVERIFY(a.IsSame(b));
    switch (which) {
    case 0: b.SetColor(colors::clGray); break;
    case 1: b.SetStyle(psDash); break;
    case 2: b.SetWidth(2); break;
    case 3: b.SetVisible(false); break;
    }
    // One differing field is enough, and the result is the same whichever side asks.
    QVERIFY(!a.IsSame(b));
    QVERIFY(!b.IsSame(a));
}

void TestLineAttr::applyToPenIgnoresVisible()
{
    Tgw_LineAttr a;
    a.SetColor(colors::clGray);
    a.SetStyle(psDot);
    a.SetWidth(3);
    a.SetVisible(false);
    // Every pen field starts different from what the attribute holds, including the pmNotXor mode.
    TPen pen{colors::clRed, psSolid, 1, pmNotXor};
    a.ApplyToPen(pen);
    // Colour, style and width come from the attribute and the mode becomes pmCopy; Visible being
    // false has no effect on the result.
    QCOMPARE(pen, (TPen{colors::clGray, psDot, 3, pmCopy}));
}

QTEST_MAIN(TestLineAttr)
#include "tst_lineattr.moc"
