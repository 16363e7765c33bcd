#include "RecordingView.h"

#include "AutoScale.h"
#include "ChannelSettingsFile.h"
#include "DataFileLoader.h"
#include "PrepareCurves.h"
#include "QmvError.h"
#include "TCanvas.h"
#include "TIniKv.h"
#include "Tgw_Axis.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"
#include "ViewerFonts.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

class RecordingView::Target : public LoadTarget {
public:
    explicit Target(RecordingView &view) : view_(view) {}
    void SetDataFileName(const QString &) override {}
    void SetSampleInterval(double seconds) override { view_.sampleInterval_ = seconds; }
    void AddHeaderLine(const QString &text) override { view_.headerLines_ << text; }
    void AddChannelItem(const QString &text, bool checked) override { view_.channelItems_.append({text, checked}); }
    void ShowMessage(const QString &text) override
    {
        if (view_.message_)
            view_.message_(text);
    }

private:
    RecordingView &view_;
};

RecordingView::RecordingView(std::function<void(const QString &)> message)
    : message_(std::move(message)), plot_(std::make_unique<Tgw_XYPlot>())
{
    plot_->setObjectName(QStringLiteral("XYPlot1"));
    plot_->setFont(WindowFont());
    items_ = SetUpViewerPlot(*plot_, &itemsOwner_);
    // As the window's tick-label handler: the marker pictures follow the left axis.
    plot_->OnGetTickLabel = [this](Tgw_Axis *, int, double, QString &) {
        items_.Interval.CentrePictures(*plot_->LeftAxis());
    };
    ResetChannelTable(table_);
}

RecordingView::~RecordingView() = default;

void RecordingView::ApplySettings(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        throw QmvError(QStringLiteral("設定ファイル %1 を開けません。").arg(path));
    TIniKv ini;
    // A bare name would be looked for beside the program.
    ini.SetFileName(file.absoluteFilePath());
    ReadChannelSettings(ini, table_, [this](int n) { return items_.Lines[size_t(n - 1)]; }, [this](int n) {
        if (n <= channelItems_.size())
            channelItems_[n - 1].Checked = table_[size_t(n)].Visible;
    });
}

void RecordingView::ShowOnly(const std::array<bool, kChannelCount + 1> &listed)
{
    for (int n = 1; n <= kChannelCount; ++n) {
        if (listed[size_t(n)])
            continue;
        table_[size_t(n)].Visible = false;
        if (n <= channelItems_.size())
            channelItems_[n - 1].Checked = false;
        items_.Lines[size_t(n - 1)]->SetActive(false);
    }
}

void RecordingView::Open(const QString &path)
{
    // As the window's load: every curve off, the lists emptied.
    for (Tgw_XYLine *line : items_.Lines)
        line->SetActive(false);
    headerLines_.clear();
    channelItems_.clear();
    Target target(*this);
    if (!LoadWaveformFile(path, grid_, table_, target))
        throw QmvError(QStringLiteral("%1 は波形データファイルではありません。").arg(path));
    if (channelItems_.isEmpty())
        throw EmptyChannelListError();

    // As rebuilding all channels: those of the recording from their columns,
    // the others emptied; long shown curves made ready for the paint.
    for (int n = 1; n <= kChannelCount; ++n) {
        Tgw_XYLine &line = *items_.Lines[size_t(n - 1)];
        if (n < grid_.ColCount())
            curveBuilder_.Build(line, grid_, n, table_[size_t(n)].FPower, table_[size_t(n)].Visible);
        else
            line.Clear();
    }
    std::vector<Tgw_XYLine *> ready;
    std::copy_if(items_.Lines.begin(), items_.Lines.end(), std::back_inserter(ready),
                 [](const Tgw_XYLine *line) { return WorthPreparing(*line); });
    PrepareCurves(ready, {});
}

void RecordingView::AutoScale()
{
    ::AutoScale(*plot_);
}

void RecordingView::SetTimeRange(double from, double to)
{
    plot_->BottomAxis()->SetMinMax(from, to);
}

QImage RecordingView::Picture(QSize size)
{
    plot_->resize(size);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        throw QmvError(QStringLiteral("メモリが足りません。"));
    TCanvas canvas(&image);
    // A layout measures the axes with the pixel scales of the layout before
    // it, as the window's repaints do: drawn again until it stays put, the
    // picture is what the window shows after any further repaint.
    std::optional<TRect> before;
    for (int pass = 0; pass < 4 && plot_->FieldRect() != before; ++pass) {
        before = plot_->FieldRect();
        plot_->DrawTo(&canvas, size.width(), size.height());
    }
    canvas.Flush();
    return image;
}

readouts::MarkerTexts RecordingView::Readouts(int ch, const readouts::MarkerPositions &markers) const
{
    const double power = table_[size_t(std::clamp(ch, 0, kChannelCount))].FPower;
    readouts::MarkerTexts texts;
    readouts::UpdateMarkerReadouts(texts, grid_, timeLookup_, ch, power, markers);
    readouts::UpdateIntervalData(texts, grid_, timeLookup_, ch, power, markers);
    return texts;
}
