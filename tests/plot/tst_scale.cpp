/*
 * Tests the axis scale: how it picks tick values for a range, maps values to pixels along its
 * line, scrolls, keeps its flags, formats labels, and writes and reads its properties. TestScale
 * reaches into protected state to set the wanted tick count and label format, and records every
 * FlagChanged call. The helpers read tick values, pixels and labels back into lists that are
 * compared whole. Values go through COMPARE_NEAR, so tiny floating-point differences in the tick
 * step don't fail a test. Most tests place the line with SetLinePos, then set the range with
 * SetMinMax, which recomputes the ticks.
 */
#include "Tgw_Scale.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Doubles = QList<double>;

namespace {

// A bare scale whose wanted tick count and label pattern can be set (the axis
// publishes those) and which records FlagChanged calls.
class TestScale : public Tgw_Scale
{
public:
    // Builds ticks for the default range with the wanted count and places their pixels, so a fresh
    // TestScale already shows that many ticks.
    explicit TestScale(std::uint32_t flags = 0, int wanted = 5) : Tgw_Scale(flags)
    {
        m_ticksCount = wanted;
        MakeTicks();
        UpdateTickPixels();
    }
    void SetFormat(const QString &f) { m_labelFormat = f; }
    QList<QPair<int, bool>> changes;

protected:
    // Records the bit number and its new state. Tests compare the whole list to see which setters
    // reported and in what order.
    void FlagChanged(int bit, bool state) override { changes.append({bit, state}); }
};

// Reads only the first TicksShown values; anything past that count is ignored.
Doubles TickValues(const Tgw_Scale &s)
{
    Doubles out;
    for (int i = 0; i < s.TicksShown(); ++i)
        out << s.TickValue(i);
    return out;
}

QList<int> TickPixels(const Tgw_Scale &s)
{
    QList<int> out;
    for (int i = 0; i < s.TicksShown(); ++i)
        out << s.TickPixels()[size_t(i)];
    return out;
}

// GetTickLabel fills ls in place, and the same string is reused for every tick.
QStringList Labels(Tgw_Scale &s)
{
    QStringList out;
    QString ls;
    for (int i = 0; i < s.TicksShown(); ++i) {
        s.GetTickLabel(i, ls);
        out << ls;
    }
    return out;
}

// The tolerance is 1e-12, absolute for values up to 1 and relative above, so 2.3 computed as
// 2.2999999999999998 still matches.
bool Near(const Doubles &a, const Doubles &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-12 * std::max(1.0, std::fabs(b[i])))
            return false;
    return true;
}

Doubles Steps(double from, double step, int n)
{
    Doubles out;
    for (int i = 0; i < n; ++i)
        out << from + step * i;
    return out;
}

} // namespace

// Copies both lists once, and do-while(0) makes the macro a single statement, so it can follow an
// unbraced if.
#define COMPARE_NEAR(actual, expected)                                                                          \
    do {                                                                                                        \
        const Doubles a_ = (actual), e_ = (expected);                                                           \
        if (!Near(a_, e_))                                                                                      \
            QFAIL(qPrintable(QStringLiteral("got %1, expected %2")                                              \
                                 .arg(QTest::toString(a_), QTest::toString(e_))));                              \
    } while (0)

namespace QTest {
// Lets QTest print a Doubles list at full precision. QTest frees the returned buffer, which
// qstrdup allocates with new[].
template<> char *toString(const Doubles &l)
{
    QStringList parts;
    for (double d : l)
        parts << QString::number(d, 'g', 17);
    return qstrdup(qPrintable(parts.join(u", ")));
}
} // namespace QTest

class TstScale : public QObject
{
    Q_OBJECT

private slots:
    void newScale();
    void ranges_data();
    void ranges();
    void decadeFactor_data();
    void decadeFactor();
    void equalEnds_data();
    void equalEnds();
    void argumentOrder();
    void mapping_data();
    void mapping();
    void pixelClamp_data();
    void pixelClamp();
    void linePos();
    void unadjusted_data();
    void unadjusted();
    void scroll_data();
    void scroll();
    void scrollByPixels();
    void flagProperties();
    void labels_data();
    void labels();
    void streamWrite();
    void streamRead();
    void streamRoundTrip();
    void oddRanges();
};

