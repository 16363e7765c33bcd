/*
 * Builds and drives the viewer's main window: a left column of header and channel lists, a plot
 * above a three-page pane, a status bar that carries load progress, and menus. Opening a file,
 * from the menu, the demo button or a drop, runs LoadDataFile and then RebuildAllChannels under
 * one progress bar. work_ refuses a second job while the event loop turns, and a close asked for
 * meanwhile cancels the job and is replayed once it ends. quiet_ counts the program's own changes
 * to the check list, and its click handlers are skipped while it is above zero. Handlers connected
 * to widgets run inside Guarded.
 */
#include "TForm1.h"

#include "AutoScale.h"
#include "DataFileLoader.h"
#include "DemoFile.h"
#include "Dialogs.h"
#include "GridModel.h"
#include "Guarded.h"
#include "HintFilter.h"
#include "LoadProgress.h"
#include "OwnerDrawDelegate.h"
#include "PrepareCurves.h"
#include "ProgramIcon.h"
#include "QmvError.h"
#include "TForm2.h"
#include "TStatusBar.h"
#include "TStringGrid.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"
#include "ViewerFonts.h"
#include "ViewerPlot.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

TForm1 *Form1 = nullptr;

namespace {

const QString kCaptionFormat = QStringLiteral("Qm Vozo - %1");

const QString kOpenFilter = QStringLiteral(
    "CSVデータファイル(*.PRN)|*.PRN|テキストファイル(*.txt)|*.txt|全てのファイル(*.*)|*.*");

// A title shows "[*]" only when written twice; once it marks where the
// modified flag goes.
QString Caption(const QString &name)
{
    // Example: the path "x[*].PRN" becomes "Qm Vozo - x[*][*].PRN", which the title shows as
    // "x[*].PRN" with no modified marker placed in it.
    return kCaptionFormat.arg(QString(name).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

// An unframed panel keeps QFrame's default shape, so bevel has no effect when framed is false.
QFrame *MakePanel(QWidget *parent, const char *name, QFrame::Shadow bevel, bool framed)
{
    auto *p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    if (framed) {
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(bevel);
        p->setLineWidth(1);
    }
    return p;
}

// The focus frame of a list item: dotted, light on the black list.
void DrawDottedFrame(QPainter &canvas, const QRect &rect)
{
    canvas.save();
    QPen pen(Qt::white);
    pen.setStyle(Qt::DotLine);
    canvas.setPen(pen);
    canvas.setBrush(Qt::NoBrush);
    // Shrunk by one pixel because drawRect with a one-pixel pen covers one pixel more than the
    // rectangle in each direction; this keeps the frame inside rect.
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    canvas.restore();
}

} // namespace

// Routes what a load produces into the window.
class TForm1::LoadTargetAdapter : public LoadTarget {
public:
    explicit LoadTargetAdapter(TForm1 &form) : form_(form) {}
    void SetDataFileName(const QString &path) override
    {
        form_.DataFileName = path;
        // The title shows the full path, not just the file name.
        form_.setWindowTitle(Caption(path));
    }
    void SetSampleInterval(double seconds) override { form_.SampleInterval = seconds; }
    void AddHeaderLine(const QString &text) override { form_.ListBox1->addItem(text); }
    // LoadDataFile raises quiet_ before the loader runs, so the itemChanged that setting the check
    // state may emit runs no handler.
    void AddChannelItem(const QString &text, bool checked) override
    {
        auto *item = new QListWidgetItem(text, form_.CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    void ShowMessage(const QString &text) override { dialogs::ShowMessage(text, &form_); }
    // The loader gets whatever Step returns for the current position.
    bool Progress(qint64 done, qint64 total) override { return form_.LoadProgress1->Step(done, total); }

private:
    TForm1 &form_;
};

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    // This name lets FindComponent match the window itself.
    setObjectName(QStringLiteral("Form1"));
    // Button1Click looks for the demo file in this directory.
    ProgramDir = QCoreApplication::applicationDirPath();
    resize(677, 480);
    setFont(WindowFont());
    // Menus come after the components, and FormCreate comes last because its hint filter writes
    // into StatusBar1.
    CreateComponents();
    CreateMenus();
    FormCreate();
}

TForm1::~TForm1()
{
    // The model reads grid_, which dies before the child widgets do.
    delete gridModel_;
}

void TForm1::CreateComponents()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    column->addWidget(Splitter1, 1);

    StatusBar1 = new TStatusBar(central);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Panel 0 takes whatever width the other three leave: see StatusBar1Resize.
    StatusBar1->AddPanel({350, Qt::AlignLeft, TStatusBar::TBevel::None, {}});
    StatusBar1->AddPanel({130, Qt::AlignHCenter, TStatusBar::TBevel::Lowered, {}});
    StatusBar1->AddPanel({100, Qt::AlignHCenter, TStatusBar::TBevel::Lowered, {}});
    StatusBar1->AddPanel({20, Qt::AlignLeft, TStatusBar::TBevel::None, {}});
    StatusBar1->OnResize = [this] { StatusBar1Resize(); };
    column->addWidget(StatusBar1);
    // LoadProgress gets panel 0's width as a callback, so it reads the width at each call rather
    // than the first 350.
    LoadProgress1 = new LoadProgress(this, StatusBar1, [this] { return StatusBar1->Panels(0).Width; });

    // Left column: header list, channel list, buttons.
    Panel3 = MakePanel(Splitter1, "Panel3", QFrame::Sunken, true);
    Panel3->setMinimumWidth(60);
    auto *left = new QVBoxLayout(Panel3);
    left->setContentsMargins(1, 1, 1, 1);
    left->setSpacing(0);

    // One palette for both lists: black base and window, white text.
    QPalette black = palette();
    black.setColor(QPalette::Base, Qt::black);
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::Text, Qt::white);

    ListBox1 = new QListWidget(Panel3);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFixedHeight(80);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setPalette(black);
    QFont lf = font();
    lf.setPixelSize(15);
    ListBox1->setFont(lf);
    ListBox1->setUniformItemSizes(true);
    // ListBox1DrawItem paints each item; the style state is passed on as an int.
    ListBox1->setItemDelegate(new OwnerDrawDelegate(
        20, false, [this](QPainter &c, int i, const QRect &r, QStyle::State s) { ListBox1DrawItem(c, i, r, int(s)); },
        ListBox1));
    ListBox1->setToolTip(QStringLiteral("CSVファイル内の、幾つかのデータ。"));
    left->addWidget(ListBox1);

    Panel4 = MakePanel(Panel3, "Panel4", QFrame::Raised, true);
    Panel4->setFixedHeight(24);
    Label1 = new QLabel(QStringLiteral("波形の選択:"), Panel4);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(4, 6);
    left->addWidget(Panel4);

    CheckListBox1 = new QListWidget(Panel3);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setFrameShape(QFrame::NoFrame);
    CheckListBox1->setPalette(black);
    QFont cf = font();
    cf.setPixelSize(16);
    CheckListBox1->setFont(cf);
    CheckListBox1->setUniformItemSizes(true);
    CheckListBox1->setItemDelegate(new OwnerDrawDelegate(
        16, true,
        [this](QPainter &c, int i, const QRect &r, QStyle::State s) {
            // CheckListBox1DrawItem draws the dotted frame only when the list lacks focus, and
            // this lambda draws it only when the list has focus, so a selected item is framed
            // exactly once either way.
            CheckListBox1DrawItem(c, i, r, int(s));
            // With the focus, the list itself frames the selected item.
            if ((s & QStyle::State_Selected) && CheckListBox1->hasFocus())
                DrawDottedFrame(c, r);
        },
        CheckListBox1));
    CheckListBox1->setToolTip(QStringLiteral(
        "アクティブ波形の選択。表示の設定は、チェックボックスおよび、右下の\"波形表示設定\"で行う。"));
    // Placeholder items W1 to W(kChannelCount), all checked; LoadDataFile clears them and the
    // loader adds the recording's own. They are made before the signals below are connected, so no
    // handler runs for them.
    for (int n = 1; n <= kChannelCount; ++n) {
        auto *item = new QListWidgetItem(QStringLiteral("W%1").arg(n), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    connect(CheckListBox1, &QListWidget::currentRowChanged, this, [this] {
        if (!quiet_)
            Guarded([this] { CheckListBox1Click(); });
    });
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (quiet_)
            return;
        // setCurrentItem emits currentRowChanged, so CheckListBox1Click runs for the new row
        // before CheckListBox1ClickCheck reads SelectedIndex.
        Guarded([this, item] {
            // The box clicked belongs to the item that becomes selected.
            if (CheckListBox1->currentItem() != item)
                CheckListBox1->setCurrentItem(item);
            CheckListBox1ClickCheck();
        });
    });
    left->addWidget(CheckListBox1, 1);

    Panel2 = MakePanel(Panel3, "Panel2", QFrame::Plain, false);
    Panel2->setFixedHeight(33);
    Button1 = new QPushButton(QStringLiteral("demo"), Panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 4, 41, 25);
    Button1->setToolTip(QStringLiteral("Demoファイルを開く"));
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
    Button3 = new QPushButton(QStringLiteral("AutoScale"), Panel2);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(56, 4, 75, 25);
    Button3->setToolTip(QStringLiteral("オートスケーリングを行う"));
    connect(Button3, &QPushButton::clicked, this, [this] { Guarded([this] { Button3Click(); }); });
    left->addWidget(Panel2);

    // Right: plot above the three-page pane.
    Panel1 = MakePanel(Splitter1, "Panel1", QFrame::Plain, false);
    auto *right = new QVBoxLayout(Panel1);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);

