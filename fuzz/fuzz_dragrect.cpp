// The zoom band's geometry on any band and scale. A normalised band is
// ordered, as wide and high as dragged, shifted by one pixel on the axes
// dragged backward; the dotted outline is the pixels a walk round the band
// passes an odd number of times, every one inside the region repainted for
// it; the data range of a pixel band is ordered, the same either way round,
// grows with the band, and maps back to its end pixels where a pixel spans
// more than rounding.

#include "DragRect.h"
#include "FuzzSupport.h"
#include "Tgw_Scale.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QRegion>

#include <climits>
#include <cmath>
#include <map>
#include <utility>

namespace {

void CheckBand(const TRect &src)
{
    const TRect r = NormalizeDragRect(src);
    FUZZ_CHECK(r.Left <= r.Right && r.Top <= r.Bottom);
    FUZZ_CHECK(r.Right - r.Left == std::abs(src.Right - src.Left) && r.Bottom - r.Top == std::abs(src.Bottom - src.Top));
    FUZZ_CHECK(r.Left == (src.Right < src.Left ? src.Right + 1 : src.Left));
    FUZZ_CHECK(r.Top == (src.Bottom < src.Top ? src.Bottom + 1 : src.Top));
    FUZZ_CHECK(ZoomBandLargeEnough(r) == (r.Width() >= 3 && r.Height() >= 3));

    // The walk L,T -> R,T -> R,B -> L,B -> L,T, each side without its end
    // pixel, three dots on and three off all the way round.
    // Larger bands only have more of the same dots, and cost the fuzzer speed.
    if (std::abs(src.Right - src.Left) + std::abs(src.Bottom - src.Top) > 400)
        return;
    std::map<std::pair<int, int>, int> passes; // (y, x): the order of the dots
    int step = 0;
    const int xs[5] = {src.Left, src.Right, src.Right, src.Left, src.Left};
    const int ys[5] = {src.Top, src.Top, src.Bottom, src.Bottom, src.Top};
    for (int side = 0; side < 4; ++side) {
        const int dx = (xs[side + 1] > xs[side]) - (xs[side + 1] < xs[side]);
        const int dy = (ys[side + 1] > ys[side]) - (ys[side + 1] < ys[side]);
        for (int x = xs[side], y = ys[side]; x != xs[side + 1] || y != ys[side + 1]; x += dx, y += dy, ++step)
            if (step % 6 < 3)
                ++passes[{y, x}];
    }
    std::vector<QPoint> expected;
    for (const auto &[at, n] : passes)
        if (n % 2)
            expected.emplace_back(at.second, at.first);
    const std::vector<QPoint> dots = RubberBandDots(src);
    FUZZ_CHECK(dots == expected, "%zu dots, %zu expected", dots.size(), expected.size());
    const QRegion region = RubberBandRegion(src);
    for (const QPoint &p : dots)
        FUZZ_CHECK(region.contains(p), "dot (%d, %d) outside the repainted region", p.x(), p.y());
}

void CheckScale(FuzzedDataProvider &in)
{
    Tgw_Scale scale(in.ConsumeBool() ? Tgw_Scale::sfVertical : 0);
    scale.SetInversed(in.ConsumeBool());
    double a, b;
    if (in.ConsumeBool()) {
        a = in.ConsumeFloatingPoint<double>();
        b = in.ConsumeFloatingPoint<double>();
    } else {
        a = in.ConsumeIntegralInRange(-100000, 100000) / 64.0;
        b = a + in.ConsumeIntegralInRange(-100000, 100000) * std::pow(10.0, in.ConsumeIntegralInRange(-12, 6));
    }
    scale.SetMinMax(a, b);
    scale.SetLinePos(in.ConsumeIntegralInRange(-2000, 2000), in.ConsumeIntegralInRange(-2000, 2000),
                     in.ConsumeIntegralInRange(-3000, 3000));
    const int p[3] = {in.ConsumeIntegralInRange(-20000, 20000), in.ConsumeIntegralInRange(-20000, 20000),
                      in.ConsumeIntegralInRange(-20000, 20000)};

    const TValueRange r = PixelBandRange(scale, p[0], p[1]);
    const TValueRange back = PixelBandRange(scale, p[1], p[0]);
    FUZZ_CHECK((std::isnan(r.Min) && std::isnan(back.Min)) || (r.Min == back.Min && r.Max == back.Max));
    if (std::isnan(r.Min) || std::isnan(r.Max))
        return;
    FUZZ_CHECK(r.Min <= r.Max, "range %.17g..%.17g", r.Min, r.Max);
    // A band that takes in a further pixel covers at least the same range.
    const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
    const TValueRange wide = PixelBandRange(scale, lo, hi);
    FUZZ_CHECK(wide.Min <= r.Min && r.Max <= wide.Max, "%.17g..%.17g inside %.17g..%.17g", r.Min, r.Max, wide.Min,
               wide.Max);
    // Back to pixels, where a pixel is worth more than the rounding of its value.
    for (int px : {p[0], p[1]}) {
        const double v = scale.PixelToValue(px);
        const double perPixel = std::fabs(1 / scale.PixelScale());
        if (std::abs(px) < Tgw_Scale::PixelLimit && std::isfinite(v) && std::isfinite(perPixel)
            && perPixel > 1e-6 * std::max({std::fabs(v), std::fabs(scale.OriginValue()), 1e-300}))
            FUZZ_CHECK(scale.ValueToPixel(v) == px, "pixel %d is %.17g, which is pixel %d (scale %.17g, origin %.17g at %d)",
                       px, v, scale.ValueToPixel(v), scale.PixelScale(), scale.OriginValue(), scale.OriginPixel());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int range = in.ConsumeBool() ? 40 : 30000;
    TRect src;
    src.Left = in.ConsumeIntegralInRange(-range, range);
    src.Top = in.ConsumeIntegralInRange(-range, range);
    src.Right = in.ConsumeIntegralInRange(-range, range);
    src.Bottom = in.ConsumeIntegralInRange(-range, range);
    CheckBand(src);
    CheckScale(in);
    return 0;
}
