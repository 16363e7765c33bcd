#include "RenderCommand.h"

#include "Guarded.h"
#include "PngFile.h"
#include "RecordingView.h"
#include "RenderDump.h"
#include "RenderOptions.h"

#include <QImage>

int RunRenderCommand(const QStringList &args, const RenderStreams &streams)
{
    RenderOptions o;
    try {
        o = ParseRenderArgs(args);
    } catch (const UsageError &e) {
        streams.Err(QStringLiteral("qmvozo-render: ") + e.Message());
        streams.Err(kRenderUsage);
        return 2;
    }
    if (o.Help) {
        streams.Out(kRenderUsage);
        return 0;
    }
    try {
        RecordingView view(streams.Err);
        if (!o.Settings.isEmpty())
            view.ApplySettings(o.Settings);
        if (o.Listed)
            view.ShowOnly(*o.Listed);
        view.Open(o.Recording);
        // The axes as the AutoScale button fits them; a range then zooms the
        // time axis only, so the value axis stays fitted to whole curves.
        view.AutoScale();
        if (o.TimeRange)
            view.SetTimeRange(o.TimeRange->From, o.TimeRange->To);
        // Everything that can fail is done before the picture is written.
        const QStringList dump = o.Dump ? DumpLines(view, o.TimeRange) : QStringList();
        if (!o.Output.isEmpty())
            WritePngFile(view.Picture(o.Size), o.Output);
        for (const QString &line : dump)
            streams.Out(line);
        return 0;
    } catch (const std::exception &e) {
        streams.Err(FailureText(e));
        return 1;
    }
}