void TstScale::newScale()
{
    Tgw_Scale s(0);
    QCOMPARE(s.Min(), 0.0);
    QCOMPARE(s.Max(), 10.0);
    QCOMPARE(s.WantedTicksCount(), 5);
    QCOMPARE(s.DecadeFactor(), 10.0);
    // TickStep counts in units of 1/DecadeFactor: 25 units of 0.1 give the 2.5 between ticks.
    QCOMPARE(s.TickStep(), 25);
    COMPARE_NEAR(TickValues(s), (Doubles{0, 2.5, 5, 7.5, 10}));
    QCOMPARE(s.LabelFormat(), QStringLiteral("###0.##"));
    QCOMPARE(Labels(s), (QStringList{"0", "2.5", "5", "7.5", "10"}));
    QCOMPARE(s.LineX(), 10);
    QCOMPARE(s.LineY(), 30);
    QCOMPARE(s.LineLen(), 25);
    QVERIFY(s.LineAttr());
}

// Expected ticks fit a step of span × DecadeFactor / (wanted − 1) whole units, rounded down, with
// the first tick at Min rounded up to a unit. For [0,9.225] with 5 ticks, 92.25 / 4 = 23.06 gives
// 23 units of 0.1, so 2.3. For [0.33,9.225], 88.95 / 4 gives 2.2, starting at 0.4.
void TstScale::ranges_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<bool>("inversed");
    QTest::addColumn<Doubles>("ticks");

    QTest::newRow("viewer left [0,10.225] 6") << 0.0 << 10.225 << 6 << false << Doubles{0, 2, 4, 6, 8, 10};
    QTest::newRow("viewer bottom [0,9.225] 5") << 0.0 << 9.225 << 5 << false << Doubles{0, 2.3, 4.6, 6.9, 9.2};
    QTest::newRow("[0,1] gives 6") << 0.0 << 1.0 << 5 << false << Steps(0, 0.2, 6);
    QTest::newRow("[0,100]") << 0.0 << 100.0 << 5 << false << Doubles{0, 25, 50, 75, 100};
    QTest::newRow("[0,0.001] gives 6") << 0.0 << 0.001 << 5 << false << Steps(0, 0.0002, 6);
    QTest::newRow("[-1,1]") << -1.0 << 1.0 << 5 << false << Doubles{-1, -0.5, 0, 0.5, 1};
    QTest::newRow("[0.33,9.225] starts inside") << 0.33 << 9.225 << 5 << false << Doubles{0.4, 2.6, 4.8, 7, 9.2};
    // 39 / 20 = 1.95 gives a step of 1, which would need 40 ticks; the list stops at 21.
    QTest::newRow("[0,39] 21: capped at 21") << 0.0 << 39.0 << 21 << false << Steps(0, 1, 21);
    QTest::newRow("[0,40] 21") << 0.0 << 40.0 << 21 << false << Steps(0, 2, 21);
    QTest::newRow("[0,10] 21 wanted") << 0.0 << 10.0 << 21 << false << Steps(0, 0.5, 21);
    // A single wanted tick gives only the tick at the minimum, or at the maximum when inversed.
    QTest::newRow("[0,10] 1 tick") << 0.0 << 10.0 << 1 << false << Doubles{0};
    QTest::newRow("[0,10] 1 tick inversed") << 0.0 << 10.0 << 1 << true << Doubles{10};
    QTest::newRow("[0,10] 2 ticks") << 0.0 << 10.0 << 2 << false << Doubles{0, 10};
    QTest::newRow("[0,10] no ticks") << 0.0 << 10.0 << 0 << false << Doubles{};
    // Inversed scales list their ticks from Max down.
    QTest::newRow("inversed [0,10]") << 0.0 << 10.0 << 5 << true << Doubles{10, 7.5, 5, 2.5, 0};
    QTest::newRow("inversed [0.33,9.225]") << 0.33 << 9.225 << 5 << true << Doubles{9.2, 7, 4.8, 2.6, 0.4};
    QTest::newRow("[0,1000] power of ten") << 0.0 << 1000.0 << 5 << false << Doubles{0, 250, 500, 750, 1000};
    QTest::newRow("negative [-7.3,-2.1]") << -7.3 << -2.1 << 5 << false << Doubles{-7.3, -6, -4.7, -3.4, -2.1};
}

