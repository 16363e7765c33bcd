#pragma once

#include "TCanvas.h"
#include "TColor.h"
#include "TPersistent.h"

#include <cstdint>
#include <functional>

// Shape of a series' point symbol, stored in one byte.
enum TPointKind : std::uint8_t {
    ptRectangle = 0,
    ptEllipse = 1,
    ptDiamond = 2,
    ptCross = 3,
    ptCustom = 4,
    ptTriangle = 5,
    ptDownTriangle = 6,
};

// How the symbols of a series are drawn: shape, size, outline pen and fill brush.
// Sizes are kept as half extents, so a symbol is always an odd number of pixels
// wide and tall and centred on its point. Setters signal only real changes.
class Tgw_PointAttr : public TPersistent {
public:
    using ChangeCallback = std::function<void(Tgw_PointAttr *sender)>;

    // Stream defaults.
    static constexpr int DefaultHSize = 5;
    static constexpr int DefaultVSize = 5;
    static constexpr int DefaultBorderWidth = 1;
    static constexpr TColor DefaultBorderColor = colors::clBlack;

    Tgw_PointAttr() = default;

    TPointKind Kind() const { return m_kind; }
    void SetKind(TPointKind value);
    // Always 2 * half + 1; setting v keeps v / 2 (toward zero) as the half, a negative v counts as 1.
    int HSize() const { return m_hLeft + m_hRight; }
    void SetHSize(int value);
    int VSize() const { return m_vUp + m_vDown; }
    void SetVSize(int value);
    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    // A negative width counts as 1; never wider than either half extent.
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value);
    TColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(TColor value);

    // The brush part: fill colour and fill style.
    TColor Color() const { return m_brush.Color; }
    void SetColor(TColor value);
    TBrushStyle Style() const { return m_brush.Style; }
    void SetStyle(TBrushStyle value);
    const TBrush &Brush() const { return m_brush; }
    // Copies colour and style and always signals, like the toolkit brush's assignment.
    void AssignBrush(const TBrush &brush);

    // Pixels left of and above the centre (also right of and below it for the symmetric shapes).
    int HalfLeft() const { return m_hLeft; }
    int HalfUp() const { return m_vUp; }
    // Exclusive right and bottom edge offsets: half + 1.
    int RightExtent() const { return m_hRight; }
    int DownExtent() const { return m_vDown; }

    // Installed by the owner; never copied by Assign.
    void SetOnChange(ChangeCallback callback) { m_onChange = std::move(callback); }
    const ChangeCallback &OnChange() const { return m_onChange; }

    // Copies kind, visibility, sizes and the brush part; the border pen stays the target's own.
    void Assign(const Tgw_PointAttr &source);
    void Assign(const TPersistent *source) override;
    void AssignTo(TPersistent *dest) const override;
    QString ClassName() const override { return QStringLiteral("Tgw_PointAttr"); }

    // Border colour and width, solid, copy mode.
    void ApplyBorderPen(TPen &pen) const;
    // Fill colour and style.
    void ApplyToBrush(TBrush &brush) const;

protected:
    virtual void Changed();

private:
    TPointKind m_kind = ptRectangle;
    int m_hLeft = 2;
    int m_vUp = 2;
    int m_hRight = 3;
    int m_vDown = 3;
    bool m_visible = false;
    int m_borderWidth = DefaultBorderWidth;
    TColor m_borderColor = DefaultBorderColor;
    TBrush m_brush;
    ChangeCallback m_onChange;
};
