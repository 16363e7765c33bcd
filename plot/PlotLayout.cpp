// Placing the field of Tgw_XYPlot from what the four axes need around it.
#include "Tgw_XYPlot.h"

#include <algorithm>

namespace {

struct Spaces {
    int Left, Bottom, Right, Top;
    bool operator==(const Spaces &) const = default;
};

// Passes after the first; the spaces only grow from pass to pass and settle
// within two or three, this is a bound for safety only.
constexpr int kMaxPasses = 16;

} // namespace

void Tgw_XYPlot::ComputeLayout(int charWidth, int charHeight)
{
    Tgw_Axis *left = LeftAxis(), *right = RightAxis(), *bottom = BottomAxis(), *top = TopAxis();
    const int cw = charWidth, ch = charHeight;

    const auto place = [&](const Spaces &s) {
        TRect f{s.Left, s.Top, m_drawWidth - s.Right, m_drawHeight - s.Bottom};
        // However small the plot or large the margins, the field keeps 3 pixels.
        if (f.Left + 3 > f.Right)
            f.Right = f.Left + 3;
        if (f.Top + 3 > f.Bottom)
            f.Bottom = f.Top + 3;
        m_fieldRect = f;
        // The axis lines lie just outside the field.
        left->SetLinePos(f.Left - 1, f.Bottom - 1, f.Bottom - f.Top - 1);
        right->SetLinePos(f.Right, f.Bottom - 1, f.Bottom - f.Top - 1);
        bottom->SetLinePos(f.Left, f.Bottom, f.Right - f.Left - 1);
        top->SetLinePos(f.Left, f.Top - 1, f.Right - f.Left - 1);
    };

    // What the labels need does not depend on where the lines lie.
    const Spaces own{left->GetSpace(cw, ch), bottom->GetSpace(cw, ch), right->GetSpace(cw, ch),
                     top->GetSpace(cw, ch)};
    const auto withMargins = [&](const Spaces &s) {
        return Spaces{s.Left + left->Margin(), s.Bottom + bottom->Margin(), s.Right + right->Margin(),
                      s.Top + top->Margin()};
    };

    // How far the end labels stick out does, through each axis's pixel scale. So
    // the lines are placed first without overhangs, then again with the
    // overhangs that placing gives, until nothing moves: a state gets one field
    // whatever layout came before it. A vertical axis starts at its bottom end,
    // so its start overhang lies below the field.
    Spaces s = withMargins(own);
    place(s);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const Spaces next = withMargins(
            {std::max({top->GetStartOverhang(cw, ch), bottom->GetStartOverhang(cw, ch), own.Left}),
             std::max({right->GetStartOverhang(cw, ch), left->GetStartOverhang(cw, ch), own.Bottom}),
             std::max({top->GetEndOverhang(cw, ch), bottom->GetEndOverhang(cw, ch), own.Right}),
             std::max({right->GetEndOverhang(cw, ch), left->GetEndOverhang(cw, ch), own.Top})});
        if (next == s)
            break;
        s = next;
        place(s);
    }
    m_layoutValid = true;
}