void TstScale::ranges()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(int, wanted);
    QFETCH(bool, inversed);
    QFETCH(Doubles, ticks);

    TestScale s(inversed ? std::uint32_t(Tgw_Scale::sfInversed) : 0u, wanted);
    s.SetLinePos(0, 0, 1000);
    s.SetMinMax(a, b);
    COMPARE_NEAR(TickValues(s), ticks);
    // Tick 0 is always the one nearest the line start.
    if (!ticks.isEmpty()) {
        // TickPixels holds 16-bit values, so the mapped pixel is narrowed the same way before
        // comparing.
        QCOMPARE(s.TickPixels()[0], std::int16_t(s.ValueToPixel(ticks[0])));
        // Inversed pixels still count from the line start, so the first tick has the smallest
        // pixel.
        if (inversed)
            QVERIFY(s.TickPixels()[0] <= s.TickPixels()[size_t(s.TicksShown() - 1)]);
    }
}

void TstScale::decadeFactor_data()
{
    QTest::addColumn<double>("span");
    QTest::addColumn<double>("factor");

    // ln 10 is taken a little too large: a span of exactly 10^k lands in the decade below.
    QTest::newRow("10") << 10.0 << 10.0;
    QTest::newRow("100") << 100.0 << 1.0;
    QTest::newRow("1000") << 1000.0 << 0.1;
    QTest::newRow("1") << 1.0 << 10.0;
    QTest::newRow("0.1") << 0.1 << 100.0;
    QTest::newRow("9.999") << 9.999 << 10.0;
    QTest::newRow("10.001") << 10.001 << 1.0;
    QTest::newRow("12345") << 12345.0 << 0.001;
    QTest::newRow("1e-12") << 1e-12 << 1e13;
    QTest::newRow("3e14") << 3e14 << 1e-13;
}

void TstScale::decadeFactor()
{
    QFETCH(double, span);
    QFETCH(double, factor);
    Tgw_Scale s(0);
    s.SetMinMax(0, span);
    QCOMPARE(s.DecadeFactor(), factor);
    // For every row, span × DecadeFactor lies between 10 and 100, as 12345 × 0.001 = 12.345 and
    // 1e-12 × 1e13 = 10.
    const double units = s.Span() * s.DecadeFactor();
    QVERIFY2(units >= 10 - 1e-9 && units <= 100 + 1e-9, qPrintable(QString::number(units)));
}

// A zero-width range is widened so Span stays positive. Small values are widened by one upward, as
// 5 becomes [5, 6].
void TstScale::equalEnds_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");

    QTest::newRow("5") << 5.0 << 5.0 << 6.0;
    QTest::newRow("0") << 0.0 << 0.0 << 1.0;
    QTest::newRow("-9.5") << -9.5 << -9.5 << -8.5;
    QTest::newRow("100") << 100.0 << 99.0 << 110.0;
    QTest::newRow("-100") << -100.0 << -99.0 << -90.0;
    QTest::newRow("10") << 10.0 << 9.9 << 11.0;
}

void TstScale::equalEnds()
{
    QFETCH(double, v);
    QFETCH(double, min);
    QFETCH(double, max);
    Tgw_Scale s(0);
    s.SetMinMax(v, v);
    QCOMPARE(s.Min(), min);
    QCOMPARE(s.Max(), max);
    QVERIFY(s.Span() > 0);
    // [0, 1] then ticks as in ranges_data: six ticks 0.2 apart.
    if (v == 0)
        COMPARE_NEAR(TickValues(s), Steps(0, 0.2, 6));
}

// Reversed arguments are sorted, leaving the same ends, ticks, pixels and scale.
void TstScale::argumentOrder()
{
    Tgw_Scale a(0), b(0);
    a.SetMinMax(10, 0);
    b.SetMinMax(0, 10);
    QCOMPARE(a.Min(), b.Min());
    QCOMPARE(a.Max(), b.Max());
    QCOMPARE(a.TickValues(), b.TickValues());
    QCOMPARE(a.TickPixels(), b.TickPixels());
    QCOMPARE(a.PixelScale(), b.PixelScale());
}

