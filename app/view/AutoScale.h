#pragma once

class Tgw_XYPlot;

// What the AutoScale button does: fits the left and bottom axes once to the
// active curves; later data changes do not rescale. The right and top axes
// are not touched.
void AutoScale(Tgw_XYPlot &plot);
