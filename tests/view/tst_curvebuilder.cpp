// Curves built from numbers kept in a cache file paint exactly what curves
// built from numbers in memory paint: drawn reduced or segment by segment,
// with or without a multiplier, over the whole recording or a part.

#include "CurveBuilder.h"
#include "CurvesPicture.h"
#include "DataFileLoader.h"
#include "GridStore.h"
#include "SilentTarget.h"
#include "TestFiles.h"
#include "Tgw_Axis.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYLine.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

constexpr int kRows = 20000;

// Three waveforms of many samples per pixel column; now and then a row the
// fast path does not take (quoted fields, an exponent), kept as its line.
QByteArray Recording()
{
    QStringList lines = testfiles::Recording(3, 0, QStringLiteral("0.001"));
    lines[4] = QStringLiteral("ﾃﾞｰﾀ数:,%1").arg(kRows);
    for (int i = 0; i < kRows; ++i) {
        const double a = std::sin(i * 0.0021) * 3 + std::sin(i * 0.37);
        const double b = (i / 700) % 2 ? 1.25 : -2.5;
        const double c = std::cos(i * 0.0007) * 2;
        if (i % 997 == 0)
            lines << QStringLiteral("\"%1\",\"%2\",%3e0,%4").arg(i).arg(a, 0, 'f', 3).arg(b).arg(c, 0, 'f', 5);
        else
            lines << QStringLiteral("%1,%2,%3,%4").arg(i).arg(a, 0, 'f', 3).arg(b, 0, 'f', 2).arg(c, 0, 'f', 5);
    }
    return testfiles::Bytes(lines);
}

void Load(GridStore &grid, const QString &cacheDir)
{
    QByteArray bytes = Recording();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TChannelTable table{};
    SilentTarget target;
    LoadOptions options;
    options.blockSize = 4096; // many blocks, two threads
    options.minParallelBytes = 0;
    if (!cacheDir.isEmpty()) {
        options.columns.dir = cacheDir;
        options.columns.memoryLimit = 0;
    }
    QVERIFY(LoadWaveform(QStringLiteral("/data/rec.PRN"), in, grid, table, target, options));
    QCOMPARE(grid.ColumnsInFile(), !cacheDir.isEmpty());
}

QImage Paint(const GridStore &grid, TPenStyle style, double power, double from, double to)
{
    CurveBuilder builder;
    CurvesPicture<3> picture(from, to, -10, 10, [&](int i, Tgw_XYLine &line) {
        builder.Build(line, grid, i + 1, i == 1 ? 1.0 : power, true);
        line.LineAttr()->SetStyle(style);
    });
    return picture.Render();
}

} // namespace

class TestCurveBuilder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void numbersInFilePaintAsInMemory_data();
    void numbersInFilePaintAsInMemory();

private:
    QTemporaryDir cache_;
    GridStore inMemory_, inFile_;
};

void TestCurveBuilder::initTestCase()
{
    Load(inMemory_, {});
    Load(inFile_, cache_.path());
}

void TestCurveBuilder::numbersInFilePaintAsInMemory_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("power");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    for (TPenStyle style : {psSolid, psDash}) {
        const char *how = style == psSolid ? "reduced" : "every segment";
        QTest::addRow("%s, whole", how) << int(style) << 1.0 << 0.0 << kRows * 0.001;
        QTest::addRow("%s, multiplied", how) << int(style) << 2.5 << 0.0 << kRows * 0.001;
        QTest::addRow("%s, negative multiplier, a part", how) << int(style) << -0.5 << 3.1 << 4.7;
    }
}

void TestCurveBuilder::numbersInFilePaintAsInMemory()
{
    QFETCH(int, style);
    QFETCH(double, power);
    QFETCH(double, from);
    QFETCH(double, to);
    const QImage expected = Paint(inMemory_, TPenStyle(style), power, from, to);
    const QImage painted = Paint(inFile_, TPenStyle(style), power, from, to);
    QCOMPARE(painted, expected);
    int inked = 0; // the curves are there, not only the frame
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            inked += expected.pixel(x, y) != qRgb(255, 255, 255);
    QVERIFY(inked > 2000);
}

QTEST_MAIN(TestCurveBuilder)
#include "tst_curvebuilder.moc"
