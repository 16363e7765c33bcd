/*
 * Drops crafted recordings on the main window after a small valid one and checks what the loader
 * made of each. The checks cover the error and message dialog texts caught by the fixture hooks,
 * the grid's row count and the channel list's length. They also require series times free of NaN,
 * finite axes, pages that still paint, and 100 MB cells shown shortened yet kept whole. Each case
 * is looked up in hostile::Find by its data tag, so the tag and the case's name must match. Every
 * case ends by dropping a valid three-waveform recording that must load without errors.
 */
#include "FormFixture.h"
#include "HostileRecordings.h"
#include "TForm1.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"
#include "TestFiles.h"
#include "Tgw_Axis.h"

#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace formfixture;

// Recordings made to break the loader, dropped on the real window over an
// earlier one: each ends in the loader's rules or its message, and the window
// goes on working.
class TestHostile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hostileRecording_data();
    void hostileRecording();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    QStringList messages_, errors_;
};

void TestHostile::init()
{
    CatchMessages(messages_, errors_);
    dir_ = std::make_unique<QTemporaryDir>();
    form_ = ShowForm(dir_->path());
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestHostile::cleanup()
{
    // The form goes first, so the dialog hooks are still in place while it is torn down.
    form_.reset();
    ClearDialogHooks();
}

void TestHostile::hostileRecording_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("gridRows"); // the grid's rows afterwards, names row included
    QTest::addColumn<int>("items");    // the channel list's entries
    // Message endings shared by several cases; each full text puts the waveform or line and the
    // offending cell before them.
    const QString notANumber = QStringLiteral("は有効な数値ではありません。");
    const QString limit = QStringLiteral("波形数は16以下である必要があります");
    // Each row's data tag doubles as its first column, the name later passed to hostile::Find;
    // returning a pointer lets *row(...) << ... go on filling the same row.
    const auto row = [](const char *name) -> QTestData * { return &(QTest::newRow(name) << QString::fromLatin1(name)); };
    // A cell is quoted in part only: the message box stays quick to show.
    *row("100 MB line") << QStringList{"波形 2 のデータ 1 行目: '" + QString(200, '7') + "…' " + notANumber}
                        << QStringList() << 2 << 2;
    *row("100 MB header line") << QStringList() << QStringList() << 3 << 2;
    *row("100 MB trigger date") << QStringList() << QStringList() << 4 << 2;
    *row("100 MB name") << QStringList() << QStringList() << 4 << 2;
    *row("2^31-1 rows announced") << QStringList{"データ行が足りません。2147483647 行の予定が 3 行で終わっています。"}
                                  << QStringList() << 51 << 2;
    *row("10^11 rows announced") << QStringList{"データ行が足りません。100000000000 行の予定が 3 行で終わっています。"}
                                 << QStringList() << 51 << 2;
    *row("2^31-1 waveforms announced") << QStringList{"波形 3 のデータ 1 行目: '' " + notANumber}
                                       << QStringList{limit} << 4 << 16;
    *row("negative row count") << QStringList{"データ数 '-3' は有効な数ではありません。"} << QStringList() << 4 << 0;
    *row("negative waveform count") << QStringList{"波形数 '-2' は有効な数ではありません。"} << QStringList() << 4 << 0;
    *row("NaN time") << QStringList{"データの 2 行目: 'nan' " + notANumber} << QStringList() << 4 << 2;
    *row("infinite time") << QStringList{"データの 2 行目: 'inf' " + notANumber} << QStringList() << 4 << 2;
    *row("time of 1e309") << QStringList{"データの 2 行目: '1e309' " + notANumber} << QStringList() << 4 << 2;
    *row("bad CP932 in names") << QStringList() << QStringList() << 4 << 2;
    *row("half a double-byte character at the end") << QStringList() << QStringList() << 4 << 2;
    *row("binary data after the header") << QStringList{"データの 1 行目: '' " + notANumber} << QStringList() << 4 << 2;
    *row("interval of zero") << QStringList() << QStringList() << 4 << 2;
    *row("interval of 1e300") << QStringList() << QStringList() << 4 << 2;
}

