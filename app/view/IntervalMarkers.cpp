/*
 * Drives the A and B marker pairs through their Visible flags: Place and Remove pick the pair to
 * act on from them, and Positions reports only visible markers.
 */
#include "IntervalMarkers.h"

#include "Tgw_Axis.h"
#include "Tgw_ImageMarker.h"
#include "Tgw_LineMarker.h"
#include "Tgw_XYPlot.h" // the markers need it to be complete

void IntervalMarkers::Place(double time, const Tgw_Axis &left) const
{
    const bool toA = !MarkA->Visible();
    Tgw_LineMarker *line = toA ? MarkA : MarkB;
    Tgw_ImageMarker *picture = toA ? iMarkA : iMarkB;
    line->SetPosition(time);
    // The picture takes the position read back from the line, not the raw time, so the two always
    // agree.
    picture->SetX(line->Position());
    picture->SetY((left.Min() + left.Max()) / 2);
    line->SetVisible(true);
    picture->SetVisible(true);
}

void IntervalMarkers::Remove() const
{
    // B is cleared first while it is visible; otherwise A is cleared, which is harmless when A is
    // already hidden.
    const bool fromB = MarkB->Visible();
    (fromB ? MarkB : MarkA)->SetVisible(false);
    (fromB ? iMarkB : iMarkA)->SetVisible(false);
}

void IntervalMarkers::CentrePictures(const Tgw_Axis &left) const
{
    iMarkA->SetY((left.Min() + left.Max()) / 2);
    iMarkB->SetY((left.Min() + left.Max()) / 2);
}

readouts::MarkerPositions IntervalMarkers::Positions() const
{
    readouts::MarkerPositions p;
    if (MarkA->Visible())
        p.A = MarkA->Position();
    if (MarkB->Visible())
        p.B = MarkB->Position();
    return p;
}
