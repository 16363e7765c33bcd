/*
 * Drives the main window TForm1 as a user would and checks what each view ends up showing. init
 * gives each test its own temporary folder and a shown form tied to it, with informational and
 * error dialogs captured into messages_ and errors_ instead of being displayed. Data files are
 * built from testfiles::Recording and reach the form either by a direct LoadDataFile call, where
 * exceptions reach the test, or through Drop, where they pass through the window's event handlers
 * and turn into captured error messages. Checks cover captions, the header and channel lists, the
 * grid model, the plot series and axes, and pixels of grabbed images.
 */
#include "Dialogs.h"
#include "FormFixture.h"
#include "GridModel.h"
#include "TForm1.h"
#include "TStatusBar.h"
#include "Tgw_ImageMarker.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"
#include "TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStyleOptionViewItem>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace formfixture;
using testfiles::Bytes;
using testfiles::Recording;

namespace {

// Item texts in row order; an empty list gives an empty list.
QStringList Texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Only Qt::Checked counts as true, so a partially checked item reads as false.
QList<bool> Checks(const QListWidget *list)
{
    QList<bool> out;
    for (int i = 0; i < list->count(); ++i)
        out << (list->item(i)->checkState() == Qt::Checked);
    return out;
}

// Both edges of the QRect are inclusive here, and the scan stops at the first match; callers pass
// rectangles that lie inside the image.
bool HasPixel(const QImage &img, const QRect &area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixel(x, y) == colour)
                return true;
    return false;
}

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsEmpty();
    void menusAndPages();
    void statusBarPanelWidths();
    void loadFillsEveryView();
    void selectionAcrossLoads();
    void demoButton();
    void demoFromTheDataFolder();
    void openDialog();
    void dropTakesFirstFileOnly();
    void dropSettingsExtension();
    void failedLoadReportsAndKeeps_data();
    void failedLoadReportsAndKeeps();
    void refusedForWantOfMemory();
    void notADataFile();
    void hints();
    void hintFollowsThePointer();
    void captionShowsPathAsItIs();
    void panelBevels_data();
    void panelBevels();
    void listsAreDrawnInSeriesColours();
    void topmostAndExit();
    void plotShowsItsDesign();
    void seriesOfTheWindow();
    void curvesFollowTheFile();
    void tickingShowsAndHides();
    void autoScaleFitsOnce();
    void nonNumericCellStopsRebuild();

private:
    // Writes the lines into this test's temporary folder and returns the full path of the file.
    QString Write(const QString &name, const QStringList &lines)
    {
        return testfiles::Write(QDir(dir_->path()), name, Bytes(lines));
    }
    void Drop(const QStringList &paths) { QVERIFY(SendDrop(form_.get(), paths)); }

    // A new folder for each test; the form is shown with its path, so lookups such as the demo
    // file resolve inside it.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    QStringList messages_;
    QStringList errors_;
};

