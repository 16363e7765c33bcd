#pragma once

#include "TCanvas.h"
#include "TColor.h"
#include "TPersistent.h"

#include <cstdint>
#include <functional>

// How one line of the plot is drawn. Every setter reports to the owner, also
// when the value did not change, so assigning a property always repaints.
class Tgw_CustomLineAttr : public TPersistent {
public:
    using ChangeCallback = std::function<void(Tgw_CustomLineAttr *sender)>;

    Tgw_CustomLineAttr() = default;
    Tgw_CustomLineAttr(const Tgw_CustomLineAttr &) = delete;
    Tgw_CustomLineAttr &operator=(const Tgw_CustomLineAttr &) = delete;

    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle value);
    std::uint16_t Width() const { return m_width; }
    void SetWidth(std::uint16_t value);
    // Owners test this before drawing; ApplyToPen ignores it.
    bool Visible() const { return m_visible; }
    void SetVisible(bool value);

    // Installed by the owner; never copied by Assign.
    void SetOnChange(ChangeCallback callback) { m_onChange = std::move(callback); }
    const ChangeCallback &OnChange() const { return m_onChange; }

    // Copies the four values without calling the change callback.
    void Assign(const Tgw_CustomLineAttr &source);
    void Assign(const TPersistent *source) override;
    void AssignTo(TPersistent *dest) const override;
    QString ClassName() const override { return QStringLiteral("Tgw_CustomLineAttr"); }

    bool IsSame(const Tgw_CustomLineAttr &other) const;
    // Colour, style, width and copy mode.
    void ApplyToPen(TPen &pen) const;

protected:
    virtual void Changed();

private:
    TColor m_color = colors::clBlack;
    TPenStyle m_style = psSolid;
    std::uint16_t m_width = 1;
    bool m_visible = true;
    ChangeCallback m_onChange;
};

class Tgw_LineAttr : public Tgw_CustomLineAttr {
public:
    // Stream defaults; Color and Visible have none and are always stored.
    static constexpr TPenStyle DefaultStyle = psSolid;
    static constexpr std::uint16_t DefaultWidth = 1;

    QString ClassName() const override { return QStringLiteral("Tgw_LineAttr"); }
};
