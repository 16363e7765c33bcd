// Placing the field of Tgw_XYPlot from what the four axes need around it.
#include "Tgw_XYPlot.h"

#include <algorithm>

void Tgw_XYPlot::ComputeLayout(int charWidth, int charHeight)
{
    Tgw_Axis *left = LeftAxis(), *right = RightAxis(), *bottom = BottomAxis(), *top = TopAxis();
    const int cw = charWidth, ch = charHeight;

    // A vertical axis starts at its bottom end, so its start overhang lies below the field.
    const int leftSpace = std::max({top->GetStartOverhang(cw, ch), bottom->GetStartOverhang(cw, ch),
                                    left->GetSpace(cw, ch)}) + left->Margin();
    const int bottomSpace = std::max({right->GetStartOverhang(cw, ch), left->GetStartOverhang(cw, ch),
                                      bottom->GetSpace(cw, ch)}) + bottom->Margin();
    const int rightSpace = std::max({top->GetEndOverhang(cw, ch), bottom->GetEndOverhang(cw, ch),
                                     right->GetSpace(cw, ch)}) + right->Margin();
    const int topSpace = std::max({right->GetEndOverhang(cw, ch), left->GetEndOverhang(cw, ch),
                                   top->GetSpace(cw, ch)}) + top->Margin();

    TRect f{leftSpace, topSpace, m_drawWidth - rightSpace, m_drawHeight - bottomSpace};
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
    m_layoutValid = true;
}