void TestForm1::init()
{
    // Hooks are installed before the form is created, so dialogs raised while it starts up are
    // captured too.
    CatchMessages(messages_, errors_);
    dir_ = std::make_unique<QTemporaryDir>();
    form_ = ShowForm(dir_->path());
    // The tests click, move the cursor and grab pixels, which need the window to be on screen.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestForm1::cleanup()
{
    // The form is destroyed while the hooks are still installed, so any dialog raised during its
    // teardown is still captured.
    form_.reset();
    ClearDialogHooks();
}

void TestForm1::startsEmpty()
{
    TForm1 &f = *form_;
    QCOMPARE(f.windowTitle(), QStringLiteral("Qm Vozo - 無題"));
    QVERIFY(f.DataFileName.isEmpty());
    QCOMPARE(f.SampleInterval, 0.0);
    QStringList w;
    for (int n = 1; n <= 16; ++n)
        w << QStringLiteral("W%1").arg(n);
    QCOMPARE(Texts(f.CheckListBox1), w);
    QCOMPARE(Checks(f.CheckListBox1), QList<bool>(16, true));
    // The page's Tag follows the current row plus one: row 0 gives Tag 1 here, and row 2 gives Tag
    // 3 in selectionAcrossLoads.
    QCOMPARE(f.CheckListBox1->currentRow(), 0);
    QCOMPARE(f.TabSheet3->property("Tag").toInt(), 1);
    for (const auto &e : f.ChannelTable) {
        QCOMPARE(e.FPower, 1.0);
        QVERIFY(e.Visible);
    }
    QCOMPARE(f.ListBox1->count(), 0);
    QCOMPARE(f.Label1->text(), QStringLiteral("波形の選択:"));
    QCOMPARE(f.Button1->text(), QStringLiteral("demo"));
    QCOMPARE(f.Button3->text(), QStringLiteral("AutoScale"));
    QCOMPARE(f.Button1->size(), QSize(41, 25));
    QCOMPARE(f.Button3->size(), QSize(75, 25));
    // The lowercase name still finds XYPlot1, so FindComponent matches names without regard to
    // case.
    QCOMPARE(f.FindComponent(QStringLiteral("xyplot1")), static_cast<QObject *>(f.XYPlot1));
}

void TestForm1::menusAndPages()
{
    TForm1 &f = *form_;
    QCOMPARE(f.File1->title(), QStringLiteral("ファイル(&F)"));
    QCOMPARE(f.Show1->title(), QStringLiteral("表示(&V)"));
    QCOMPARE(f.Help1->title(), QStringLiteral("ヘルプ(&H)"));
    QStringList file;
    // Separators are recorded as "-" so the expected menu layout can be written as one list.
    for (QAction *a : f.File1->actions())
        file << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(file, (QStringList{"開く(&O)...", "-", "設定値を開く(E)...", "設定値を保存(&S)...", "-", "終了(&X)"}));
    QCOMPARE(f.A1->text(), QStringLiteral("常に最前面に表示(&A)"));
    QCOMPARE(f.About1->text(), QStringLiteral("バージョン情報(&V)..."));
    QCOMPARE(f.PageControl1->count(), 3);
    QCOMPARE(f.PageControl1->tabText(0), QStringLiteral("波形表示設定"));
    QCOMPARE(f.PageControl1->tabText(1), QStringLiteral("データ"));
    QCOMPARE(f.PageControl1->tabText(2), QStringLiteral("区間データ"));
    QCOMPARE(f.PageControl1->currentWidget(), f.TabSheet2);
    QCOMPARE(f.PageControl1->height(), 197);
}

void TestForm1::statusBarPanelWidths()
{
    TForm1 &f = *form_;
    f.resize(600, 480);
    // Panel 0 takes what the fixed panels leave: 600 − 130 − 100 − 20 = 350, and at 900 wide 650.
    QTRY_COMPARE(f.StatusBar1->width(), 600);
    QCOMPARE(f.StatusBar1->PanelCount(), 4);
    QCOMPARE(f.StatusBar1->Panels(0).Width, 350);
    QCOMPARE(f.StatusBar1->Panels(1).Width, 130);
    QCOMPARE(f.StatusBar1->Panels(2).Width, 100);
    QCOMPARE(f.StatusBar1->Panels(3).Width, 20);
    f.resize(900, 480);
    QTRY_COMPARE(f.StatusBar1->Panels(0).Width, 650);
}

void TestForm1::loadFillsEveryView()
{
    TForm1 &f = *form_;
    // Visibility set before the load carries into the new list: channel 2 is at index 2 and shows
    // as the unticked second item.
    f.ChannelTable[2].Visible = false;
    const QString path = Write(QStringLiteral("三波形.PRN"), Recording(3, 3));
    f.LoadDataFile(path);
    QCOMPARE(f.windowTitle(), QStringLiteral("Qm Vozo - ") + path);
    QCOMPARE(f.DataFileName, path);
    QCOMPARE(f.SampleInterval, 0.5);
    QCOMPARE(f.ChannelTable[0].FPower, 0.5);
    QCOMPARE(Texts(f.ListBox1), (QStringList{"測定日=2026/12/01", "トリガ時間=10:15:30", "周波数(s)=0.50"}));
    QCOMPARE(Texts(f.CheckListBox1), (QStringList{"W1: ch1", "W2: ch2", "W3: ch3"}));
    QCOMPARE(Checks(f.CheckListBox1), (QList<bool>{true, false, true}));
    QCOMPARE(f.CheckListBox1->currentRow(), 0);

    // The grid view: names as column headers, times in seconds as row headers.
    const QAbstractItemModel *m = f.StringGrid1->model();
    QCOMPARE(m->columnCount(), 3);
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("ch3"));
    // Row headers are sample time = row × 0.5, printed as short numbers: 0, 0.5, 1.
    QCOMPARE(m->headerData(0, Qt::Vertical).toString(), QStringLiteral("0"));
    QCOMPARE(m->headerData(1, Qt::Vertical).toString(), QStringLiteral("0.5"));
    QCOMPARE(m->headerData(2, Qt::Vertical).toString(), QStringLiteral("1"));
    // Recording values are row × 10 + channel (see curvesFollowTheFile): row 2 of channel 2 gives
    // 22.
    QCOMPARE(m->data(m->index(2, 1)).toString(), QStringLiteral("22"));
    // Grid() has a label row and a time column in front of the model's data, and Cells takes the
    // column first.
    QCOMPARE(f.Grid().Cells(0, 0), QStringLiteral("波形名:"));
}

void TestForm1::selectionAcrossLoads()
{
    TForm1 &f = *form_;
    const QString three = Write(QStringLiteral("a.PRN"), Recording(3, 2));
    const QString two = Write(QStringLiteral("b.PRN"), Recording(2, 2));
    f.LoadDataFile(three);
    // A user's click on W3 makes channel 3 active.
    const QRect r = f.CheckListBox1->visualItemRect(f.CheckListBox1->item(2));
    // The 20-pixel offset puts the click on the item text rather than its check box, so the row
    // becomes current without toggling.
    QTest::mouseClick(f.CheckListBox1->viewport(), Qt::LeftButton, {}, r.center() + QPoint(20, 0));
    QCOMPARE(f.CheckListBox1->currentRow(), 2);
    QCOMPARE(f.TabSheet3->property("Tag").toInt(), 3);
    // Reloading the same three-channel file keeps the choice; the two-channel file puts row 0 and
    // Tag 1 back.
    f.LoadDataFile(three);
    QCOMPARE(f.CheckListBox1->currentRow(), 2);
    QCOMPARE(f.TabSheet3->property("Tag").toInt(), 3);
    f.LoadDataFile(two);
    QCOMPARE(f.CheckListBox1->currentRow(), 0);
    QCOMPARE(f.TabSheet3->property("Tag").toInt(), 1);
}