// Horizontal lines start at x and grow right; vertical lines start at y and grow up, so larger
// values get smaller pixels. Bottom row: 55 + 2.3 × 411 / 9.225 = 157.47 → 157. Left row: 177 − 10
// × 171 / 10.225 = 9.76 → 10.
void TstScale::mapping_data()
{
    QTest::addColumn<std::uint32_t>("flags");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("len");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("pixel");

    const std::uint32_t inv = Tgw_Scale::sfInversed, vert = Tgw_Scale::sfVertical;
    QTest::newRow("bottom 2.3") << 0u << 55 << 178 << 411 << 9.225 << 2.3 << 157;
    QTest::newRow("bottom min") << 0u << 55 << 178 << 411 << 9.225 << 0.0 << 55;
    QTest::newRow("bottom max") << 0u << 55 << 178 << 411 << 9.225 << 9.225 << 466;
    QTest::newRow("left 10") << vert << 54 << 177 << 171 << 10.225 << 10.0 << 10;
    QTest::newRow("left min") << vert << 54 << 177 << 171 << 10.225 << 0.0 << 177;
    QTest::newRow("left max") << vert << 54 << 177 << 171 << 10.225 << 10.225 << 6;
    // Inversed swaps the ends: on a 400-pixel line at 0 the minimum maps to 400 and the maximum to
    // 0.
    QTest::newRow("horizontal inversed min") << inv << 0 << 0 << 400 << 10.0 << 0.0 << 400;
    QTest::newRow("horizontal inversed max") << inv << 0 << 0 << 400 << 10.0 << 10.0 << 0;
    // Vertical inversed: the minimum moves to the far end, 500 − 400 = 100, and the maximum to y.
    QTest::newRow("vertical inversed min") << (vert | inv) << 0 << 500 << 400 << 10.0 << 0.0 << 100;
    QTest::newRow("vertical inversed max") << (vert | inv) << 0 << 500 << 400 << 10.0 << 10.0 << 500;
    QTest::newRow("round half to even") << 0u << 0 << 0 << 10 << 10.0 << 2.5 << 2;
}

void TstScale::mapping()
{
    QFETCH(std::uint32_t, flags);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, len);
    QFETCH(double, max);
    QFETCH(double, value);
    QFETCH(int, pixel);

    Tgw_Scale s(flags);
    s.SetMinMax(0, max);
    s.SetLinePos(x, y, len);
    QCOMPARE(s.ValueToPixel(value), pixel);
    // The reverse mapping must land within half a pixel of the value, which is 0.5 / PixelScale in
    // value units.
    QVERIFY(std::fabs(s.PixelToValue(pixel) - value) <= std::fabs(0.5 / s.PixelScale()) + 1e-12);
    // The origin pixel maps back to the origin value exactly.
    QCOMPARE(s.PixelToValue(s.OriginPixel()), s.OriginValue());
}

void TstScale::pixelClamp_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("pixel");
    // Pixels are limited to ±16383. Infinity goes to the top end and NaN to the bottom end.
    QTest::newRow("far above") << 1e9 << 16383;
    QTest::newRow("far below") << -1e9 << -16383;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 16383;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << -16383;
    QTest::newRow("just inside") << 16383.0 << 16383;
    // 16383.6 would round to 16384, one past the limit.
    QTest::newRow("just outside") << 16383.6 << 16383;
}

void TstScale::pixelClamp()
{
    QFETCH(double, value);
    QFETCH(int, pixel);
    Tgw_Scale s(0);
    s.SetLinePos(0, 0, 10); // one pixel per unit
    QCOMPARE(s.ValueToPixel(value), pixel);
    // PixelToValue has no limit.
    QCOMPARE(s.PixelToValue(100000), 100000.0);
}

void TstScale::linePos()
{
    Tgw_Scale s(0);
    s.SetLinePos(5, 7, 0);
    // A zero length becomes 1 and a negative one its absolute value.
    QCOMPARE(s.LineLen(), 1);
    s.SetLinePos(5, 7, -200);
    QCOMPARE(s.LineLen(), 200);
    QCOMPARE(s.LineX(), 5);
    QCOMPARE(s.LineY(), 7);
    // Tick values stay, pixels follow the line.
    COMPARE_NEAR(TickValues(s), (Doubles{0, 2.5, 5, 7.5, 10}));
    // Pixels are 5 + value × 20, from the 200-pixel line over a span of 10, so 2.5 → 55.
    QCOMPARE(TickPixels(s), (QList<int>{5, 55, 105, 155, 205}));
}

