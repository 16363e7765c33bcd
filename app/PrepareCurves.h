#pragma once

#include <functional>
#include <vector>

class Tgw_XYLine;

// Makes long curves ready to be drawn before the paint that would otherwise
// do it: two curves at a time, one on a helper thread, a piece of each at a
// time. `between` runs on this thread after each pair of pieces; nothing else
// may touch the curves meanwhile.
void PrepareCurves(const std::vector<Tgw_XYLine *> &lines, const std::function<void()> &between);