void TestForm1::demoButton()
{
    TForm1 &f = *form_;
    const QString demo = QDir(dir_->path()).filePath(QStringLiteral("demo.prn"));
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    // The message names the full path in the form's folder, and the window stays as it started.
    QCOMPARE(messages_, QStringList{demo + QStringLiteral(" が存在しません。中止します。")});
    QCOMPARE(f.windowTitle(), QStringLiteral("Qm Vozo - 無題"));
    QCOMPARE(f.CheckListBox1->count(), 16);

    // QMV_SOURCE_DIR is a compile-time macro holding the source tree path.
    QVERIFY(QFile::copy(QStringLiteral(QMV_SOURCE_DIR "/resources/demo.prn"), demo));
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    QCOMPARE(f.windowTitle(), QStringLiteral("Qm Vozo - ") + demo);
    QCOMPARE(f.CheckListBox1->count(), 8);
    // The demo has 8 channels and 5000 rows; RowCount adds the label row, so the last sample sits
    // at row 5000.
    QCOMPARE(f.Grid().RowCount(), 5001);
    QCOMPARE(f.Grid().Cells(0, 5000), QStringLiteral("4.999"));
}

// Installed, the program sits in bin/ and the demo in share/qmvozo/; one
// beside the program still comes first.
void TestForm1::demoFromTheDataFolder()
{
    TForm1 &f = *form_;
    QDir root(dir_->path());
    QVERIFY(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("share/qmvozo")));
    f.ProgramDir = root.filePath(QStringLiteral("bin"));
    const QString installed = Write(QStringLiteral("share/qmvozo/demo.prn"), Recording(2, 3));
    // With only the share copy present its 2 channels load; once bin/ holds a 3-channel copy, that
    // copy is loaded instead.
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QVERIFY2(errors_.isEmpty() && messages_.isEmpty(), qPrintable((errors_ + messages_).join('\n')));
    QCOMPARE(f.windowTitle(), QStringLiteral("Qm Vozo - ") + installed);
    QCOMPARE(f.CheckListBox1->count(), 2);

    const QString beside = Write(QStringLiteral("bin/demo.prn"), Recording(3, 3));
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QCOMPARE(f.windowTitle(), QStringLiteral("Qm Vozo - ") + beside);
    QCOMPARE(f.CheckListBox1->count(), 3);
}

