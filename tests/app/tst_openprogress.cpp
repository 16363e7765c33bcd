// Opening a long recording: progress, cancelling, one open at a time, closing
// meanwhile; driven through the real main window.

#include "Dialogs.h"
#include "FormFixture.h"
#include "LoadProgress.h"
#include "TForm1.h"
#include "TStatusBar.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"
#include "TestFiles.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace formfixture;
using testfiles::Bytes;
using testfiles::Recording;

// Each slot gets a fresh window and temporary folder from init, and cleanup destroys that window,
// so the open settings Slow changes and the callbacks set on LoadProgress1 belong to one slot's
// window only.
class TestOpenProgress : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cancelLeavesConsistentWindow_data();
    void cancelLeavesConsistentWindow();
    void rebuildCannotBeCancelled();
    void secondOpenIsRefused();
    void settingsWaitForTheOpen_data();
    void settingsWaitForTheOpen();
    void earlierRecordingIsLetGo_data();
    void earlierRecordingIsLetGo();
    void inputWaitsWhileTheBarShows();
    void clicksBeforeTheBarAreDropped();
    void closingCancelsThenCloses();
    void limitMessageOnceAndErrorsAsBefore();
    void shortOpenShowsNoBar();

private:
    QString Write(const QString &name, const QStringList &lines)
    {
        // Writes the lines into this slot's temporary folder and returns the file's path, ready
        // for a drop or a direct load.
        return testfiles::Write(QDir(dir_->path()), name, Bytes(lines));
    }
    // A drop as the window system delivers it; whether the window took it.
    bool Drop(const QString &path) { return SendDrop(form_.get(), {path}); }
    // Every turn of the event loop the open allows runs `onTurn` with its number.
    void Slow(std::function<void(int)> onTurn)
    {
        LoadProgress *p = form_->LoadProgress1;
        // With both intervals at zero the bar may show and the loop may turn from the very start
        // of the open.
        p->ShowAfter = 0;
        p->TurnEvery = 0;
        // The same block size and parallel threshold hold for every slow open; the cancel rows for
        // turn 12 need a 6000-row open to reach at least twelve turns, or nothing would be
        // cancelled.
        form_->DataLoadOptions.blockSize = 4096;
        form_->DataLoadOptions.minParallelBytes = 0;
        // Restarting the count makes the first turn of this open report 1; the count keeps rising
        // over later opens unless OnTurn is cleared, as the tests do before opening again.
        turns_ = 0;
        // The lambda holds its own copy of onTurn and reaches turns_ through this, so the caller's
        // callback sees 1, 2, 3 and so on for each turn.
        p->OnTurn = [this, onTurn] { onTurn(++turns_); };
    }
    // Lists, grid, grid view and curves tell the same story.
    void VerifyConsistent(int waves)
    {
        TForm1 &f = *form_;
        // Grid row 0 is the header, so a 6000-row recording gives RowCount 6001 and rows 6000.
        const int rows = f.Grid().RowCount() - 1;
        QCOMPARE(f.CheckListBox1->count(), waves);
        QCOMPARE(f.StringGrid1->model()->rowCount(), rows);
        // The view counts the header row that its model leaves out, hence rows + 1 here against
        // rows on the line above.
        QCOMPARE(f.StringGrid1->RowCount(), rows + 1);
        QVERIFY(f.Grid().RowsTimed(rows + 1));
        for (int n = 1; n <= waves; ++n) {
            const Tgw_XYLine *line = f.FindSeries(n);
            QVERIFY(line->Active());
            QCOMPARE(line->Count(), rows);
            // Samples the first, middle and last rows: 1, 3001 and 6000 for 6000 rows; with an
            // empty grid rows is 0, giving 1, 1 and 0, and the bounds check skips all three.
            for (int r : {1, rows / 2 + 1, rows}) {
                if (r < 1 || r > rows)
                    continue;
                double t = 0, v = 0;
                QVERIFY(f.Grid().CellNumber(0, r, t) && f.Grid().CellNumber(n, r, v));
                // Series point r - 1 belongs to grid row r, since the series has no header point.
                QCOMPARE(line->XValues()[r - 1], t);
                QCOMPARE(line->YValues()[r - 1], v);
            }
        }
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    // Both lists are handed to CatchMessages in init; tests assert on what reached them during an
    // open.
    QStringList messages_;
    QStringList errors_;
    // Turn count of the current slow open, advanced by the callback Slow installs.
    int turns_ = 0;
};

