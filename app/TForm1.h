#pragma once

#include "ChannelTable.h"
#include "CurveBuilder.h"
#include "DataFileLoader.h"
#include "GridStore.h"
#include "IntervalMarkers.h"
#include "IntervalReadouts.h"
#include "MarkerReadouts.h"
#include "ShiftState.h"
#include "TStringGrid.h" // complete, as the grid view it replaced was to users of StringGrid1

#include <QMainWindow>
#include <QString>

class GridModel;
class HintFilter;
class LoadProgress;
class QAction;
class QColorDialog;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QWidget;
class TStatusBar;
class Tgw_XYPlot;
class Tgw_Axis;
class Tgw_XYLine;
class Tgw_LineMarker;
class Tgw_ImageMarker;
class TSciLabel;
class TColorRefBtn;
class TIniKv;

// The main window of the viewer. Components carry the names of the stored
// design as objectName; handlers are named after component and event.
class TForm1 : public QMainWindow {
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // --- state ---------------------------------------------------------------
    TChannelTable ChannelTable;
    double SampleInterval = 0.0;
    QString DataFileName; // empty while no recording is loaded
    // Where the demo file is looked for: the program's own directory.
    QString ProgramDir;
    // How data files are read.
    LoadOptions DataLoadOptions;

    const GridStore &Grid() const { return grid_; }

    // --- operations ------------------------------------------------------------
    void LoadDataFile(const QString &path);
    void RebuildChannel(int n);
    void RebuildAllChannels();
    void LoadSettingsFile(const QString &path);
    void UpdateMarkerReadouts();
    void UpdateIntervalData();
    // A component of the window by name, letter case ignored.
    QObject *FindComponent(const QString &name) const;
    // The series of channel n ("Line" and n), or null.
    Tgw_XYLine *FindSeries(int n) const;

    // --- handlers --------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void Open1Click();
    void Button1Click();
    void Button3Click();
    void Button2Click();
    void Button4Click();
    void ColorRefBtn1Click();
    void Save1Click();
    void O1Click();
    void A1Click();
    void Exit1Click();
    void About1Click();
    void StatusBar1Resize();
    void ShowHintInStatusBar(const QString &hint);
    void CheckListBox1Click();
    void CheckListBox1ClickCheck();
    void CheckListBox1DrawItem(QPainter &canvas, int index, const QRect &rect, int state);
    void ListBox1DrawItem(QPainter &canvas, int index, const QRect &rect, int state);
    void XYPlot1AxisZoom(Tgw_Axis *sender, double &min, double &max, bool &canZoom);
    void XYPlot1GetTickLabel(Tgw_Axis *sender, int labelNum, double labelVal, QString &ls);
    void XYPlot1MouseMove(TShiftState shift, int x, int y);
    void XYPlot1MouseUp(Qt::MouseButton button, TShiftState shift, int x, int y);
    // The dropped-files message: the first path only.
    void DropFiles(const QStringList &paths);

    // --- components ------------------------------------------------------------
    QFrame *Panel3 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QFrame *Panel4 = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *CheckListBox1 = nullptr;
    QFrame *Panel2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button3 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QFrame *Panel1 = nullptr;
    Tgw_XYPlot *XYPlot1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet3 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    TStringGrid *StringGrid1 = nullptr;
    TStatusBar *StatusBar1 = nullptr;
    // A long open's progress over the status bar, with its cancel button.
    LoadProgress *LoadProgress1 = nullptr;
    QMenu *File1 = nullptr;
    QAction *Open1 = nullptr;
    QAction *O1 = nullptr;
    QAction *Save1 = nullptr;
    QAction *Exit1 = nullptr;
    QMenu *Show1 = nullptr;
    QAction *A1 = nullptr;
    QMenu *Help1 = nullptr;
    QAction *About1 = nullptr;
    QFileDialog *OpenDialog1 = nullptr;
    QFileDialog *SaveDialog1 = nullptr;
    QColorDialog *ColorDialog1 = nullptr;
    TIniKv *sIni = nullptr; // the settings file
    // The page "波形表示設定": colour and multiplier of the channel in its tag.
    QLabel *Label3 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
    TColorRefBtn *ColorRefBtn1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button2 = nullptr, *Button4 = nullptr;

    // Markers on the plot: zero lines, the interval ends and their pictures.
    Tgw_LineMarker *YAxis = nullptr;
    Tgw_LineMarker *XAxis = nullptr;
    Tgw_LineMarker *MarkA = nullptr;
    Tgw_LineMarker *MarkB = nullptr;
    Tgw_ImageMarker *iMarkA = nullptr;
    Tgw_ImageMarker *iMarkB = nullptr;
    // The page "区間データ": value labels and their captions.
    QLabel *Label10 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLabel *Label16 = nullptr, *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QLabel *Label20 = nullptr, *Label21 = nullptr, *Label22 = nullptr;
    TSciLabel *SciLabel4 = nullptr, *SciLabel5 = nullptr, *SciLabel6 = nullptr;
    QLabel *Label23 = nullptr, *Label2 = nullptr, *Label24 = nullptr;
    QLabel *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    // Closing while a file is opened cancels the opening, then closes.
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    class LoadTargetAdapter;

    void CreateComponents();
    // LoadDataFile and RebuildAllChannels under one progress bar.
    void OpenDataFile(const QString &path);
    void CreateMenus();
    int SelectedIndex() const;
    // Selects a check-list item the way the program does: no click handler runs.
    void SelectItem(int index);
    TColor SeriesColor(int channel) const;
    // The series and markers of the viewer's plot, named as in the design.
    void CreatePlotItems();
    void CreateIntervalPage();
    // The interval markers as the shared marker code takes them.
    IntervalMarkers Interval() const { return {MarkA, MarkB, iMarkA, iMarkB}; }
    // The readout texts the interval page shows, and showing them.
    readouts::MarkerTexts ReadoutTexts() const;
    void ShowReadoutTexts(const readouts::MarkerTexts &texts);
    // Runs `step` on the labels' texts for the active channel; the labels show
    // what it worked out, also when it fails part-way.
    void RunReadoutStep(readouts::ReadoutStep step);
    // The settings page, its dialogs and the ini component.
    void CreateSettingsPage();

    CurveBuilder curveBuilder_;
    GridStore grid_;
    readouts::TimeLookup timeLookup_;
    GridModel *gridModel_ = nullptr;
    HintFilter *hintFilter_ = nullptr;
    bool shown_ = false;
    // What runs while the event loop turns: a load, or a rebuild of all curves.
    enum class Work { None, Loading, Rebuilding } work_ = Work::None;
    bool closeAfterWork_ = false; // the window was asked to close meanwhile
    int quiet_ = 0; // > 0 while the program itself changes the lists
};
