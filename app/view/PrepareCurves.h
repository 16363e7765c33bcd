#pragma once

#include <functional>
#include <vector>

class Tgw_XYLine;

// A shown curve of at least 100,000 points: one worth making ready ahead.
bool WorthPreparing(const Tgw_XYLine &line);

// Makes long curves ready to be drawn before the paint that would otherwise
// do it: two curves at a time, each on a helper thread, a piece of each at a
// time. `between` runs on this thread after each pair of pieces and every few
// milliseconds while the helpers work: it must not touch the curves, and
// nothing else may meanwhile. `alsoOnHelper` runs once, on the second helper
// before its first piece, or on this thread when no curve needs that helper.
void PrepareCurves(const std::vector<Tgw_XYLine *> &lines, const std::function<void()> &between,
                   const std::function<void()> &alsoOnHelper = {});