void TestOpenProgress::init()
{
    // Messages are caught before the window is built, so anything it reports while being shown
    // lands in the lists too.
    CatchMessages(messages_, errors_);
    dir_ = std::make_unique<QTemporaryDir>();
    form_ = ShowForm(dir_->path());
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestOpenProgress::cleanup()
{
    // The window is destroyed while the test's dialog hooks are still in place, then the hooks are
    // cleared for the next slot.
    form_.reset();
    ClearDialogHooks();
}

void TestOpenProgress::cancelLeavesConsistentWindow_data()
{
    QTest::addColumn<int>("turn");
    QTest::addColumn<bool>("byEsc");
    // Eight rows: each of turns 1, 2, 5 and 12 is cancelled once by the button and once by Esc.
    for (int turn : {1, 2, 5, 12})
        for (bool esc : {false, true})
            QTest::addRow("turn %d, %s", turn, esc ? "Esc" : "button") << turn << esc;
}

void TestOpenProgress::cancelLeavesConsistentWindow()
{
    QFETCH(int, turn);
    QFETCH(bool, byEsc);
    TForm1 &f = *form_;
    // Over an earlier recording with more rows, which the cancelled one must not show.
    f.LoadDataFile(Write(QStringLiteral("before.PRN"), Recording(4, 9000)));
    // Curves are built for the earlier 9000-row recording as well, so points left over from it in
    // the first three curves would break the consistency check after the cancel.
    f.RebuildAllChannels();
    const QString path = Write(QStringLiteral("long.PRN"), Recording(3, 6000));
    bool barShown = false;
    // At the chosen turn this records whether the bar was up with some progress, then cancels by
    // Esc on the window or by the bar's own button.
    Slow([&](int n) {
        if (n != turn)
            return;
        barShown = f.LoadProgress1->isVisible() && f.LoadProgress1->Bar()->value() > 0;
        if (byEsc)
            QTest::keyClick(&f, Qt::Key_Escape);
        else
            f.LoadProgress1->CancelButton()->click();
    });
    QVERIFY(Drop(path));
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    // On turn 1 the bar may have no progress yet, so only later turns must have seen it.
    QVERIFY(turn == 1 || barShown);
    QVERIFY(!f.LoadProgress1->isVisible());
    QCOMPARE(f.StatusBar1->Panels(0).Text, QStringLiteral("読み込みを中止しました。"));
    // After a cancel the window names the new file and holds its three waveforms with fewer than
    // its 6000 rows: what was read before the cancel, not the earlier 4-waveform recording.
    QCOMPARE(f.DataFileName, path);
    QCOMPARE(f.ListBox1->count(), 3);
    QVERIFY(f.Grid().RowCount() - 1 < 6000);
    VerifyConsistent(3);
    // The window goes on working.
    f.LoadProgress1->OnTurn = nullptr;
    QVERIFY(Drop(path));
    QCOMPARE(f.Grid().RowCount(), 6001);
    VerifyConsistent(3);
}

void TestOpenProgress::rebuildCannotBeCancelled()
{
    TForm1 &f = *form_;
    const QString path = Write(QStringLiteral("long.PRN"), Recording(3, 3000));
    bool tried = false;
    Slow([&](int) {
        // A full 3001-row grid with the cancel button disabled marks the curve-building stage; Esc
        // is pressed only then, and tried proves that stage was reached.
        if (f.Grid().RowCount() == 3001 && !f.LoadProgress1->CancelButton()->isEnabled()) {
            tried = true; // the curves are being built
            QTest::keyClick(&f, Qt::Key_Escape);
        }
    });
    QVERIFY(Drop(path));
    QVERIFY(tried);
    // No cancel message in panel 0 and all 3000 rows kept: the Esc changed nothing.
    QVERIFY(f.StatusBar1->Panels(0).Text.isEmpty());
    QCOMPARE(f.Grid().RowCount(), 3001);
    VerifyConsistent(3);
}

void TestOpenProgress::secondOpenIsRefused()
{
    TForm1 &f = *form_;
    const QString first = Write(QStringLiteral("first.PRN"), Recording(3, 5000));
    // The second recording has 2 waveforms and 10 rows, so any route by which it got through would
    // show in the file name, the 3 list entries or the 5001 grid rows checked below.
    const QString second = Write(QStringLiteral("second.PRN"), Recording(2, 10));
    QVERIFY(QFile::copy(QStringLiteral(QMV_SOURCE_DIR "/resources/demo.prn"),
                        QDir(dir_->path()).filePath(QStringLiteral("demo.prn"))));
    int dialogs = 0;
    // Counts file dialogs; each would answer with the second recording.
    dialogs::SetFileDialogHook([&](QFileDialog &) -> std::optional<QString> {
        ++dialogs;
        return second;
    });
    bool dropTaken = true;
    // At turn 3 of the first open every route to another open is tried: a window-system drop,
    // DropFiles, the Open action, Button1, a direct LoadDataFile and both rebuild calls.
    Slow([&](int n) {
        if (n != 3)
            return;
        dropTaken = Drop(second);
        f.DropFiles({second});
        f.Open1->trigger();
        f.Button1->click();
        f.LoadDataFile(second);
        f.RebuildAllChannels();
        f.RebuildChannel(1);
    });
    QVERIFY(Drop(first));
    // At least three turns prove the callback above actually ran.
    QVERIFY(turns_ >= 3);
    // The drop made during the open was refused rather than queued, and no dialog, message or
    // error resulted from any of the attempts.
    QVERIFY(!dropTaken);
    QCOMPARE(dialogs, 0);
    QVERIFY2(errors_.isEmpty() && messages_.isEmpty(), qPrintable((errors_ + messages_).join('\n')));
    QCOMPARE(f.DataFileName, first);
    QCOMPARE(f.windowTitle(), QStringLiteral("Qm Vozo - ") + first);
    QCOMPARE(f.Grid().RowCount(), 5001);
    QCOMPARE(f.ListBox1->count(), 3);
    VerifyConsistent(3);
    // Afterwards the same ways open files again.
    f.LoadProgress1->OnTurn = nullptr;
    // With the open done and the callback cleared, the Open action shows one dialog, whose answer
    // loads the 2-waveform file.
    f.Open1->trigger();
    QCOMPARE(dialogs, 1);
    QCOMPARE(f.DataFileName, second);
    VerifyConsistent(2);
}

void TestOpenProgress::settingsWaitForTheOpen_data()
{
    QTest::addColumn<bool>("whileRebuilding");
    QTest::newRow("while reading") << false;
    QTest::newRow("while building the curves") << true;
}

void TestOpenProgress::settingsWaitForTheOpen()
{
    // Settings taken in the middle of an open would not reach the curves it builds.
    QFETCH(bool, whileRebuilding);
    TForm1 &f = *form_;
    const QString path = Write(QStringLiteral("long.PRN"), Recording(3, 3000));
    const QString settings = testfiles::Write(QDir(dir_->path()), QStringLiteral("x2.qmv"),
                                              QByteArray("[Line1]\r\nFPower=2\r\nvisible=0\r\n"
                                                         "[Line2]\r\nFPower=3\r\n"));
    int dialogs = 0;
    dialogs::SetFileDialogHook([&](QFileDialog &) -> std::optional<QString> {
        ++dialogs;
        return settings;
    });
    bool tried = false;
    Slow([&](int n) {
        // The same stage test as in rebuildCannotBeCancelled: the whole grid read and the cancel
        // button disabled means the curves are being built.
        const bool rebuilding = f.Grid().RowCount() == 3001 && !f.LoadProgress1->CancelButton()->isEnabled();
        // Fires once, on the first turn from the second onward whose stage matches this data row.
        if (tried || rebuilding != whileRebuilding || n < 2)
            return;
        tried = true;
        // Tries each route to new settings: a direct load, the settings open action, a drop of the
        // file, and an apply of multiplier 5.
        f.LoadSettingsFile(settings);
        f.O1->trigger();
        f.DropFiles({settings});
        f.Edit1->setText(QStringLiteral("5"));
        f.Button2Click();
    });
    QVERIFY(Drop(path));
    QVERIFY(tried);
    // No dialog was shown, and below every channel keeps multiplier 1 and stays visible, with
    // panel 2 still empty.
    QCOMPARE(dialogs, 0);
    QVERIFY2(errors_.isEmpty() && messages_.isEmpty(), qPrintable((errors_ + messages_).join('\n')));
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(f.ChannelTable[size_t(n)].FPower, 1.0);
        QVERIFY(f.ChannelTable[size_t(n)].Visible);
    }
    QVERIFY(f.StatusBar1->Panels(2).Text.isEmpty());
    VerifyConsistent(3);
    // Afterwards the settings are taken as usual.
    f.LoadProgress1->OnTurn = nullptr;
    // Loaded after the open, the same file sets channel 1 to 2 and hides it, and scales channel 2
    // by 3: its first point is the grid's row-1 value times 3.
    f.LoadSettingsFile(settings);
    QCOMPARE(f.ChannelTable[1].FPower, 2.0);
    double v = 0;
    QVERIFY(f.Grid().CellNumber(2, 1, v));
    QCOMPARE(f.FindSeries(2)->YValues()[0], v * 3);
    QVERIFY(!f.FindSeries(1)->Active());
}

