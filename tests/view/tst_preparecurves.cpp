// Curves of one recording made ready on two threads before the paint, with
// their shared X array looked at once, paint exactly as curves that were not.

#include "CurvesPicture.h"
#include "PrepareCurves.h"
#include "Tgw_XYLine.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

// The first line draws only kPoints / 2 of these points, so the rows below can place the fall of
// the shared X either inside that line or beyond it.
constexpr int kPoints = 200000;
constexpr int kLines = 5;

// The elements start unset; Data writes every one of them before any line sees them.
std::shared_ptr<double[]> Array(int n) { return std::make_shared_for_overwrite<double[]>(size_t(n)); }

struct Data {
    std::shared_ptr<double[]> sharedX = Array(kPoints);
    std::shared_ptr<double[]> ownX = Array(kPoints); // rises everywhere
    std::shared_ptr<double[]> y[kLines];
    // fallsAt < 0: the shared X rises everywhere; otherwise it jumps back
    // there, far enough to show in the picture.
    explicit Data(int fallsAt)
    {
        QRandomGenerator rng(11);
        for (int i = 0; i < kPoints; ++i) {
            // With fallsAt = 100007 the X there becomes (100007 - 66666) * 1e-3 = 33.341 instead
            // of 100.007, and it keeps rising from that value to the end.
            sharedX[i] = (fallsAt >= 0 && i >= fallsAt ? i - kPoints / 3 : i) * 1e-3;
            ownX[i] = i * 1e-3;
        }
        // Each y is a random walk with steps in [-5, 5), seeded with 11 so every run draws the
        // same curves.
        for (auto &a : y) {
            a = Array(kPoints);
            double v = 0;
            for (int i = 0; i < kPoints; ++i)
                a[i] = v += rng.generateDouble() * 10 - 5;
        }
    }
};

// The last line has its own X; the first uses only part of the shared one.
struct Picture : CurvesPicture<kLines> {
    // Both pictures built from one Data share its arrays; X spans -80 to 200 and Y spans -3000 to
    // 3000.
    explicit Picture(const Data &d)
        : CurvesPicture(-kPoints * 0.4e-3, kPoints * 1e-3, -3000, 3000, [&d](int i, Tgw_XYLine &line) {
              const bool own = i == kLines - 1;
              line.SetPoints(own ? d.ownX : d.sharedX, d.y[i], i == 0 ? kPoints / 2 : kPoints);
          })
    {
    }
};

} // namespace

class TestPrepareCurves : public QObject {
    Q_OBJECT
private slots:
    void preparedPaintAsUnprepared_data();
    void preparedPaintAsUnprepared();
    void alsoOnHelperRunsOnce_data();
    void alsoOnHelperRunsOnce();
};

void TestPrepareCurves::preparedPaintAsUnprepared_data()
{
    QTest::addColumn<int>("fallsAt");
    QTest::newRow("shared X rises") << -1;
    QTest::newRow("shared X falls in the middle") << kPoints / 2 + 7;
    QTest::newRow("shared X falls beyond the shorter line") << kPoints * 3 / 4;
    QTest::newRow("shared X falls at its last point") << kPoints - 1;
}

void TestPrepareCurves::preparedPaintAsUnprepared()
{
    QFETCH(int, fallsAt);
    const Data data(fallsAt);
    Picture plain(data);
    Picture prepared(data);
    std::vector<Tgw_XYLine *> lines;
    for (Tgw_XYLine &l : prepared.lines)
        lines.push_back(&l);
    int betweens = 0;
    // The callback counts its calls, and the test asks for at least one.
    PrepareCurves(lines, [&] { ++betweens; });
    QVERIFY(betweens > 0);
    for (Tgw_XYLine &l : prepared.lines)
        QCOMPARE(l.PrepareDrawing(0), l.Count());
    QCOMPARE(prepared.Render(), plain.Render());
}

void TestPrepareCurves::alsoOnHelperRunsOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("onHelper");
    QTest::newRow("no curve") << 0 << false;
    QTest::newRow("one curve: no helper") << 1 << false;
    // From two curves up, the last argument is expected to run on a thread other than the test's.
    QTest::newRow("two curves") << 2 << true;
    QTest::newRow("five curves") << 5 << true;
}

void TestPrepareCurves::alsoOnHelperRunsOnce()
{
    QFETCH(int, count);
    QFETCH(bool, onHelper);
    const Data data(-1);
    Picture prepared(data);
    std::vector<Tgw_XYLine *> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(&prepared.lines[i]);
    int runs = 0;
    std::thread::id where;
    // The second argument is left empty; the third is counted and notes the thread it ran on.
    PrepareCurves(lines, {}, [&] {
        ++runs;
        where = std::this_thread::get_id();
    });
    QCOMPARE(runs, 1);
    QCOMPARE(where != std::this_thread::get_id(), onHelper);
}

QTEST_MAIN(TestPrepareCurves)
#include "tst_preparecurves.moc"