void TestForm1::openDialog()
{
    TForm1 &f = *form_;
    const QString path = Write(QStringLiteral("open.PRN"), Recording(2, 2));
    QString title;
    QStringList filters;
    QString selected;
    QStringList shown;             // the filter captions as the dialog lists them
    QList<QStringList> patterns;   // what each filter matches with
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    std::optional<QString> answer;
    // The hook receives the configured dialog instead of running it; returning an empty answer
    // acts as Cancel, and a path acts as the file the user picked.
    dialogs::SetFileDialogHook([&](QFileDialog &d) {
        title = d.windowTitle();
        filters = d.nameFilters();
        selected = d.selectedNameFilter();
        mode = d.fileMode();
        // The captions are read from Qt's own filter combo box, so they are checked as the dialog
        // would display them.
        if (const auto *combo = d.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
        patterns.clear();
        if (const auto *model = d.findChild<QFileSystemModel *>()) {
            for (const QString &filter : d.nameFilters()) {
                // Selecting each filter in turn and reading the file model's name filters shows
                // the patterns actually applied; the first filter is selected again afterwards.
                d.selectNameFilter(filter);
                patterns << model->nameFilters();
            }
            d.selectNameFilter(d.nameFilters().constFirst());
        }
        return answer;
    });
    f.Open1->trigger();
    QCOMPARE(title, QStringLiteral("Kyvoが作成したCSVﾌｧｲﾙを開く"));
    QCOMPARE(shown, (QStringList{"CSVデータファイル(*.PRN)", "テキストファイル(*.txt)", "全てのファイル(*.*)"}));
    QCOMPARE(selected, shown.first());
    QCOMPARE(patterns.size(), 3);
    QVERIFY(QDir::match(patterns[0], QStringLiteral("rec.PRN")));
    QVERIFY(!QDir::match(patterns[0], QStringLiteral("rec.txt")));
    QVERIFY(QDir::match(patterns[1], QStringLiteral("rec.txt")));
    // "All files" are all files, names without a dot too.
    for (const char *name : {"rec.PRN", "README", "a.b.c", ".hidden"})
        QVERIFY2(QDir::match(patterns[2], QLatin1String(name)), name);
    // ExistingFile lets only an existing file be picked.
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QCOMPARE(f.windowTitle(), QStringLiteral("Qm Vozo - 無題")); // cancelled: nothing changes

    answer = path;
    f.Open1->trigger();
    QCOMPARE(f.DataFileName, path);
    QCOMPARE(f.CheckListBox1->count(), 2);
}

void TestForm1::dropTakesFirstFileOnly()
{
    TForm1 &f = *form_;
    const QString first = Write(QStringLiteral("first.PRN"), Recording(2, 2));
    const QString second = Write(QStringLiteral("second.PRN"), Recording(4, 2));
    // Only the 2-channel first file is loaded; the 4-channel second one is ignored.
    Drop({first, second});
    QCOMPARE(f.DataFileName, first);
    QCOMPARE(f.CheckListBox1->count(), 2);
}

void TestForm1::dropSettingsExtension()
{
    TForm1 &f = *form_;
    const QString data = Write(QStringLiteral("data.PRN"), Recording(2, 2));
    f.LoadDataFile(data);
    // Upper case is not the settings extension: the file is offered to the loader,
    // which names it in the caption and leaves the grid alone.
    const QString upper = testfiles::Write(QDir(dir_->path()), QStringLiteral("s.QMV"), "[Line1]\r\nFPower=1\r\n");
    Drop({upper});
    QCOMPARE(f.windowTitle(), QStringLiteral("Qm Vozo - ") + upper);
    QCOMPARE(f.CheckListBox1->count(), 0);
    QCOMPARE(f.ListBox1->count(), 0);
    QCOMPARE(f.Grid().Cells(2, 2), QStringLiteral("12"));

    f.LoadDataFile(data);
    const QString lower = testfiles::Write(QDir(dir_->path()), QStringLiteral("s.qmv"), "[Line1]\r\nFPower=1\r\n");
    // The lowercase file is read as settings, so the data file, its list and its grid remain.
    Drop({lower});
    QCOMPARE(f.DataFileName, data);
    QCOMPARE(f.CheckListBox1->count(), 2);
    QCOMPARE(f.Grid().Cells(2, 2), QStringLiteral("12"));
}

void TestForm1::failedLoadReportsAndKeeps_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("headerLines");
    QTest::addColumn<int>("items");
    // Each row damages a two-channel, three-row recording in one place; the expected counts are
    // the header lines and channel items still listed after the failed load.
    QStringList badTime = Recording(2, 3);
    badTime[8] = QStringLiteral("one,1,2");
    QStringList noNames = Recording(2, 3);
    noNames.removeAt(5);
    QStringList shortFile = Recording(2, 3);
    shortFile.removeLast();
    QTest::newRow("time not a number") << badTime << 3 << 2;
    QTest::newRow("no names line") << noNames << 3 << 0;
    QTest::newRow("ends early") << shortFile << 3 << 2;
}

void TestForm1::failedLoadReportsAndKeeps()
{
    QFETCH(QStringList, lines);
    QFETCH(int, headerLines);
    QFETCH(int, items);
    TForm1 &f = *form_;
    const QString path = Write(QStringLiteral("bad.PRN"), lines);
    // Going through the drop handler, the exception is reported as exactly one error message
    // instead of reaching the test.
    Drop({path}); // through the event loop's handler, as a user's drop
    QCOMPARE(errors_.size(), 1);
    QCOMPARE(f.windowTitle(), QStringLiteral("Qm Vozo - ") + path);
    QCOMPARE(f.ListBox1->count(), headerLines);
    QCOMPARE(f.CheckListBox1->count(), items);
    QCOMPARE(f.Grid().Cells(1, 1), QStringLiteral("1"));
    // The window goes on working.
    f.LoadDataFile(Write(QStringLiteral("good.PRN"), Recording(1, 1)));
    QCOMPARE(f.CheckListBox1->count(), 1);
}

// An open that fits neither in memory nor in a cache file is refused before its
// rows are stored: the message, the earlier table, and a window that goes on
// working. With a cache folder it opens, its numbers in the file.
void TestForm1::refusedForWantOfMemory()
{
    TForm1 &f = *form_;
    Drop({Write(QStringLiteral("small.PRN"), Recording(2, 3))});
    // The memory figures report 80 MiB, that is 80 << 20 = 83,886,080 bytes, and the cache folder
    // lies beneath a plain file, so it cannot be created.
    f.DataLoadOptions.memoryFigures = [] { return MemoryFigures{quint64(80) << 20, std::nullopt}; };
    f.DataLoadOptions.columns.dir = Write(QStringLiteral("not-a-folder"), {}) + QStringLiteral("/cache");
    // 200,000 rows of 3 channels are more than the figures allow, so the open is refused.
    const QString big = Write(QStringLiteral("big.PRN"), Recording(3, 200000));
    Drop({big});
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_[0].startsWith(QStringLiteral("メモリが足りません。")), qPrintable(errors_[0]));
    // Four rows are the small file's three samples plus the label row; row 3 of channel 2 still
    // holds 22.
    QCOMPARE(f.Grid().RowCount(), 4);
    QCOMPARE(f.Grid().Cells(2, 3), QStringLiteral("22"));
    // With a folder that can be created, the same open succeeds and adds no error; the grid has
    // 200,001 rows and its columns are kept in the file.
    f.DataLoadOptions.columns.dir = dir_->filePath(QStringLiteral("cache"));
    Drop({big});
    QCOMPARE(errors_.size(), 1);
    QCOMPARE(f.Grid().RowCount(), 200001);
    QVERIFY(f.Grid().ColumnsInFile());
    QCOMPARE(f.FindSeries(3)->Count(), 200000);
}