void TestOpenProgress::earlierRecordingIsLetGo_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstWaves");
    QTest::addColumn<int>("secondWaves");
    QTest::newRow("short curves") << 300 << 3 << 3;
    QTest::newRow("curves made ready on two threads") << 120000 << 3 << 3;
    // The curves the second leaves hidden let go of the first too.
    QTest::newRow("short curves, fewer waveforms") << 300 << 16 << 2;
    QTest::newRow("curves made ready on two threads, fewer waveforms") << 120000 << 16 << 2;
}

void TestOpenProgress::earlierRecordingIsLetGo()
{
    // Its numbers are handed to the helper thread to be freed: none may stay behind.
    QFETCH(int, rows);
    QFETCH(int, firstWaves);
    QFETCH(int, secondWaves);
    TForm1 &f = *form_;
    QVERIFY(Drop(Write(QStringLiteral("first.PRN"), Recording(firstWaves, rows))));
    // Weak pointers to every X and Y array of the first recording; they keep none of them alive
    // themselves.
    std::vector<std::weak_ptr<const double[]>> first;
    for (int n = 1; n <= firstWaves; ++n) {
        first.push_back(f.FindSeries(n)->SharedXValues());
        first.push_back(f.FindSeries(n)->SharedYValues());
    }
    // The pointers were live to begin with, so their expiry below means something.
    QVERIFY(!first.front().expired() && !first.back().expired());
    // rows + 1 gives the second recording a different length from the first.
    QVERIFY(Drop(Write(QStringLiteral("second.PRN"), Recording(secondWaves, rows + 1))));
    // Every array of the first recording must already be freed when the drop returns.
    for (const auto &w : first)
        QVERIFY(w.expired());
    VerifyConsistent(secondWaves);
    // Series beyond the second recording's waveforms hold no points, e.g. series 3 to 16 in the
    // 16-then-2 rows.
    for (int n = secondWaves + 1; n <= firstWaves; ++n)
        QCOMPARE(f.FindSeries(n)->Count(), 0);
}