// Unadjusted ticks split the line into equal parts and take the values found there. On the
// 400-pixel line from 100 over [-1, 9], each 100 pixels is 2.5.
void TstScale::unadjusted_data()
{
    QTest::addColumn<std::uint32_t>("flags");
    QTest::addColumn<QList<int>>("pixels");
    QTest::addColumn<Doubles>("values");

    const std::uint32_t na = Tgw_Scale::sfNotAdjusted;
    QTest::newRow("horizontal") << na << QList<int>{100, 200, 300, 400, 500} << Doubles{-1, 1.5, 4, 6.5, 9};
    QTest::newRow("horizontal inversed") << (na | Tgw_Scale::sfInversed) << QList<int>{100, 200, 300, 400, 500}
                                         << Doubles{9, 6.5, 4, 1.5, -1};
    // Vertical lines count up from y = 500, so the pixels run downward in the list.
    QTest::newRow("vertical") << (na | Tgw_Scale::sfVertical) << QList<int>{500, 400, 300, 200, 100}
                              << Doubles{-1, 1.5, 4, 6.5, 9};
    // Without labels the ticks are spaced the same way.
    QTest::newRow("no labels") << std::uint32_t(Tgw_Scale::sfNoTicksLabel) << QList<int>{100, 200, 300, 400, 500}
                               << Doubles{0, 0.25, 0.5, 0.75, 1};
}

void TstScale::unadjusted()
{
    QFETCH(std::uint32_t, flags);
    QFETCH(QList<int>, pixels);
    QFETCH(Doubles, values);
    TestScale s(flags);
    s.SetLinePos(100, 500, 400);
    s.SetMinMax(-1, 9);
    QCOMPARE(TickPixels(s), pixels);
    COMPARE_NEAR(TickValues(s), values);
}

// Each row starts from [0, 10] with ticks every 2.5. A shift smaller than the span keeps the old
// grid and shows its values inside the new range, as [1, 11] shows 2.5 to 10. A larger shift
// starts the ticks again at the new Min, 10.3, with the same step.
void TstScale::scroll_data()
{
    QTest::addColumn<std::uint32_t>("flags");
    QTest::addColumn<double>("dv");
    QTest::addColumn<double>("min");
    QTest::addColumn<Doubles>("ticks");

    const std::uint32_t inv = Tgw_Scale::sfInversed;
    QTest::newRow("less than span keeps grid") << 0u << 1.0 << 1.0 << Doubles{2.5, 5, 7.5, 10};
    QTest::newRow("backwards") << 0u << -1.0 << -1.0 << Doubles{0, 2.5, 5, 7.5};
    QTest::newRow("by a whole step") << 0u << 2.5 << 2.5 << Doubles{2.5, 5, 7.5, 10, 12.5};
    QTest::newRow("exactly the span") << 0u << 10.0 << 10.0 << Doubles{10, 12.5, 15, 17.5, 20};
    QTest::newRow("more than span recomputes") << 0u << 10.3 << 10.3 << Doubles{10.3, 12.8, 15.3, 17.8, 20.3};
    // Inversed lists the same grid values from the top down.
    QTest::newRow("inversed keeps grid") << inv << 1.0 << 1.0 << Doubles{10, 7.5, 5, 2.5};
    QTest::newRow("inversed backwards") << inv << -1.0 << -1.0 << Doubles{7.5, 5, 2.5, 0};
    QTest::newRow("zero does nothing") << 0u << 0.0 << 0.0 << Doubles{0, 2.5, 5, 7.5, 10};
}

void TstScale::scroll()
{
    QFETCH(std::uint32_t, flags);
    QFETCH(double, dv);
    QFETCH(double, min);
    QFETCH(Doubles, ticks);

    TestScale s(flags);
    s.SetLinePos(0, 0, 100);
    const double scale = s.PixelScale();
    s.ScrollBy(false, 0, dv);
    QCOMPARE(s.Min(), min);
    QCOMPARE(s.Max(), min + 10);
    QCOMPARE(s.Span(), 10.0);
    // Scrolling moves the range without changing the span or the pixels per unit.
    QCOMPARE(s.PixelScale(), scale);
    // The origin is the end at the line start: Max when inversed, Min otherwise.
    QCOMPARE(s.OriginValue(), (flags & Tgw_Scale::sfInversed) ? s.Max() : s.Min());
    COMPARE_NEAR(TickValues(s), ticks);
    // Each shown tick sits at the pixel its value maps to.
    for (int i = 0; i < s.TicksShown(); ++i)
        QCOMPARE(int(s.TickPixels()[size_t(i)]), s.ValueToPixel(ticks[i]));
}