void TestForm1::notADataFile()
{
    TForm1 &f = *form_;
    f.LoadDataFile(Write(QStringLiteral("good.PRN"), Recording(2, 2)));
    const QString other = testfiles::Write(QDir(dir_->path()), QStringLiteral("x.txt"), "hello\r\n");
    // A text file without recognisable data is not an error: the name changes and both lists
    // empty, but the grid keeps the previous file's values.
    f.LoadDataFile(other);
    QVERIFY(errors_.isEmpty());
    QCOMPARE(f.DataFileName, other);
    QCOMPARE(f.ListBox1->count(), 0);
    QCOMPARE(f.CheckListBox1->count(), 0);
    QCOMPARE(f.Grid().Cells(2, 2), QStringLiteral("12"));
    // A file that cannot be read changes neither caption nor file name.
    QVERIFY_THROWS_EXCEPTION(std::exception, f.LoadDataFile(dir_->filePath(QStringLiteral("none.PRN"))));
    QCOMPARE(f.DataFileName, other);
}

void TestForm1::hints()
{
    TForm1 &f = *form_;
    // The label gets no tooltip of its own, yet panel 0 shows a page hint for it, while Label1
    // leaves the panel empty.
    auto *control = new QLabel(QStringLiteral("x"), f.TabSheet3);
    control->setGeometry(10, 10, 40, 20);
    f.PageControl1->setCurrentWidget(f.TabSheet3);
    control->show();
    QTest::qWait(20);

    QTest::mouseMove(f.XYPlot1, QPoint(20, 20));
    QTRY_COMPARE(f.StatusBar1->Panels(0).Text, f.XYPlot1->toolTip());
    QTest::mouseMove(control, QPoint(5, 5));
    QTRY_COMPARE(f.StatusBar1->Panels(0).Text, QStringLiteral("アクティブな波形の設定"));
    QTest::mouseMove(f.Label1, QPoint(3, 3));
    QTRY_COMPARE(f.StatusBar1->Panels(0).Text, QString());
    QTest::mouseMove(f.CheckListBox1->viewport(), QPoint(30, 5));
    QTRY_COMPARE(f.StatusBar1->Panels(0).Text, f.CheckListBox1->toolTip());

    // Only the part after '|' goes to panel 0: "short|long part" gives "long part".
    f.ShowHintInStatusBar(QStringLiteral("short|long part"));
    QCOMPARE(f.StatusBar1->Panels(0).Text, QStringLiteral("long part"));
}

// Panel 0 follows the pointer also where no Enter arrives: back onto a parent
// from a child, and out of the window.
void TestForm1::hintFollowsThePointer()
{
    TForm1 &f = *form_;
    const auto panel0 = [&] { return f.StatusBar1->Panels(0).Text; };
    // This moves the real cursor and then processes events, so the hint has to follow the
    // pointer's position instead of waiting for Enter events.
    const auto moveTo = [](QWidget *w, QPoint p) {
        QCursor::setPos(w->mapToGlobal(p));
        QCoreApplication::processEvents();
    };
    QTest::qWait(20);

    moveTo(f.Button1, QPoint(5, 5));
    QTRY_COMPARE(panel0(), QStringLiteral("Demoファイルを開く"));
    // A point 6 pixels inside Panel2's right edge, checked to have no child, so the pointer rests
    // on the bare panel.
    const QPoint bare(f.Panel2->width() - 6, f.Panel2->height() / 2);
    QVERIFY(!f.Panel2->childAt(bare));
    moveTo(f.Panel2, bare);
    QTRY_COMPARE(panel0(), QString());

    moveTo(f.CheckListBox1->viewport(), QPoint(30, 5));
    QTRY_COMPARE(panel0(), f.CheckListBox1->toolTip());
    // The panel's left edge beside the list, also checked to be free of children.
    const QPoint margin(0, f.CheckListBox1->y() + 10);
    QVERIFY(!f.Panel3->childAt(margin));
    moveTo(f.Panel3, margin);
    QTRY_COMPARE(panel0(), QString());

    moveTo(f.XYPlot1, QPoint(20, 20));
    QTRY_COMPARE(panel0(), f.XYPlot1->toolTip());
    // 30 pixels beyond the window's bottom-right corner is outside the window, where panel 0 must
    // clear.
    QCursor::setPos(f.frameGeometry().bottomRight() + QPoint(30, 30));
    QCoreApplication::processEvents();
    QTRY_COMPARE(panel0(), QString());
}

