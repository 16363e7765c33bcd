/*
 * Tests the readouts of a loaded waveform grid: snapping a time to the sample interval, finding
 * the row whose time text matches, reading a scaled channel value at a time, and the max, min and
 * average of a channel between two times. Each case builds its grid through Grid, which writes a
 * ten-sample recording, lets the test edit the data lines, and loads it with LoadWaveformBytes
 * into a fresh GridStore. Every lookup takes a TimeLookup that may keep state between calls, so
 * the find-row cases call twice to show that state changes no answer.
 */
#include "DataFileLoader.h"
#include "GridStore.h"
#include "IntervalReadouts.h"
#include "NumberText.h"
#include "QmvError.h"
#include "SilentTarget.h"
#include "TestFiles.h"

#include <QtTest>

using namespace readouts;

namespace {

// Ten samples 0.1 s apart (times 0 .. 0.9); waveform w at sample i is i * 10 + w.
// `edit` may change the data lines (index 0 = sample 0) before loading.
GridStore Grid(const std::function<void(QStringList &)> &edit = {})
{
    QStringList lines = testfiles::Recording(2, 10, QStringLiteral("0.1"));
    if (edit) {
        // The first seven lines come before the data lines, so only lines from index 7 on reach
        // `edit`, and those seven are put back in front of the edited data.
        QStringList data = lines.mid(7);
        edit(data);
        lines = lines.mid(0, 7) + data;
    }
    GridStore grid;
    TChannelTable table{};
    SilentTarget target;
    // The table and target are needed only for the load call; the grid alone is returned.
    LoadWaveformBytes(QStringLiteral("r.PRN"), testfiles::Bytes(lines), grid, table, target);
    return grid;
}

} // namespace

class TestReadouts : public QObject {
    Q_OBJECT
private slots:
    void snap_data();
    void snap();
    void findRow_data();
    void findRow();
    void valueAtTime();
    void stats_data();
    void stats();
    void statsStopAtNonNumber();
};

void TestReadouts::snap_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("interval");
    QTest::addColumn<QString>("text");
    // 0.349 / 0.1 is 3.49 intervals; the count is cut to 3, giving 0.3, so a time between samples
    // snaps to the earlier one.
    QTest::newRow("between samples: the earlier") << 0.349 << 0.1 << "0.3";
    QTest::newRow("negative: toward zero") << -0.349 << 0.1 << "-0.3";
    QTest::newRow("just under one interval") << 0.0999 << 0.1 << "0";
    QTest::newRow("whole seconds") << 12.7 << 1.0 << "12";
    // 1e12 intervals do not fit in 32 bits, so the count is clamped to 2147483647 and, at interval
    // 1, printed as that.
    QTest::newRow("count beyond 32 bits stops at its limit") << 1e12 << 1.0 << "2147483647";
    QTest::newRow("far negative") << -1e12 << 1.0 << "-2147483648";
}

void TestReadouts::snap()
{
    QFETCH(double, t);
    QFETCH(double, interval);
    QFETCH(QString, text);
    QCOMPARE(Text(Snap(t, interval)), text);
}

void TestReadouts::findRow_data()
{
    QTest::addColumn<bool>("falling"); // times in the file run backwards
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    for (bool falling : {false, true}) {
        const char *tag = falling ? "falling " : "rising ";
        // Rows are numbered from 1: rising, time 0 is row 1 and 0.9 row 10; reversed, time 0 sits
        // in row 10 and 0.3 in row 7.
        QTest::addRow("%sfirst", tag) << falling << "0" << (falling ? 10 : 1);
        QTest::addRow("%smiddle", tag) << falling << "0.3" << (falling ? 7 : 4);
        QTest::addRow("%slast", tag) << falling << "0.9" << (falling ? 1 : 10);
        QTest::addRow("%sbetween samples", tag) << falling << "0.35" << -1;
        QTest::addRow("%sbeyond", tag) << falling << "1" << -1;
        QTest::addRow("%snegative", tag) << falling << "-0.1" << -1;
        QTest::addRow("%snot a number", tag) << falling << "abc" << -1;
        // The match is on the time text, so "0.30" finds nothing though it equals 0.3 in value.
        QTest::addRow("%sother form of the same number", tag) << falling << "0.30" << -1;
    }
}

void TestReadouts::findRow()
{
    QFETCH(bool, falling);
    QFETCH(QString, text);
    QFETCH(int, row);
    const GridStore grid = Grid([&](QStringList &data) {
        if (falling)
            std::reverse(data.begin(), data.end());
    });
    TimeLookup lookup;
    QCOMPARE(lookup.FindRow(grid, text.toStdString()), row);
    QCOMPARE(lookup.FindRow(grid, text.toStdString()), row); // cached state gives the same
}

