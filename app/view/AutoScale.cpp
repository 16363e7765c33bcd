#include "AutoScale.h"

#include "Tgw_Axis.h"
#include "Tgw_XYPlot.h"

void AutoScale(Tgw_XYPlot &plot)
{
    // Switching the flags off first makes switching them on a change even when
    // they were on: the axes fit the curves once and then stay where they are.
    for (bool on : {false, true, false}) {
        plot.LeftAxis()->SetAutoMax(on);
        plot.LeftAxis()->SetAutoMin(on);
        plot.BottomAxis()->SetAutoMax(on);
        plot.BottomAxis()->SetAutoMin(on);
    }
}