void TestOpenProgress::inputWaitsWhileTheBarShows()
{
    TForm1 &f = *form_;
    f.LoadDataFile(Write(QStringLiteral("small.PRN"), Recording(3, 5)));
    f.RebuildAllChannels();
    const QString path = Write(QStringLiteral("long.PRN"), Recording(3, 5000));
    // -2 is neither a row nor -1, so an unchanged value would show the callback never ran.
    int selected = -2;
    Slow([&](int n) {
        if (n != 2)
            return;
        // A click on the third channel and keys on the list change nothing now.
        const QRect r = f.CheckListBox1->visualItemRect(f.CheckListBox1->item(2));
        QTest::mouseClick(f.CheckListBox1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::keyClick(f.CheckListBox1, Qt::Key_Down);
        selected = f.CheckListBox1->currentRow();
    });
    QVERIFY(Drop(path));
    QCOMPARE(selected, -1); // the list is being refilled: nothing selected yet
    // Row 0 is current afterwards: neither the click on row 2 nor the Down key was replayed once
    // the open ended.
    QCOMPARE(f.CheckListBox1->currentRow(), 0);
    // After the open, the list takes clicks again.
    const QRect r = f.CheckListBox1->visualItemRect(f.CheckListBox1->item(2));
    QTest::mouseClick(f.CheckListBox1->viewport(), Qt::LeftButton, {}, r.center() + QPoint(20, 0));
    QCOMPARE(f.CheckListBox1->currentRow(), 2);
}

// Input is held back from the first turn of the event loop, before the bar shows.
void TestOpenProgress::clicksBeforeTheBarAreDropped()
{
    TForm1 &f = *form_;
    f.LoadDataFile(Write(QStringLiteral("small.PRN"), Recording(3, 5)));
    const QString path = Write(QStringLiteral("long.PRN"), Recording(3, 5000));
    // Starts true so that only a look at turn 2 can make it false.
    bool barShown = true;
    int selected = -2;
    Slow([&](int n) {
        if (n != 2)
            return;
        barShown = f.LoadProgress1->isVisible();
        const QRect r = f.CheckListBox1->visualItemRect(f.CheckListBox1->item(2));
        QTest::mouseClick(f.CheckListBox1->viewport(), Qt::LeftButton, {}, r.center() + QPoint(20, 0));
        selected = f.CheckListBox1->currentRow();
    });
    // Set after Slow, which zeroes ShowAfter; a wait of 60000 keeps the bar hidden for the whole
    // open while turns still come at every chance.
    f.LoadProgress1->ShowAfter = 60000;
    QVERIFY(Drop(path));
    QVERIFY(!barShown);
    QCOMPARE(selected, -1);
    QCOMPARE(f.CheckListBox1->currentRow(), 0);
    // The dropped click cost nothing: the open still finished with the new file.
    QCOMPARE(f.DataFileName, path);
}

void TestOpenProgress::closingCancelsThenCloses()
{
    TForm1 &f = *form_;
    const QString path = Write(QStringLiteral("long.PRN"), Recording(3, 6000));
    // close() is called at turn 2; its result says whether the window closed right away.
    bool closedAtOnce = true;
    Slow([&](int n) {
        if (n == 2)
            closedAtOnce = f.close();
    });
    QVERIFY(Drop(path));
    // The close was refused at first and fewer than 6000 rows were read, so the open was cut
    // short; the window then hides by itself, which QTRY_VERIFY waits for.
    QVERIFY(!closedAtOnce);
    QVERIFY(errors_.isEmpty());
    QVERIFY(f.Grid().RowCount() - 1 < 6000);
    QTRY_VERIFY(!f.isVisible());
}

void TestOpenProgress::limitMessageOnceAndErrorsAsBefore()
{
    TForm1 &f = *form_;
    // A do-nothing callback keeps the open slow with many turns, so a message repeated per turn
    // would show as more than one entry.
    Slow([](int) {});
    Drop(Write(QStringLiteral("wide.PRN"), Recording(20, 4000)));
    // 20 waveforms give a single limit message, and only the first 16 are listed and drawn.
    QCOMPARE(messages_, QStringList{QStringLiteral("波形数は16以下である必要があります")});
    QVERIFY(errors_.isEmpty());
    QCOMPARE(f.CheckListBox1->count(), 16);
    VerifyConsistent(16);

    // An error far into the file: one error box, the rows before it kept, no curves.
    QStringList lines = Recording(2, 5000);
    // Index 7 + 4321 is the line read into grid row 4322: the error names 4322, row 4321 keeps its
    // recorded value (4320 * 10 + 2 = 43202 in column 2), and row 4322 shows the bad line's 1.
    lines[7 + 4321] = QStringLiteral("bad,1,2");
    Drop(Write(QStringLiteral("bad.PRN"), lines));
    QCOMPARE(errors_.size(), 1);
    QVERIFY(errors_[0].contains(QStringLiteral("4322")));
    QCOMPARE(f.Grid().Cells(2, 4321), QStringLiteral("43202"));
    QCOMPARE(f.Grid().Cells(1, 4322), QStringLiteral("1"));
    // Unlike a cancel, an error leaves panel 0 empty and builds no curve, so series 1 is off.
    QVERIFY(f.StatusBar1->Panels(0).Text.isEmpty());
    QVERIFY(!f.FindSeries(1)->Active());
    QVERIFY(!f.LoadProgress1->isVisible());
}

void TestOpenProgress::shortOpenShowsNoBar()
{
    TForm1 &f = *form_;
    int turns = 0;
    // Only counts turns; nothing is done in them.
    f.LoadProgress1->OnTurn = [&] { ++turns; };
    // "Short" against the intervals, whatever the machine's speed (a sanitizer
    // build on a busy machine may take longer than the usual 25 ms).
    f.LoadProgress1->TurnEvery = 10000;
    f.LoadProgress1->ShowAfter = 10000;
    Drop(Write(QStringLiteral("short.PRN"), Recording(3, 50)));
    // With both intervals at 10000 a 50-row open takes no turn and never shows the bar.
    QCOMPARE(turns, 0);
    QVERIFY(!f.LoadProgress1->isVisible());
    VerifyConsistent(3);
}

int main(int argc, char **argv)
{
    return RunWithApplication<TestOpenProgress>(argc, argv);
}

#include "tst_openprogress.moc"