void TestReadouts::valueAtTime()
{
    const GridStore grid = Grid();
    TimeLookup lookup;
    // Channel 2 at 0.3 is sample 3, so 3 * 10 + 2 = 32; times 1.0 gives "32" and times -0.5 gives
    // "-16".
    QCOMPARE(ValueAtTime(grid, lookup, 2, 1.0, "0.3"), QStringLiteral("32"));
    QCOMPARE(ValueAtTime(grid, lookup, 2, -0.5, "0.3"), QStringLiteral("-16"));
    QCOMPARE(ValueAtTime(grid, lookup, 0, 1.0, "0.3"), QStringLiteral("0.3")); // no channel: the time column
    // A time with no row of its own, whether between samples or past the last one, reads as Null.
    QCOMPARE(ValueAtTime(grid, lookup, 1, 1.0, "0.35"), Null);
    QCOMPARE(ValueAtTime(grid, lookup, 1, 1.0, "5"), Null);
}

void TestReadouts::stats_data()
{
    QTest::addColumn<double>("t1");
    QTest::addColumn<double>("t2");
    QTest::addColumn<double>("power");
    QTest::addColumn<QStringList>("expected"); // max, min, average
    // Channel 1 at sample i is i * 10 + 1.
    QTest::newRow("inside") << 0.2 << 0.5 << 1.0 << QStringList{"51", "21", "36"};
    // Both ends fall on samples: 0.3 and 0.4 give samples 3 and 4, values 31 and 41.
    QTest::newRow("two neighbouring samples") << 0.3 << 0.4 << 1.0 << QStringList{"41", "31", "36"};
    // With power -2 the scaled values run from -42 to -102, and Max comes from the largest raw
    // value 51, so it reads -102 while Min reads -42.
    QTest::newRow("negative multiplier: max is the smallest scaled") << 0.2 << 0.5 << -2.0
                                                                     << QStringList{"-102", "-42", "-72"};
    // An end outside the data is clamped to the first or last sample: -0.2 to 0.2 covers samples 0
    // to 2, values 1, 11 and 21, averaging 11.
    QTest::newRow("start before the data") << -0.2 << 0.2 << 1.0 << QStringList{"21", "1", "11"};
    QTest::newRow("end after the data") << 0.7 << 3.0 << 1.0 << QStringList{"91", "71", "81"};
    QTest::newRow("around all the data") << -1.0 << 3.0 << 1.0 << QStringList{"91", "1", "46"};
    // With no sample between the ends, all three fields read NULL.
    QTest::newRow("both after the data") << 2.0 << 3.0 << 1.0 << QStringList{"NULL", "NULL", "NULL"};
    QTest::newRow("both before the data") << -3.0 << -2.0 << 1.0 << QStringList{"NULL", "NULL", "NULL"};
    // An end inside the data must hit a sample time exactly; 0.35 does not, even when the other
    // end lies outside the data.
    QTest::newRow("one end between samples") << 0.2 << 0.35 << 1.0 << QStringList{"NULL", "NULL", "NULL"};
    QTest::newRow("start between samples, end after") << 0.35 << 3.0 << 1.0 << QStringList{"NULL", "NULL", "NULL"};
}

void TestReadouts::stats()
{
    QFETCH(double, t1);
    QFETCH(double, t2);
    QFETCH(double, power);
    QFETCH(QStringList, expected);
    const GridStore grid = Grid();
    TimeLookup lookup;
    const IntervalStats s = ComputeIntervalStats(grid, lookup, 1, power, t1, t2);
    QCOMPARE((QStringList{s.Max, s.Min, s.Ave}), expected);
}

void TestReadouts::statsStopAtNonNumber()
{
    const GridStore grid = Grid([](QStringList &data) { data[4] = QStringLiteral("4,abc,42"); });
    TimeLookup lookup;
    // A non-number inside the range makes the whole computation throw QmvError instead of skipping
    // the row.
    QVERIFY_THROWS_EXCEPTION(QmvError, ComputeIntervalStats(grid, lookup, 1, 1.0, 0.2, 0.6));
    // Rows around it still read.
    QCOMPARE(ComputeIntervalStats(grid, lookup, 2, 1.0, 0.2, 0.6).Max, QStringLiteral("62"));
    // From 0.5 to 0.6 the bad sample 4 lies outside the range, so samples 5 and 6 give (51 + 61) /
    // 2 = 56.
    QCOMPARE(ComputeIntervalStats(grid, lookup, 1, 1.0, 0.5, 0.6).Ave, QStringLiteral("56"));
}

QTEST_GUILESS_MAIN(TestReadouts)
#include "tst_readouts.moc"