void TstScale::scrollByPixels()
{
    // Adjusted: 10 pixels per unit on [0, 10], so 10 pixels shift by 1.
    TestScale s(0);
    s.SetLinePos(0, 0, 100);
    s.ScrollByPixels(10);
    QCOMPARE(s.Min(), 1.0);
    COMPARE_NEAR(TickValues(s), (Doubles{2.5, 5, 7.5, 10}));
    // (2.5 − 1) × 10 = 15, then one tick every 25 pixels.
    QCOMPARE(TickPixels(s), (QList<int>{15, 40, 65, 90}));

    // Vertical: pixels grow downward, so a positive shift lowers the range.
    TestScale v(Tgw_Scale::sfVertical);
    v.SetLinePos(0, 100, 100);
    v.ScrollByPixels(10);
    QCOMPARE(v.Min(), -1.0);

    // Unadjusted: the marks move with the content, keep their spacing and one drops off.
    TestScale u(Tgw_Scale::sfNotAdjusted);
    // 40 pixels per unit on [0, 10], so 50 pixels shift the range by 1.25. The marks for 0 to 10
    // move to 50..450, and the one at 50 leaves the line.
    u.SetLinePos(100, 0, 400);
    u.ScrollByPixels(50);
    QCOMPARE(TickPixels(u), (QList<int>{150, 250, 350, 450}));
    // −100 pixels give [−1.25, 8.75]. The marks for 0 to 7.5 land on 150..450, the same pixels as
    // before with other values.
    u.ScrollByPixels(-100);
    QCOMPARE(TickPixels(u), (QList<int>{150, 250, 350, 450}));
    // −50 more gives [−2.5, 7.5], where marks fall exactly on both ends, five in all.
    u.ScrollByPixels(-50);
    QCOMPARE(TickPixels(u), (QList<int>{100, 200, 300, 400, 500}));
    COMPARE_NEAR(TickValues(u), (Doubles{-2.5, 0, 2.5, 5, 7.5}));

    TestScale uv(Tgw_Scale::sfNotAdjusted | Tgw_Scale::sfVertical);
    uv.SetLinePos(0, 500, 400);
    uv.ScrollByPixels(50); // the range drops, so the content and its marks move up
    // On [−1.25, 8.75], counting up from 500, 0 sits at 450 and 10 at 50 falls off the line.
    QCOMPARE(TickPixels(uv), (QList<int>{450, 350, 250, 150}));
}

void TstScale::flagProperties()
{
    TestScale s(0);
    QVERIFY(!s.Inversed());
    QVERIFY(s.TicksLines());
    QVERIFY(s.TicksAdjusted());

    // The second SetInversed(true) and the last SetTicksLines(false) change no bit and so report
    // nothing.
    s.SetInversed(true);
    s.SetInversed(true);
    s.SetTicksLines(false);
    s.SetTicksAdjusted(false);
    s.SetNoTicksLabel(true);
    s.SetAutoMin(true);
    s.SetAutoMax(true);
    s.SetLabelAsDataTime(true);
    s.SetTicksLines(false);
    // Bits in call order: 1 inversed, 3 no tick lines, 9 not adjusted, 4 no labels, 6 and 7 auto
    // min and max, 8 date labels. The state reported is the bit's, so turning tick lines off
    // reports true.
    const QList<QPair<int, bool>> expected{{1, true}, {3, true}, {9, true}, {4, true},
                                           {6, true}, {7, true}, {8, true}};
    QCOMPARE(s.changes, expected);
    // The same bits as a mask: 2 is bit 1 and 512 is bit 9.
    QCOMPARE(s.Flags(), 2u | 8u | 16u | 64u | 128u | 256u | 512u);
    QVERIFY(!s.TicksLines());
    QVERIFY(!s.TicksAdjusted());

    s.changes.clear();
    s.SetTicksAdjusted(true);
    // Turning adjusting back on clears bit 9 and reports false.
    QCOMPARE(s.changes, (QList<QPair<int, bool>>{{9, false}}));
    // The scale only stores: its ticks are recomputed by the axis.
    COMPARE_NEAR(TickValues(s), (Doubles{0, 2.5, 5, 7.5, 10}));

    // 57 and 56 differ only in bit 0, which turns Vertical off.
    QVERIFY(Tgw_Scale(57).FarSide());
    QVERIFY(Tgw_Scale(57).Vertical());
    QVERIFY(!Tgw_Scale(56).Vertical());
}