void TestForm1::captionShowsPathAsItIs()
{
    TForm1 &f = *form_;
    // "[*]" is Qt's placeholder for the modified mark in window titles; these names check that the
    // path appears literally, including an unmatched bracket.
    for (const QString &name : {QStringLiteral("a[*].PRN"), QStringLiteral("[*][*]b.PRN"), QStringLiteral("c[*.PRN")}) {
        const QString path = Write(name, Recording(1, 1));
        f.LoadDataFile(path);
        QCOMPARE(f.DataFileName, path);
        // The title the window system gets, after Qt has looked for its placeholder.
        QCOMPARE(f.windowHandle()->title(), QStringLiteral("Qm Vozo - ") + path);
    }
    // Marking the window modified must still leave the title unchanged.
    f.setWindowModified(true);
    QCOMPARE(f.windowHandle()->title(), QStringLiteral("Qm Vozo - ") + f.DataFileName);
}

void TestForm1::panelBevels_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("topLeft"); // QPalette::ColorRole of the top and left edges
    QTest::addColumn<int>("bottomRight");
    QTest::newRow("Panel3 lowered") << QStringLiteral("Panel3") << int(QPalette::Dark) << int(QPalette::Light);
    QTest::newRow("Panel4 raised") << QStringLiteral("Panel4") << int(QPalette::Light) << int(QPalette::Dark);
    QTest::newRow("Panel2 none") << QStringLiteral("Panel2") << int(QPalette::Window) << int(QPalette::Window);
}

void TestForm1::panelBevels()
{
    QFETCH(QString, panel);
    QFETCH(int, topLeft);
    QFETCH(int, bottomRight);
    auto *w = form_->findChild<QWidget *>(panel);
    QVERIFY(w);
    // RGB32 makes pixel() values directly comparable with the palette's rgb().
    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb tl = w->palette().color(QPalette::ColorRole(topLeft)).rgb();
    const QRgb br = w->palette().color(QPalette::ColorRole(bottomRight)).rgb();
    // If both roles had the same colour where a bevel is expected, the checks below would pass
    // without showing one.
    QVERIFY(tl != br || topLeft == bottomRight);
    const int right = img.width() - 1, bottom = img.height() - 1;
    // Samples stay 2 pixels away from the corners, where two edges meet.
    for (int x : {2, img.width() / 2, right - 2}) {
        QCOMPARE(img.pixel(x, 0), tl);
        QCOMPARE(img.pixel(x, bottom), br);
    }
    for (int y : {2, img.height() / 2, bottom - 2}) {
        QCOMPARE(img.pixel(0, y), tl);
        QCOMPARE(img.pixel(right, y), br);
    }
}

void TestForm1::listsAreDrawnInSeriesColours()
{
    TForm1 &f = *form_;
    f.LoadDataFile(Write(QStringLiteral("c.PRN"), Recording(6, 2)));
    f.CheckListBox1->setFocus();
    QApplication::processEvents();
    QImage img = f.CheckListBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Series colours are TColor values with red in the low byte, as seriesOfTheWindow lists: 65280
    // is lime for channel 1, 255 is red for channel 2, 181 is (181,0,0) for channel 6.
    const QRgb red = qRgb(255, 0, 0), lime = qRgb(0, 255, 0), dark = qRgb(181, 0, 0);
    auto row = [&](int i) { return f.CheckListBox1->visualItemRect(f.CheckListBox1->item(i)); };
    // Rows are 16 pixels high, and each row shows only its own channel's colour.
    QCOMPARE(row(1).height(), 16);
    QVERIFY(HasPixel(img, row(0), lime));
    QVERIFY(HasPixel(img, row(1), red));
    QVERIFY(HasPixel(img, row(5), dark));
    QVERIFY(!HasPixel(img, row(1), lime));
    QCOMPARE(QColor(img.pixel(row(1).right() - 2, row(1).center().y())), QColor(Qt::black));

    QImage head = f.ListBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect first = f.ListBox1->visualItemRect(f.ListBox1->item(0));
    // Header rows are 20 pixels high and use white, with black toward the right edge.
    QCOMPARE(first.height(), 20);
    QVERIFY(HasPixel(head, first, qRgb(255, 255, 255)));
    QCOMPARE(QColor(head.pixel(first.right() - 2, first.top())), QColor(Qt::black));
}