void TestHostile::hostileRecording()
{
    QFETCH(QString, name);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, messages);
    QFETCH(int, gridRows);
    QFETCH(int, items);
    TForm1 &f = *form_;
    const QDir dir(dir_->path());
    // A valid recording of two waveforms and three rows goes first, so the hostile file replaces
    // loaded data rather than an empty window.
    QVERIFY(SendDrop(form_.get(), {testfiles::Write(dir, "earlier.PRN", testfiles::Bytes(testfiles::Recording(2, 3)))}));
    QVERIFY(errors_.isEmpty());
    // A null result means the data tag matches no case.
    const hostile::Case *c = hostile::Find(name);
    QVERIFY(c);
    const QString path = testfiles::Write(dir, "hostile.PRN", c->bytes());
    QVERIFY(SendDrop(form_.get(), {path}));
    QCOMPARE(errors_, errors);
    QCOMPARE(messages_, messages);
    // The hostile file's path becomes the current data file name even when its load fails.
    QCOMPARE(f.DataFileName, path);
    QCOMPARE(f.Grid().RowCount(), gridRows);
    QCOMPARE(f.CheckListBox1->count(), items);
    // All 16 series are looked at, loaded or not, and none may hold a NaN X value.
    for (int n = 1; n <= 16; ++n) {
        const Tgw_XYLine *line = f.FindSeries(n);
        for (int i = 0; i < line->Count(); ++i)
            QVERIFY(!std::isnan(line->XValues()[i]));
    }
    // A failed load keeps the earlier rows it did not reach.
    if (gridRows == 51)
        QCOMPARE(f.Grid().Cells(1, 3), QStringLiteral("21"));
    // A cell of a hundred megabytes shows its first bytes, in the list and
    // in the grid, and keeps them all for a copy.
    const auto longCell = [&](int col, int row, QChar ch) {
        QCOMPARE(f.Grid().CellShown(col, row), QString(200, ch) + QStringLiteral("…"));
        QCOMPARE(f.StringGrid1->Text(col, row), QString(200, ch) + QStringLiteral("…"));
        const QString whole = f.Grid().Cells(col, row);
        QCOMPARE(whole.size(), 100 << 20);
        QCOMPARE(whole.count(ch), 100 << 20);
    };
    // The name sits in the header row, column 2 for waveform 2, and the list's second entry shows
    // it after the W2 prefix, cut the same way.
    if (name == QLatin1String("100 MB name")) {
        longCell(2, 0, QLatin1Char('n'));
        QCOMPARE(f.CheckListBox1->item(1)->text(), QStringLiteral("W2: ") + QString(200, 'n') + QStringLiteral("…"));
    }
    // The long value is in waveform 2's first data line.
    if (name == QLatin1String("100 MB line"))
        longCell(2, 1, QLatin1Char('7'));

    // Every axis is finite whatever the times were.
    for (const Tgw_Axis *axis : {f.XYPlot1->BottomAxis(), f.XYPlot1->LeftAxis()})
        QVERIFY(std::isfinite(axis->Min()) && std::isfinite(axis->Max()));

    // Every page shows what it holds.
    for (QWidget *page : {f.TabSheet1, f.TabSheet2, f.TabSheet3}) {
        // Each page is made current before the window is grabbed, so each one gets painted.
        f.PageControl1->setCurrentWidget(page);
        QVERIFY(!f.grab().isNull());
    }

    // The window goes on working.
    errors_.clear();
    messages_.clear();
    // Three waveforms of two rows: three list entries, and series 3 holds two points and is
    // switched on.
    QVERIFY(SendDrop(form_.get(), {testfiles::Write(dir, "after.PRN", testfiles::Bytes(testfiles::Recording(3, 2)))}));
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    QCOMPARE(f.CheckListBox1->count(), 3);
    QCOMPARE(f.FindSeries(3)->Count(), 2);
    QVERIFY(f.FindSeries(3)->Active());
}

int main(int argc, char **argv)
{
    return RunWithApplication<TestHostile>(argc, argv);
}

#include "tst_hostile.moc"