void TstScale::labels_data()
{
    QTest::addColumn<std::uint32_t>("flags");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("max");
    QTest::addColumn<QStringList>("labels");

    // '###0.0###' keeps at least one decimal, so 2 prints as 2.0, while 0.0002 prints in full.
    QTest::newRow("viewer left") << 1u << 6 << "###0.0###" << 10.225
                                 << QStringList{"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"};
    QTest::newRow("viewer bottom") << 0u << 5 << "###0.0###" << 9.225
                                   << QStringList{"0.0", "2.3", "4.6", "6.9", "9.2"};
    QTest::newRow("small range") << 0u << 5 << "###0.0###" << 0.001
                                 << QStringList{"0.0", "0.0002", "0.0004", "0.0006", "0.0008", "0.001"};
    QTest::newRow("unadjusted") << std::uint32_t(Tgw_Scale::sfNotAdjusted) << 5 << "###0.##" << 10.0
                                << QStringList{"0", "2.5", "5", "7.5", "10"};
    // Date labels read the value as a day count, so the two ticks are ten days apart.
    QTest::newRow("date") << std::uint32_t(Tgw_Scale::sfLabelAsDataTime) << 2 << "yyyy/mm/dd" << 10.0
                          << QStringList{"1899/12/30", "1900/01/09"};
}

void TstScale::labels()
{
    QFETCH(std::uint32_t, flags);
    QFETCH(int, wanted);
    QFETCH(QString, format);
    QFETCH(double, max);
    QFETCH(QStringList, labels);
    TestScale s(flags, wanted);
    s.SetFormat(format);
    s.SetMinMax(0, max);
    QCOMPARE(Labels(s), labels);
}

void TstScale::streamWrite()
{
    Tgw_Scale s(57);
    s.SetLinePos(467, 177, 171);
    TPropList props;
    // The prefix goes in front of every property name.
    s.WriteProps(props, QStringLiteral("RightAxis."));
    QCOMPARE(props.size(), 3); // no fMin while Min is 0
    QCOMPARE(props[0].Name, QStringLiteral("RightAxis.SFlags"));
    QCOMPARE(props[0].Value.toInt(), 57);
    QCOMPARE(props[1].Name, QStringLiteral("RightAxis.SLinePos"));
    // SLinePos packs x, y and length into one list.
    QCOMPARE(props[1].Value.toList(), (QVariantList{467, 177, 171}));
    QCOMPARE(props[2].Name, QStringLiteral("RightAxis.fMax"));
    QCOMPARE(props[2].Value.toDouble(), 10.0);

    s.SetMinMax(-2, 3);
    props.clear();
    s.WriteProps(props);
    // A non-zero Min adds fMin between SLinePos and fMax. Without a prefix the names are bare.
    QCOMPARE(props.size(), 4);
    QCOMPARE(props[2].Name, QStringLiteral("fMin"));
    QCOMPARE(props[2].Value.toDouble(), -2.0);
    QCOMPARE(props[3].Name, QStringLiteral("fMax"));
}