void TestForm1::topmostAndExit()
{
    TForm1 &f = *form_;
    // Qt hides a widget when its window flags change, so the window must be shown again after the
    // toggle.
    f.A1->trigger();
    QVERIFY(f.A1->isChecked());
    QVERIFY(f.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(f.isVisible());
    f.A1->trigger();
    QVERIFY(!(f.windowFlags() & Qt::WindowStaysOnTopHint));
    f.Exit1->trigger();
    QVERIFY(!f.isVisible());
}

void TestForm1::plotShowsItsDesign()
{
    Tgw_XYPlot &plot = *form_->XYPlot1;
    QVERIFY(plot.BufferedDisplay());
    QCOMPARE(plot.FieldColor(), colors::clBlack);
    QCOMPARE(plot.BorderStyle(), bs_None);
    QCOMPARE(plot.XCursorVal(), 1.0);
    QCOMPARE(plot.BottomAxis()->Caption(), QStringLiteral("Time (sec)"));
    QCOMPARE(plot.LeftAxis()->Margin(), 25);
    QCOMPARE(plot.BottomAxis()->Margin(), 20);
    const auto labels = [](Tgw_Axis *a) {
        QStringList out;
        for (int i = 0; i < a->TicksShown(); ++i) {
            QString ls;
            a->GetTickLabel(i, ls);
            out << ls;
        }
        return out;
    };
    // Tick labels have one decimal; the range and the number of ticks are checked through
    // TicksShown and GetTickLabel.
    QCOMPARE(labels(plot.LeftAxis()), (QStringList{"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"}));
    QCOMPARE(labels(plot.BottomAxis()), (QStringList{"0.0", "2.3", "4.6", "6.9", "9.2"}));
    // The field is black, with grey grid dots on it.
    const QImage img = plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TRect &f = plot.FieldRect();
    QVERIFY(f.Right - f.Left > 100 && f.Bottom - f.Top > 50);
    int black = 0, grey = 0;
    // The scan stays one pixel inside the field rectangle, so its border does not count.
    for (int y = f.Top + 1; y < f.Bottom - 1; ++y)
        for (int x = f.Left + 1; x < f.Right - 1; ++x) {
            const QRgb c = img.pixel(x, y);
            black += c == qRgb(0, 0, 0);
            grey += c == qRgb(128, 128, 128);
        }
    // More than half of the field is black, and over 50 grey pixels show the grid dots.
    QVERIFY(black > (f.Right - f.Left) * (f.Bottom - f.Top) / 2);
    QVERIFY(grey > 50);

    // The worked layout example, from the window's own stored design.
    plot.setFixedSize(479, 216);
    // grab() lays the plot out at the fixed size before ComputeLayout is called with the stored
    // design.
    plot.grab();
    plot.ComputeLayout(6, 12);
    QCOMPARE(plot.FieldRect(), (TRect{55, 6, 467, 178}));
}

void TestForm1::seriesOfTheWindow()
{
    TForm1 &f = *form_;
    // Entry n − 1 is series n's colour.
    const QList<TColor> colours = {65280, 255, 16711680, 65535, 8421504, 181, 16776960, 2391401,
                                   8421376, 4227327, 16711935, 16777215, 2173040, 7732479, 32768, 3851672};
    for (int n = 1; n <= 16; ++n) {
        Tgw_XYLine *line = f.FindSeries(n);
        QVERIFY(line);
        // Series 6 is named in lowercase as stored, the others Line1 to Line16.
        QCOMPARE(line->objectName(), n == 6 ? QStringLiteral("line6") : QStringLiteral("Line%1").arg(n));
        QCOMPARE(line->Plot(), f.XYPlot1);
        QCOMPARE(line->LineAttr()->Color(), colours[n - 1]);
        QVERIFY(line->LineAttr()->Visible());
        QCOMPARE(line->PointAttr()->Kind(), ptRectangle);
        QVERIFY(!line->PointAttr()->Visible());
    }
    QVERIFY(!f.FindSeries(17));
}

void TestForm1::curvesFollowTheFile()
{
    TForm1 &f = *form_;
    // ChannelTable is indexed by channel number, so this doubles channel 2.
    f.ChannelTable[2].FPower = 2.0;
    const QString path = Write(QStringLiteral("three.PRN"), Recording(3, 4));
    Drop({path});
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    for (int n = 1; n <= 3; ++n) {
        const Tgw_XYLine *line = f.FindSeries(n);
        QVERIFY(line->Active());
        QCOMPARE(line->Count(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(line->XValues()[i], i * 0.5);
            // Channel 2's values are doubled: its largest, in row 3, is (30 + 2) × 2 = 64.
            QCOMPARE(line->YValues()[i], (i * 10 + n) * (n == 2 ? 2.0 : 1.0));
        }
    }
    double v = 0;
    QVERIFY(f.FindSeries(2)->GetYMax(v) && v == 64.0);
    // Channels the file does not have stay off and empty.
    for (int n = 4; n <= 16; ++n) {
        QVERIFY(!f.FindSeries(n)->Active());
        QCOMPARE(f.FindSeries(n)->Count(), 0);
    }
    // The multiplier outlives the file: the next one is drawn doubled too.
    f.LoadDataFile(Write(QStringLiteral("other.PRN"), Recording(2, 2)));
    // Loading alone leaves series inactive until they are rebuilt.
    QVERIFY(!f.FindSeries(1)->Active());
    f.RebuildAllChannels();
    // Row 1 of channel 2 in the new file is (10 + 2) × 2 = 24.
    QCOMPARE(f.FindSeries(2)->YValues()[1], 24.0);
    // A channel the new file does not have keeps nothing of the old one.
    QVERIFY(!f.FindSeries(3)->Active());
    QCOMPARE(f.FindSeries(3)->Count(), 0);
}

void TestForm1::tickingShowsAndHides()
{
    TForm1 &f = *form_;
    // Before any file: ticking makes the (empty) series active.
    f.FindSeries(2)->SetActive(false);
    f.CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
    f.CheckListBox1->item(1)->setCheckState(Qt::Checked);
    QVERIFY(f.FindSeries(2)->Active());

    f.LoadDataFile(Write(QStringLiteral("t.PRN"), Recording(3, 5)));
    f.RebuildAllChannels();
    Tgw_XYLine *line = f.FindSeries(2);
    // The Y buffer's address is kept to show later that toggling does not rebuild the points.
    const double *points = line->YValues().Values;
    QVERIFY(line->Active());
    const QRect box = f.CheckListBox1->visualItemRect(f.CheckListBox1->item(1));
    QStyleOptionViewItem opt;
    opt.initFrom(f.CheckListBox1->viewport());
    opt.rect = box;
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    // The check indicator's rectangle comes from the current style, so the click lands on the box
    // whatever style is in use.
    const QRect check = f.CheckListBox1->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt,
                                                                   f.CheckListBox1);
    const QPoint onBox = check.center();
    QTest::mouseClick(f.CheckListBox1->viewport(), Qt::LeftButton, {}, onBox);
    QCOMPARE(f.CheckListBox1->currentRow(), 1);
    QCOMPARE(f.CheckListBox1->item(1)->checkState(), Qt::Unchecked);
    QVERIFY(!f.ChannelTable[2].Visible);
    QVERIFY(!line->Active());
    QTest::mouseClick(f.CheckListBox1->viewport(), Qt::LeftButton, {}, onBox);
    QVERIFY(f.ChannelTable[2].Visible);
    QVERIFY(line->Active());
    QCOMPARE(line->YValues().Values, points); // the same points, not rebuilt
    QCOMPARE(line->Count(), 5);
}

void TestForm1::autoScaleFitsOnce()
{
    TForm1 &f = *form_;
    f.LoadDataFile(Write(QStringLiteral("a.PRN"), Recording(2, 5)));
    f.RebuildAllChannels();
    Tgw_Axis *left = f.XYPlot1->LeftAxis();
    Tgw_Axis *bottom = f.XYPlot1->BottomAxis();
    QCOMPARE(left->Max(), 10.225); // nothing rescales by itself
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    // Both ends fit with 2.5 % of the span; switching AutoMax off while AutoMin
    // is still on fits the lower end once more, against the widened top.
    const auto fitted = [](double lo, double hi) {
        const double top = hi + (hi - lo) * 0.025;
        return std::pair(lo - (top - lo) * 0.025, top);
    };
    // The left axis covers channels 1 and 2 over five rows: the lowest value is 1 and the highest
    // is 40 + 2 = 42.
    QCOMPARE(std::pair(left->Min(), left->Max()), fitted(1, 42));       // Y of channels 1 and 2
    QCOMPARE(std::pair(bottom->Min(), bottom->Max()), fitted(0, 2));    // times 0 to 2
    QVERIFY(!left->AutoMin() && !left->AutoMax() && !bottom->AutoMin() && !bottom->AutoMax());
    // The right axis is not touched by AutoScale.
    QCOMPARE(f.XYPlot1->RightAxis()->Max(), 10.0);
    // The picture markers' height follows the left range when labels are asked for.
    f.XYPlot1->grab();
    QCOMPARE(f.iMarkA->Y(), (left->Min() + left->Max()) / 2);
    QCOMPARE(f.iMarkB->Y(), (left->Min() + left->Max()) / 2);

    f.ChannelTable[1].FPower = 3.0;
    // Rebuilding one channel does not rescale; the next AutoScale fits the tripled channel 1,
    // whose top is 41 × 3 = 123, with channel 2's lowest value 2 as the bottom.
    f.RebuildChannel(1);
    QCOMPARE(left->Max(), fitted(1, 42).second);
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    QCOMPARE(std::pair(left->Min(), left->Max()), fitted(2, 123));
}

void TestForm1::nonNumericCellStopsRebuild()
{
    TForm1 &f = *form_;
    QStringList lines = Recording(3, 5);
    // Row 3 now reads 3, 31, x, 33: channel 2's value in it is not a number.
    lines[10] = QStringLiteral("3,31,x,33");
    Drop({Write(QStringLiteral("bad.PRN"), lines)});
    QCOMPARE(errors_.size(), 1);
    QVERIFY(errors_[0].contains(QStringLiteral("'x'")));
    // Channel 1 is built; channel 2 keeps the points before the bad row and stays
    // off; channel 3 is not built at all.
    QVERIFY(f.FindSeries(1)->Active());
    QCOMPARE(f.FindSeries(1)->Count(), 5);
    QCOMPARE(f.FindSeries(2)->Count(), 3);
    QVERIFY(!f.FindSeries(2)->Active());
    QCOMPARE(f.FindSeries(3)->Count(), 0);
    QVERIFY(!f.FindSeries(3)->Active());
    // Plot updates are enabled again after the failed rebuild.
    QVERIFY(f.XYPlot1->updatesEnabled());
}

int main(int argc, char **argv)
{
    return RunWithApplication<TestForm1>(argc, argv);
}

#include "tst_form1.moc"
