// Ctrl+C in the string grid: the selected cells as tab-separated text, each
// cell whole, and a question before a copy of more than a million cells.

#include "Dialogs.h"
#include "FailureLog.h"
#include "GridCopy.h"
#include "PlaceTable.h"
#include "QmvError.h"
#include "TStringGrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

namespace {

// A model whose texts cannot be read.
class Broken : public PlaceTable {
public:
    Broken(int rows, int cols) : PlaceTable(rows, cols, true) {}
    QVariant data(const QModelIndex &i, int role) const override
    {
        // Only the display role throws; every other role still comes from PlaceTable.
        if (role == Qt::DisplayRole)
            throw QmvError(QStringLiteral("読めません"));
        return PlaceTable::data(i, role);
    }
};

// Takes both corners inclusively, unlike QRect's width-and-height form: Cells(2, 3, 3, 4) is 2 × 2
// cells.
QRect Cells(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

} // namespace

class TestGridCopy : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void text_data();
    void text();
    void questionAboveAMillionCells_data();
    void questionAboveAMillionCells();
    void ctrlCCopiesTheSelection();
    void bigCopyAsksFirst_data();
    void bigCopyAsksFirst();
    void failedCopyIsReported();
};

void TestGridCopy::cleanup()
{
    // The hook lambdas capture a test's locals, so none may outlive that test.
    dialogs::SetQuestionHook(nullptr);
}

void TestGridCopy::text_data()
{
    QTest::addColumn<QRect>("cells");
    QTest::addColumn<QString>("expected");
    // Coordinates are the grid's, with the header row and column at 0: column 3, row 4 is model
    // row 3, column 2.
    QTest::newRow("one cell") << Cells(3, 4, 3, 4) << "3:2";
    // Cells are joined by tabs and rows by newlines, with no newline after the last row.
    QTest::newRow("rectangle") << Cells(2, 3, 3, 4) << "2:1\t2:2\n3:1\t3:2";
    // Row 0 gives the column headers.
    QTest::newRow("fixed row") << Cells(1, 0, 2, 1) << "c0\tc1\n0:0\t0:1";
    // Column 0 gives the row headers: grid row 3 is model row 2.
    QTest::newRow("fixed column") << Cells(0, 3, 1, 4) << "r2\t2:0\nr3\t3:0";
    // The corner cell copies as empty text, so that row starts with a tab.
    QTest::newRow("corner shows nothing") << Cells(0, 0, 1, 1) << "\tc0\nr0\t0:0";
    // A 5 × 3 model is grid columns 0..3 and rows 0..5, so the rectangle is cut to its single cell
    // (3, 5), model row 4, column 2.
    QTest::newRow("cut at the grid's end") << Cells(3, 5, 9, 9) << "4:2";
    // A rectangle wholly past the grid copies as an empty string.
    QTest::newRow("outside") << Cells(4, 6, 5, 7) << "";
}

void TestGridCopy::text()
{
    QFETCH(QRect, cells);
    QFETCH(QString, expected);
    PlaceTable t(5, 3, true);
    QCOMPARE(gridcopy::Text(t, cells), expected);
}

void TestGridCopy::questionAboveAMillionCells_data()
{
    QTest::addColumn<QRect>("cells");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("ask");
    QTest::newRow("small") << Cells(1, 1, 16, 100) << qint64(1600) << false;
    // 4 × 250,000 is exactly 1,000,000 cells and brings no question: only more than a million
    // does.
    QTest::newRow("a million") << Cells(1, 1, 4, 250000) << qint64(1000000) << false;
    QTest::newRow("one more") << Cells(1, 1, 1, 1000001) << qint64(1000001) << true;
    // 17 × 10,000,001 = 170,000,017, headers included.
    QTest::newRow("whole recording") << Cells(0, 0, 16, 10000000) << qint64(170000017) << true;
}

void TestGridCopy::questionAboveAMillionCells()
{
    QFETCH(QRect, cells);
    QFETCH(qint64, count);
    QFETCH(bool, ask);
    QCOMPARE(gridcopy::CellCount(cells), count);
    QCOMPARE(gridcopy::NeedsQuestion(cells), ask);
    QCOMPARE(gridcopy::Question(count), QStringLiteral("%1 個のセルをコピーします。よろしいですか？").arg(count));
}

void TestGridCopy::ctrlCCopiesTheSelection()
{
    PlaceTable t(20, 4, true);
    TStringGrid g;
    g.setModel(&t);
    g.resize(300, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.SetCurrent(1, 2);
    g.SetCurrent(2, 3, true);
    bool asked = false;
    // Answers yes and records that a question came.
    dialogs::SetQuestionHook([&](const QString &) { return asked = true; });
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    // Four cells are far under the limit.
    QVERIFY(!asked);
    // The long cell goes whole, not as the grid shows it.
    QCOMPARE(QGuiApplication::clipboard()->text(), "1:0\t" + PlaceTable::LongText() + "\n2:0\t2:1");
}

void TestGridCopy::bigCopyAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestGridCopy::bigCopyAsksFirst()
{
    QFETCH(bool, yes);
    PlaceTable t(2000000, 2, true);
    TStringGrid g;
    g.setModel(&t);
    g.resize(300, 200);
    // The anchor lies to the right of where the selection ends; the rectangle still spans grid
    // columns 1..2.
    g.SetCurrent(2, 500000);
    g.SetCurrent(1, 1000000, true); // 2 x 500,001 cells
    // A known clipboard text shows whether a refused copy left the clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QStringList questions;
    dialogs::SetQuestionHook([&](const QString &q) {
        questions << q;
        return yes;
    });
    g.CopySelection();
    // Exactly one question, carrying the cell count.
    QCOMPARE(questions, QStringList{gridcopy::Question(1000002)});
    const QString text = QGuiApplication::clipboard()->text();
    if (!yes) {
        QCOMPARE(text, QStringLiteral("before"));
        return;
    }
    // 500,001 rows give 500,000 newlines, with none after the last row.
    QCOMPARE(text.count(QLatin1Char('\n')), 500000);
    // Grid row 500000 is model row 499999.
    QVERIFY(text.startsWith(QStringLiteral("499999:0\t499999:1\n500000:0\t")));
    QVERIFY(text.endsWith(QStringLiteral("\n999999:0\t999999:1")));
}

void TestGridCopy::failedCopyIsReported()
{
    Broken t(5, 3);
    TStringGrid g;
    g.setModel(&t);
    // The log collects failure texts from its creation on.
    FailureLog log;
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    // The thrown message reaches the log once, and the key press does not end the test.
    QCOMPARE(log.Texts, QStringList{QStringLiteral("読めません")});
}

QTEST_MAIN(TestGridCopy)
#include "tst_gridcopy.moc"