void TstScale::streamRead()
{
    // The viewer's left axis as stored: no fMin, so Min stays 0.
    TestScale s(0, 6);
    const TPropList stored{{"SFlags", 1}, {"SLinePos", QVariantList{54, 177, 171}}, {"fMax", 10.225}};
    s.ReadProps(stored);
    QCOMPARE(s.Flags(), 1u);
    // Flags read from a stream are set without any FlagChanged call.
    QVERIFY(s.changes.isEmpty());
    QCOMPARE(s.Min(), 0.0);
    QCOMPARE(s.Max(), 10.225);
    QCOMPARE(s.LineLen(), 171);
    // The scale is vertical, so the origin sits at the line's y.
    QCOMPARE(s.OriginPixel(), 177); // recomputed as vertical by fMax
    // Ticks come out as in the viewer left row of ranges_data, using the six wanted.
    COMPARE_NEAR(TickValues(s), (Doubles{0, 2, 4, 6, 8, 10}));
    QCOMPARE(s.ValueToPixel(10), 10);

    // fMin is taken unchanged; fMax then sorts the ends.
    Tgw_Scale t(0);
    t.ReadProps({{"fMin", 20.0}, {"fMax", 10.0}});
    QCOMPARE(t.Min(), 10.0);
    QCOMPARE(t.Max(), 20.0);

    // SFlags and SLinePos alone recompute nothing; a stored length of 0 stays 0.
    Tgw_Scale u(0);
    const double scale = u.PixelScale();
    // SFlags 2 is the inversed bit; the unknown name is skipped without error.
    u.ReadProps({{"SFlags", 2}, {"SLinePos", QVariantList{1, 2, 0}}, {"Unknown", 5}});
    QCOMPARE(u.LineLen(), 0);
    QCOMPARE(u.PixelScale(), scale);
    QVERIFY(u.Inversed());
    COMPARE_NEAR(TickValues(u), (Doubles{0, 2.5, 5, 7.5, 10}));
    // ReadProp returns false for a name it doesn't handle.
    QVERIFY(!u.ReadProp(QStringLiteral("Margin"), 4));

    // Names of other components are skipped.
    Tgw_Scale w(0);
    // Only names with the given prefix are read, and they match after the prefix, so
    // BottomAxis.fMax sets Max.
    w.ReadProps({{"LeftAxis.fMax", 3.0}, {"BottomAxis.fMax", 7.0}}, QStringLiteral("BottomAxis."));
    QCOMPARE(w.Max(), 7.0);
}

void TstScale::streamRoundTrip()
{
    // Vertical, inversed and auto-max, with an offset line and a non-zero Min, so every written
    // property is present.
    TestScale a(Tgw_Scale::sfVertical | Tgw_Scale::sfInversed | Tgw_Scale::sfAutoMax);
    a.SetLinePos(3, 300, 250);
    a.SetMinMax(-4.5, 17.25);
    TPropList props;
    a.WriteProps(props);

    TestScale b(0);
    b.ReadProps(props);
    // Reading restores the flags silently. The range and line rebuild the same scale, origin and
    // ticks.
    QVERIFY(b.changes.isEmpty());
    QCOMPARE(b.Flags(), a.Flags());
    QCOMPARE(b.Min(), a.Min());
    QCOMPARE(b.Max(), a.Max());
    QCOMPARE(b.PixelScale(), a.PixelScale());
    QCOMPARE(b.OriginPixel(), a.OriginPixel());
    QCOMPARE(TickPixels(b), TickPixels(a));
    COMPARE_NEAR(TickValues(b), TickValues(a));
}

void TstScale::oddRanges()
{
    // Ranges no data should produce still leave a usable, bounded state.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Huge, infinite, NaN and equal near-maximum ends.
    const QList<QPair<double, double>> cases{{-1e308, 1e308}, {0, inf}, {nan, 1}, {1.7e308, 1.7e308}};
    for (const auto &c : cases) {
        Tgw_Scale s(0);
        s.SetLinePos(0, 0, 100);
        s.SetMinMax(c.first, c.second);
        // Each case must leave a tick count within MaxTicks and every pixel within PixelLimit, and
        // keep that after a scroll.
        QVERIFY(s.TicksShown() >= 0 && s.TicksShown() <= Tgw_Scale::MaxTicks);
        for (int i = 0; i < s.TicksShown(); ++i)
            QVERIFY(std::abs(s.TickPixels()[size_t(i)]) <= Tgw_Scale::PixelLimit);
        s.ScrollByPixels(5);
        QVERIFY(s.TicksShown() <= Tgw_Scale::MaxTicks);
    }
}

// The scale needs no GUI, so the test runs with only a core application object.
QTEST_GUILESS_MAIN(TstScale)
#include "tst_scale.moc"
