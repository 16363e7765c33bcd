// A line made ready for drawing ahead of the paint, in pieces and on other
// threads, paints exactly as one that was not.

#include "CurvesPicture.h"
#include "Tgw_XYLine.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

constexpr int kPoints = 300000;

struct Curves {
    // make_shared_for_overwrite leaves the arrays uninitialised, and the constructor fills every
    // element. Shared pointers let the lines hold the same arrays.
    std::shared_ptr<double[]> x = std::make_shared_for_overwrite<double[]>(kPoints);
    std::shared_ptr<double[]> y[2] = {std::make_shared_for_overwrite<double[]>(kPoints),
                                      std::make_shared_for_overwrite<double[]>(kPoints)};
    Curves()
    {
        // The fixed seed gives every Curves the same values, so separate instances hold identical
        // data.
        QRandomGenerator rng(3);
        for (int c = 0; c < 2; ++c) {
            double v = 0;
            for (int i = 0; i < kPoints; ++i) {
                v += rng.generateDouble() * 10 - 5;
                // A random walk with steps in [-5, 5). About one point in 3000 jumps to 5e3,
                // outside the picture's -2000..2000 range.
                y[c][i] = rng.bounded(3000) == 0 ? 5e3 : v; // spikes here and there
                if (c == 0)
                    x[i] = i * 1e-3;
            }
        }
    }
};

struct Picture : CurvesPicture<2> {
    // x runs from 0 to 299.999, matching the picture's horizontal range 0..300. The callback
    // captures the curves by reference, so they must outlive every call to it.
    explicit Picture(const Curves &c)
        : CurvesPicture(0, kPoints * 1e-3, -2000, 2000,
                        [&c](int i, Tgw_XYLine &line) { line.SetPoints(c.x, c.y[i], kPoints); })
    {
    }
};

} // namespace

class TestPrepareDrawing : public QObject {
    Q_OBJECT
private slots:
    void piecesOnTwoThreadsPaintAsOne_data();
    void piecesOnTwoThreadsPaintAsOne();
    void newPointsAfterPreparing();
};

void TestPrepareDrawing::piecesOnTwoThreadsPaintAsOne_data()
{
    QTest::addColumn<int>("piece");
    QTest::addColumn<int>("upTo"); // how far the preparing goes before the paint
    QTest::newRow("all at once") << kPoints << kPoints;
    QTest::newRow("odd pieces") << 70001 << kPoints;
    QTest::newRow("blocks of 64") << 64 * 997 << kPoints;
    QTest::newRow("half, the rest by the paint") << 50000 << kPoints / 2 + 13;
}

void TestPrepareDrawing::piecesOnTwoThreadsPaintAsOne()
{
    QFETCH(int, piece);
    QFETCH(int, upTo);
    const Curves curves;
    Picture plain(curves);
    Picture prepared(curves);
    const auto prepare = [&](Tgw_XYLine &line) {
        // Each call continues from the position the previous one returned. If each returns its
        // target, a piece of 70001 asks for 70001, 140002, 210003, 280004 and then 300000.
        for (int ready = 0; ready < upTo;)
            ready = line.PrepareDrawing(std::min(ready + piece, upTo));
    };
    std::thread other([&] { prepare(prepared.lines[1]); });
    prepare(prepared.lines[0]);
    other.join();
    // Asking for 0 must report upTo, the progress already reached.
    QCOMPARE(prepared.lines[0].PrepareDrawing(0), upTo);
    // plain was never prepared. When upTo is below kPoints, Render must finish the remaining
    // points itself.
    QCOMPARE(prepared.Render(), plain.Render());
}

void TestPrepareDrawing::newPointsAfterPreparing()
{
    const Curves curves;
    Picture prepared(curves);
    prepared.lines[0].PrepareDrawing(kPoints);
    // Other points replace the prepared ones: nothing prepared for the old ones is used.
    Curves other;
    // other holds the same x and y[1] as curves through the shared seed; only its first curve is
    // negated.
    for (int i = 0; i < kPoints; ++i)
        other.y[0][i] = -curves.y[0][i];
    prepared.lines[0].SetPoints(other.x, other.y[0], kPoints);
    // Setting new points drops the progress back to 0.
    QCOMPARE(prepared.lines[0].PrepareDrawing(0), 0);
    Picture fresh(other);
    // fresh gets the old second curve back, so both pictures hold the new first curve and the old
    // second one.
    fresh.lines[1].SetPoints(curves.x, curves.y[1], kPoints);
    QCOMPARE(prepared.Render(), fresh.Render());
}

QTEST_MAIN(TestPrepareDrawing)
#include "tst_preparedrawing.moc"