    XYPlot1 = new Tgw_XYPlot(Panel1);
    XYPlot1->setObjectName(QStringLiteral("XYPlot1"));
    // The plot takes focus by Tab only, not by click.
    XYPlot1->setFocusPolicy(Qt::TabFocus);
    XYPlot1->SetWheelZoom(true);
    // The plot runs these from its own event handlers, which catch their failures.
    XYPlot1->OnAxisZoom = [this](Tgw_Axis *a, double &lo, double &hi, bool &can) { XYPlot1AxisZoom(a, lo, hi, can); };
    XYPlot1->OnGetTickLabel = [this](Tgw_Axis *a, int n, double v, QString &ls) { XYPlot1GetTickLabel(a, n, v, ls); };
    XYPlot1->OnMouseMove = [this](Tgw_XYPlot *, TShiftState s, int x, int y) { XYPlot1MouseMove(s, x, y); };
    XYPlot1->OnMouseUp = [this](Tgw_XYPlot *, Qt::MouseButton b, TShiftState s, int x, int y) {
        XYPlot1MouseUp(b, s, x, y);
    };
    // Called only once XYPlot1 exists, because it fills the marker pointers from the plot's setup.
    CreatePlotItems();
    XYPlot1->setToolTip(QStringLiteral(
        "ｸﾘｯｸで区間作成。右ｸﾘｯｸで区間解除。[Shift]+ﾄﾞﾗｯｸﾞ=ｽﾞｰﾑ。[Shift]+ｸﾘｯｸ=ｽﾞｰﾑ解除。[Ctrl]+ﾄﾞﾗｯｸﾞ=移動。"));
    right->addWidget(XYPlot1, 1);

