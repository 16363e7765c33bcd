/*
 * Builds the viewer's plot: it loads the stored design into the plot, then creates the zero lines,
 * the interval markers and one series per channel, each owned by `owner` and attached to the plot
 * as it is made. Two local helpers give every marker of a kind the same settings, drawn before the
 * series and named for lookup.
 */
#include "ViewerPlot.h"

#include "PlotDesign.h"
#include "Tgw_ImageMarker.h"
#include "Tgw_LineAttr.h"
#include "Tgw_LineMarker.h"
#include "Tgw_PointAttr.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"

#include <QImage>

// The marker pictures live in this library's resources, which a static library
// must register itself.
static void InitMarkerResources()
{
    // Registers the resources named markers, so the ":/markA.xpm" and ":/markB.xpm" paths below
    // resolve.
    Q_INIT_RESOURCE(markers);
}

namespace {

Tgw_LineMarker *MakeLineMarker(QObject *owner, Tgw_XYPlot *plot, const char *name, TColor color,
                               Tgw_LMOrientation orientation, bool visible)
{
    auto *m = new Tgw_LineMarker(owner);
    m->setObjectName(QLatin1String(name));
    m->SetPen(TPen{color, psSolid, 1, pmCopy});
    m->SetOrientation(orientation);
    m->SetVisible(visible);
    m->SetWhenDraw(dmBeforeSeries);
    m->SetPlot(plot);
    return m;
}

Tgw_ImageMarker *MakeImageMarker(QObject *owner, Tgw_XYPlot *plot, const char *name, const QString &picture)
{
    auto *m = new Tgw_ImageMarker(owner);
    m->setObjectName(QLatin1String(name));
    // Converted to 32-bit RGB; a picture that fails to load gives a null image here.
    m->SetPicture(QImage(picture).convertToFormat(QImage::Format_RGB32));
    m->SetStretchX(1.0);
    m->SetStretchY(1.0);
    m->SetVisible(false);
    m->SetWhenDraw(dmBeforeSeries);
    m->SetPlot(plot);
    return m;
}

} // namespace

ViewerPlotItems SetUpViewerPlot(Tgw_XYPlot &plot, QObject *owner)
{
    InitMarkerResources();
    plot.ReadProps(XYPlot1Design());
    ViewerPlotItems items;
    items.YAxis = MakeLineMarker(owner, &plot, "YAxis", colors::clWhite, loVertical, true);
    items.XAxis = MakeLineMarker(owner, &plot, "XAxis", colors::clWhite, loHorizontal, true);
    IntervalMarkers &m = items.Interval;
    m.MarkA = MakeLineMarker(owner, &plot, "MarkA", colors::clLime, loVertical, false);
    // Only MarkA gets a clear white brush; MarkB keeps its default brush.
    m.MarkA->SetBrush(TBrush{colors::clWhite, bsClear});
    m.MarkB = MakeLineMarker(owner, &plot, "MarkB", colors::clLime, loVertical, false);
    m.iMarkA = MakeImageMarker(owner, &plot, "iMarkA", QStringLiteral(":/markA.xpm"));
    m.iMarkB = MakeImageMarker(owner, &plot, "iMarkB", QStringLiteral(":/markB.xpm"));
    // Channels count from 1: series n goes to Lines[n - 1] with colour kDesignLineColors[n - 1],
    // so channel 1 gets the first colour, 65280.
    for (int n = 1; n <= kChannelCount; ++n) {
        auto *line = new Tgw_XYLine(owner);
        // The sixth series was named in lower case; lookups ignore case anyway.
        line->setObjectName(n == 6 ? QStringLiteral("line6") : QStringLiteral("Line%1").arg(n));
        line->LineAttr()->SetColor(kDesignLineColors[size_t(n - 1)]);
        // Point marks are set to rectangles but hidden, so only the line shows.
        line->PointAttr()->SetKind(ptRectangle);
        line->PointAttr()->SetVisible(false);
        line->SetPlot(&plot);
        items.Lines[size_t(n - 1)] = line;
    }
    return items;
}
