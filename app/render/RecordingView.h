#pragma once

#include "ChannelTable.h"
#include "CurveBuilder.h"
#include "GridStore.h"
#include "IntervalReadouts.h"
#include "MarkerReadouts.h"
#include "ViewerPlot.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class Tgw_XYPlot;

// A recording shown as the viewer's window shows it, without the window: the
// same loader, the same plot with its design, series and markers, the same
// curves, settings file, AutoScale and readouts. Steps in the order a user
// would take them: settings and channels first, then Open, then the axes.
class RecordingView {
public:
    // `message` receives the loader's plain messages (the waveform limit).
    explicit RecordingView(std::function<void(const QString &)> message = {});
    ~RecordingView();
    RecordingView(const RecordingView &) = delete;
    RecordingView &operator=(const RecordingView &) = delete;

    // Colours, multipliers and visibility from a ".qmv" file, read as the
    // window's settings load reads it. A file that is not there or cannot be
    // read is an error here (the window's dialogs only offer existing files).
    void ApplySettings(const QString &path);
    // Hides every channel n whose listed[n] is false, as unticking it would.
    void ShowOnly(const std::array<bool, kChannelCount + 1> &listed);
    // Loads the recording and builds its curves, as the window's open does.
    // A file that is not a recording is an error here (the window ignores it).
    void Open(const QString &path);
    // The AutoScale button.
    void AutoScale();
    // The bottom axis' range, as a zoom sets it.
    void SetTimeRange(double from, double to);

    // The plot drawn at `size`, as the window's plot of that size shows it.
    QImage Picture(QSize size);

    struct ChannelItem {
        QString Text; // "W1: ch1"
        bool Checked;
    };
    const QStringList &HeaderLines() const { return headerLines_; }
    const QList<ChannelItem> &ChannelItems() const { return channelItems_; }
    const GridStore &Grid() const { return grid_; }
    double SampleInterval() const { return sampleInterval_; }
    // The readout page with channel ch active and the markers at `markers`.
    readouts::MarkerTexts Readouts(int ch, const readouts::MarkerPositions &markers) const;

private:
    class Target;

    std::function<void(const QString &)> message_;
    std::unique_ptr<Tgw_XYPlot> plot_;
    QObject itemsOwner_; // the series and markers; gone before the plot
    ViewerPlotItems items_;
    GridStore grid_;
    TChannelTable table_;
    CurveBuilder curveBuilder_;
    readouts::TimeLookup timeLookup_;
    QStringList headerLines_;
    QList<ChannelItem> channelItems_;
    double sampleInterval_ = 0;
};