    PageControl1 = new QTabWidget(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFixedHeight(197);
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    TabSheet3->setToolTip(QStringLiteral("アクティブな波形の設定"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet3, QStringLiteral("波形表示設定"));
    PageControl1->addTab(TabSheet1, QStringLiteral("データ"));
    PageControl1->addTab(TabSheet2, QStringLiteral("区間データ"));
    // The pages go in the order settings, data, intervals, and the window opens on the interval
    // page.
    PageControl1->setCurrentWidget(TabSheet2);
    right->addWidget(PageControl1);
    // These pages are filled only after their tab widgets exist.
    CreateIntervalPage();
    CreateSettingsPage();

    // Fixed row and column, 16-pixel rows with grid lines, range selection, thumb tracking.
    StringGrid1 = new TStringGrid(TabSheet1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The model reads grid_, which LoadDataFile fills. Although it is a child of this window, the
    // destructor deletes it first.
    gridModel_ = new GridModel(grid_, this);
    StringGrid1->setModel(gridModel_);
    StringGrid1->SetDefaultRowHeight(16);
    StringGrid1->SetDefaultColWidth(64);
    auto *gridBox = new QVBoxLayout(TabSheet1);
    gridBox->setContentsMargins(0, 0, 0, 0);
    gridBox->addWidget(StringGrid1);

    // Only the right side grows with the window; 185 and 489 are the starting widths.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({185, 489});

    // Made once and reused by every Open1Click.
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
}

void TForm1::CreatePlotItems()
{
    // Copies the marker pointers out of the setup result; Interval() packs the four interval
    // markers together again.
    const ViewerPlotItems items = SetUpViewerPlot(*XYPlot1, this);
    YAxis = items.YAxis;
    XAxis = items.XAxis;
    MarkA = items.Interval.MarkA;
    MarkB = items.Interval.MarkB;
    iMarkA = items.Interval.iMarkA;
    iMarkB = items.Interval.iMarkB;
}

void TForm1::CreateMenus()
{
    File1 = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    File1->setObjectName(QStringLiteral("File1"));
    Open1 = File1->addAction(QStringLiteral("開く(&O)..."));
    Open1->setObjectName(QStringLiteral("Open1"));
    connect(Open1, &QAction::triggered, this, [this] { Guarded([this] { Open1Click(); }); });
    // Separators are named too, so FindComponent can find every design component.
    File1->addSeparator()->setObjectName(QStringLiteral("N2"));
    O1 = File1->addAction(QStringLiteral("設定値を開く(E)..."));
    O1->setObjectName(QStringLiteral("O1"));
    connect(O1, &QAction::triggered, this, [this] { Guarded([this] { O1Click(); }); });
    Save1 = File1->addAction(QStringLiteral("設定値を保存(&S)..."));
    Save1->setObjectName(QStringLiteral("Save1"));
    connect(Save1, &QAction::triggered, this, [this] { Guarded([this] { Save1Click(); }); });
    File1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Exit1 = File1->addAction(QStringLiteral("終了(&X)"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    connect(Exit1, &QAction::triggered, this, [this] { Guarded([this] { Exit1Click(); }); });

    Show1 = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    Show1->setObjectName(QStringLiteral("Show1"));
    A1 = Show1->addAction(QStringLiteral("常に最前面に表示(&A)"));
    A1->setObjectName(QStringLiteral("A1"));
    // Checkable, so A1Click reads the state the menu has already toggled.
    A1->setCheckable(true);
    connect(A1, &QAction::triggered, this, [this] { Guarded([this] { A1Click(); }); });

    Help1 = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    Help1->setObjectName(QStringLiteral("Help1"));
    About1 = Help1->addAction(QStringLiteral("バージョン情報(&V)..."));
    About1->setObjectName(QStringLiteral("About1"));
    connect(About1, &QAction::triggered, this, [this] { Guarded([this] { About1Click(); }); });
}

// ---------------------------------------------------------------------------

void TForm1::FormCreate()
{
    // Installed on the whole application, so hints from any widget end up in status-bar panel 0.
    hintFilter_ = new HintFilter([this](const QString &hint) { ShowHintInStatusBar(hint); }, this);
    qApp->installEventFilter(hintFilter_);
    ResetChannelTable(ChannelTable);
    setWindowTitle(Caption(QStringLiteral("無題")));
}

// FormShow runs once, on the first show, after the base class has handled the event.
void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        Guarded([this] { FormShow(); });
    }
}

void TForm1::FormShow()
{
    // Drops are accepted only once the window has been shown.
    setAcceptDrops(true);
    UpdateMarkerReadouts();
    // quiet_ keeps itemChanged from running CheckListBox1ClickCheck. Row i shows channel i+1,
    // because ChannelTable is indexed from 1.
    ++quiet_;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(ChannelTable[size_t(i + 1)].Visible ? Qt::Checked : Qt::Unchecked);
    --quiet_;
    // SelectItem raises no click, so the explicit call makes CheckListBox1Click run exactly once.
    SelectItem(0);
    CheckListBox1Click();
}

int TForm1::SelectedIndex() const
{
    // -1 when no row is current, which makes the channel number 0 in the callers.
    return CheckListBox1->currentRow();
}

void TForm1::SelectItem(int index)
{
    ++quiet_;
    CheckListBox1->setCurrentRow(index);
    --quiet_;
}

QObject *TForm1::FindComponent(const QString &name) const
{
    // The window itself is checked first, then its descendants in findChildren's recursive order,
    // and the first match wins; "line1" also finds "Line1".
    if (objectName().compare(name, Qt::CaseInsensitive) == 0)
        return const_cast<TForm1 *>(this);
    const auto all = findChildren<QObject *>();
    for (QObject *o : all)
        if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return o;
    return nullptr;
}

Tgw_XYLine *TForm1::FindSeries(int n) const
{
    // Example: n = 3 looks up "Line3". The result is null when no such object exists or it is not
    // a Tgw_XYLine.
    return qobject_cast<Tgw_XYLine *>(FindComponent(QStringLiteral("Line%1").arg(n)));
}

TColor TForm1::SeriesColor(int channel) const
{
    const Tgw_XYLine *line = FindSeries(channel);
    // A channel without a series is drawn white.
    return line ? line->LineAttr()->Color() : colors::clWhite;
}

// ---------------------------------------------------------------------------

void TForm1::LoadDataFile(const QString &path)
{
    // One at a time: a load asked for while one runs (from a turn of the event
    // loop the running one allows) is refused without effect.
    if (work_ != Work::None)
        return;
    // Stops at the first missing series number, hiding every curve up to that gap.
    for (int n = 1;; ++n) {
        Tgw_XYLine *line = FindSeries(n);
        if (!line)
            break;
        line->SetActive(false);
    }
    ListBox1->clear();
    // Read before the clear, because clearing resets the current row to -1.
    const int remembered = SelectedIndex();
    ++quiet_;
    CheckListBox1->clear();

    // The views show whatever the load has filled, also when it stops half-way.
    gridModel_->BeginChange();
    work_ = Work::Loading;
    LoadProgress1->Begin();
    LoadProgress1->SetPhase(QStringLiteral("読み込み中"), true);
    // Its destructor runs on every exit, whether by return, throw or normal end. It ends the
    // progress, frees work_ and the model, lowers quiet_, and re-sends a close requested during
    // the load on the next loop turn, when closeEvent will accept it.
    struct Finish {
        TForm1 &f;
        ~Finish()
        {
            f.LoadProgress1->End();
            f.work_ = Work::None;
            f.gridModel_->EndChange();
            --f.quiet_;
            if (f.closeAfterWork_)
                QTimer::singleShot(0, &f, [w = &f] { w->close(); });
        }
    } finish{*this};

    LoadTargetAdapter target(*this);
    // When the loader reports failure, the load ends here, and Finish still cleans up.
    if (!LoadWaveformFile(path, grid_, ChannelTable, target, DataLoadOptions))
        return;
    // A cancelled load ends as one that stops early, without an error.
    if (LoadProgress1->Cancelled())
        StatusBar1->SetPanelText(0, QStringLiteral("読み込みを中止しました。"));

    const int count = CheckListBox1->count();
    // The exception leaves after Finish has run, so the window is idle again when the caller sees
    // it.
    if (count == 0)
        throw EmptyChannelListError();
    // Examples: remembered 2 with 3 items stays 2; remembered 5 with 3 items, or -1, becomes 0.
    // quiet_ is still raised, hence the explicit click call.
    SelectItem(remembered < 0 || remembered > count - 1 ? 0 : remembered);
    CheckListBox1Click();
}

void TForm1::RebuildChannel(int n)
{
    Tgw_XYLine *line = FindSeries(n);
    // Needs a series, a grid column n, a loaded file, and no load in progress; a rebuild of all
    // channels does not block it.
    if (!line || n >= grid_.ColCount() || DataFileName.isEmpty() || work_ == Work::Loading)
        return;
    // One paint for the whole rebuild, also when it stops half-way. It is asked
    // for, not forced, so that rebuilding every channel ends in a single paint;
    // inside a rebuild of all channels, that one resumes the painting.
    const bool resumeAfter = XYPlot1->updatesEnabled();
    XYPlot1->setUpdatesEnabled(false);
    struct Resume {
        Tgw_XYPlot *plot;
        bool on;
        ~Resume()
        {
            if (!on)
                return;
            plot->setUpdatesEnabled(true);
            plot->update();
        }
    } resume{XYPlot1, resumeAfter};

    const ChannelEntry &entry = ChannelTable[size_t(n)];
    // The curve is built from grid column n with that channel's FPower and Visible.
    curveBuilder_.Build(*line, grid_, n, entry.FPower, entry.Visible, DataLoadOptions.memoryFigures);
}

void TForm1::RebuildAllChannels()
{
    // Skipped with no recording, while other work runs, or once a close is pending.
    if (DataFileName.isEmpty() || work_ != Work::None || closeAfterWork_)
        return;
    // The event loop turns between channels; the plot paints once, at the end.
    work_ = Work::Rebuilding;
    LoadProgress1->Begin();
    LoadProgress1->SetPhase(QStringLiteral("波形を作成中"), false);
    const bool resumeAfter = XYPlot1->updatesEnabled();
    XYPlot1->setUpdatesEnabled(false);
    struct Finish {
        TForm1 &f;
        bool resume;
        ~Finish()
        {
            if (resume) {
                f.XYPlot1->setUpdatesEnabled(true);
                f.XYPlot1->update();
            }
            f.LoadProgress1->End();
            f.work_ = Work::None;
            if (f.closeAfterWork_)
                QTimer::singleShot(0, &f, [w = &f] { w->close(); });
        }
    } finish{*this, resumeAfter};
    // The arrays the curves let go of, often a whole earlier recording, go back
    // to the system on the helper thread: that takes milliseconds.
    std::vector<std::shared_ptr<const double[]>> dropped;
    for (int n = 1; n <= kChannelCount; ++n)
        if (const Tgw_XYLine *line = FindSeries(n))
            for (const auto &a : {line->SharedXValues(), line->SharedYValues()})
                if (a)
                    dropped.push_back(a);
    // Each channel counts one progress step, whether it is rebuilt or cleared.
    for (int n = 1; n <= kChannelCount; ++n) {
        if (n < grid_.ColCount()) {
            RebuildChannel(n);
        } else if (Tgw_XYLine *line = FindSeries(n)) {
            // A curve this recording leaves hidden keeps nothing of an earlier one.
            line->Clear();
        }
        LoadProgress1->Step();
    }
    // What the first paint of long curves would build first, built here on two threads.
    std::vector<Tgw_XYLine *> lines;
    for (int n = 1; n <= kChannelCount; ++n)
        if (Tgw_XYLine *line = FindSeries(n); line && WorthPreparing(*line))
            lines.push_back(line);
    // The first callback steps the progress; the second empties dropped, releasing the last
    // references to the old arrays.
    PrepareCurves(lines, [this] { LoadProgress1->Step(); }, [&dropped] { dropped.clear(); });
}

void TForm1::OpenDataFile(const QString &path)
{
    // An outer Begin and End wrap the ones the two steps make themselves. When LoadDataFile
    // throws, End still runs and RebuildAllChannels is skipped.
    LoadProgress1->Begin();
    struct End {
        LoadProgress *p;
        ~End() { p->End(); }
    } end{LoadProgress1};
    LoadDataFile(path);
    RebuildAllChannels();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The close is refused for now; the job's Finish sends it again once work_ is None.
    if (work_ != Work::None) {
        closeAfterWork_ = true;
        LoadProgress1->Cancel();
        event->ignore();
        return;
    }
    // Reset because the close now goes ahead.
    closeAfterWork_ = false;
    QMainWindow::closeEvent(event);
}

void TForm1::Button3Click()
{
    AutoScale(*XYPlot1);
}

// The plot's min, max and canZoom are left as passed, so every zoom is allowed unchanged.
void TForm1::XYPlot1AxisZoom(Tgw_Axis *, double &, double &, bool &) {}

void TForm1::XYPlot1GetTickLabel(Tgw_Axis *, int, double, QString &)
{
    // The A and B pictures stay at half height after every zoom, pan or autoscale.
    Interval().CentrePictures(*XYPlot1->LeftAxis());
}

void TForm1::Open1Click()
{
    // Refused while a load or rebuild is running.
    if (work_ != Work::None)
        return;
    QFileDialog &dlg = *OpenDialog1;
    dialogs::SetFilter(dlg, kOpenFilter);
    dlg.setWindowTitle(QStringLiteral("Kyvoが作成したCSVﾌｧｲﾙを開く"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::ReadOnly, false);
    dlg.setSizeGripEnabled(true);
    const auto path = dialogs::RunFileDialog(dlg);
    // Without a chosen path, nothing is opened.
    if (!path)
        return;
    OpenDataFile(*path);
}

void TForm1::Button1Click()
{
    if (work_ != Work::None)
        return;
    // When there is no demo file, the message names the file expected beside the program.
    const std::optional<QString> path = FindDemoFile(ProgramDir);
    if (!path) {
        dialogs::ShowMessage(DemoFileBeside(ProgramDir) + QStringLiteral(" が存在しません。中止します。"), this);
        return;
    }
    OpenDataFile(*path);
}

void TForm1::DropFiles(const QStringList &paths)
{
    if (paths.isEmpty() || work_ != Work::None)
        return;
    // Only the first path counts.
    const QString path = paths.constFirst();
    const QString name = QFileInfo(path).fileName();
    // Examples: "a.PRN" opens as data, "b.qmv" loads settings, and "README", with no dot, opens as
    // data. The test is case-sensitive, so "B.QMV" opens as data.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    if (ext == QLatin1String(".qmv")) {
        LoadSettingsFile(path);
        return;
    }
    OpenDataFile(path);
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    // Only URL drags are accepted, and only while no job runs.
    if (event->mimeData()->hasUrls() && work_ == Work::None)
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    QStringList paths;
    // Non-local URLs are dropped silently; DropFiles ignores an empty list.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    Guarded([this, &paths] { DropFiles(paths); });
}

void TForm1::A1Click()
{
    // The menu has already toggled the check mark.
    const bool wasVisible = isVisible();
    // Changing window flags hides a shown window, so show() brings it back.
    setWindowFlag(Qt::WindowStaysOnTopHint, A1->isChecked());
    if (wasVisible)
        show();
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::About1Click()
{
    // Made for this showing only, and released also when showing fails.
    auto about = std::make_unique<TForm2>(this);
    // Falls back to ProgramIcon when the application has no icon set.
    const QIcon icon = qApp->windowIcon().isNull() ? ProgramIcon() : qApp->windowIcon();
    about->Image1->setPixmap(icon.pixmap(32, 32));
    about->Image1->adjustSize();
    about->exec();
}

void TForm1::StatusBar1Resize()
{
    // Example: with a bar 800 wide, panel 0 gets 800 - (130 + 100 + 20) = 550.
    int others = 0;
    for (int i = 1; i < StatusBar1->PanelCount(); ++i)
        others += StatusBar1->Panels(i).Width;
    StatusBar1->SetPanelWidth(0, StatusBar1->width() - others);
}

void TForm1::ShowHintInStatusBar(const QString &hint)
{
    // Example: "Open|Opens a file" shows "Opens a file". A hint without '|' shows whole, and only
    // the first '|' splits.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    StatusBar1->SetPanelText(0, bar < 0 ? hint : hint.mid(bar + 1));
}

// ---------------------------------------------------------------------------

void TForm1::CheckListBox1Click()
{
    UpdateMarkerReadouts();
    UpdateIntervalData();
    // The settings page's Tag takes the channel number, row + 1, before Button4Click runs; with no
    // selection it is 0.
    TabSheet3->setProperty("Tag", SelectedIndex() + 1);
    Button4Click();
}

void TForm1::CheckListBox1ClickCheck()
{
    // Row n-1 is channel n, and ChannelTable is indexed by n.
    const int n = SelectedIndex() + 1;
    Tgw_XYLine *line = FindSeries(n);
    if (!line)
        return;
    ChannelTable[size_t(n)].Visible = CheckListBox1->item(n - 1)->checkState() == Qt::Checked;
    // The points stay in the series: the curve is only shown or hidden.
    line->SetActive(ChannelTable[size_t(n)].Visible);
}

void TForm1::CheckListBox1DrawItem(QPainter &canvas, int index, const QRect &rect, int state)
{
    // Fills with the painter's current brush before drawing.
    canvas.fillRect(rect, canvas.brush());
    // The text takes the channel's series colour, or white when the channel has no series.
    canvas.setPen(ToQColor(SeriesColor(index + 1)));
    canvas.save();
    canvas.setClipRect(rect, Qt::IntersectClip);
    const QListWidgetItem *item = CheckListBox1->item(index);
    // The baseline sits one ascent below the top, inset 3 pixels. A missing item draws no text.
    canvas.drawText(QPoint(rect.left() + 3, rect.top() + canvas.fontMetrics().ascent()), item ? item->text() : QString());
    canvas.restore();
    if ((state & QStyle::State_Selected) && !CheckListBox1->hasFocus())
        DrawDottedFrame(canvas, rect);
}

void TForm1::ListBox1DrawItem(QPainter &canvas, int index, const QRect &rect, int)
{
    canvas.fillRect(rect, canvas.brush());
    canvas.setPen(Qt::white);
    canvas.save();
    canvas.setClipRect(rect, Qt::IntersectClip);
    const QListWidgetItem *item = ListBox1->item(index);
    // Always white, inset 2 pixels from the left and the top.
    canvas.drawText(QPoint(rect.left() + 2, rect.top() + 2 + canvas.fontMetrics().ascent()),
                    item ? item->text() : QString());
    canvas.restore();
}
