#pragma once

#include "TPersistent.h"
#include "Tgw_PropStream.h"

#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

class TCanvas;
class Tgw_LineAttr;

// The numeric half of a plot axis: the range, the position of the axis line in
// pixels, the value<->pixel mapping and up to 21 ticks with their labels.
class Tgw_Scale : public TPersistent
{
public:
    static constexpr int MaxTicks = 21;
    static constexpr int PixelLimit = 16383;

    // Bits of Flags.
    enum : std::uint32_t {
        sfVertical = 1,
        sfInversed = 2,
        sfNoTicksLines = 8,
        sfNoTicksLabel = 16,
        sfFarSide = 32,
        sfAutoMin = 64,
        sfAutoMax = 128,
        sfLabelAsDataTime = 256,
        sfNotAdjusted = 512,
    };
    enum FlagBit : int {
        fbVertical = 0,
        fbInversed = 1,
        fbTicksLines = 3,
        fbNoTicksLabel = 4,
        fbFarSide = 5,
        fbAutoMin = 6,
        fbAutoMax = 7,
        fbLabelAsDataTime = 8,
        fbTicksAdjusted = 9,
    };

    // A new scale spans 0 to 10 with 5 ticks wanted.
    explicit Tgw_Scale(std::uint32_t flags);
    ~Tgw_Scale() override;

    QString ClassName() const override { return QStringLiteral("Tgw_Scale"); }

    // The only way to change the range (besides scrolling); the order of a and b
    // does not matter and equal ends are widened. Recomputes mapping and ticks.
    void SetMinMax(double a, double b);
    // Places the axis line: (x, y) is its left end (horizontal) or bottom end
    // (vertical). len 0 becomes 1, a negative len its absolute value.
    void SetLinePos(int x, int y, int len);

    // Pixel of a value, limited to -16383..16383. NaN gives -16383.
    int ValueToPixel(double v) const
    {
        const double t = double((static_cast<long double>(v) - m_originValue) * m_pixelScale + m_originPixel);
        if (t > PixelLimit)
            return PixelLimit;
        if (t >= -PixelLimit)
            return int(std::nearbyint(t));
        return -PixelLimit;
    }
    double PixelToValue(int p) const;
    // Data value of tick i (also in the unadjusted mode, where TickValues holds fractions).
    double TickValue(int i) const;
    // Label text of tick i, formatted by LabelFormat.
    virtual void GetTickLabel(int i, QString &ls);

    // Moves the range by dv data units, or by dp pixels when byPixels; the tick
    // grid moves along with the data unless the move exceeds the span.
    void ScrollBy(bool byPixels, double dp, double dv);
    void ScrollByPixels(int dp) { ScrollBy(true, dp, 0); }

    // Flag properties. Setting one calls FlagChanged when the bit really changes.
    bool Inversed() const { return GetFlag(fbInversed); }
    void SetInversed(bool v) { SetFlag(fbInversed, v); }
    bool NoTicksLabel() const { return GetFlag(fbNoTicksLabel); }
    void SetNoTicksLabel(bool v) { SetFlag(fbNoTicksLabel, v); }
    bool TicksAdjusted() const { return !GetFlag(fbTicksAdjusted); }
    void SetTicksAdjusted(bool v) { SetFlag(fbTicksAdjusted, !v); }
    bool TicksLines() const { return !GetFlag(fbTicksLines); }
    void SetTicksLines(bool v) { SetFlag(fbTicksLines, !v); }
    bool AutoMin() const { return GetFlag(fbAutoMin); }
    void SetAutoMin(bool v) { SetFlag(fbAutoMin, v); }
    bool AutoMax() const { return GetFlag(fbAutoMax); }
    void SetAutoMax(bool v) { SetFlag(fbAutoMax, v); }
    bool LabelAsDataTime() const { return GetFlag(fbLabelAsDataTime); }
    void SetLabelAsDataTime(bool v) { SetFlag(fbLabelAsDataTime, v); }
    // Fixed at creation.
    bool Vertical() const { return m_flags & sfVertical; }
    bool FarSide() const { return m_flags & sfFarSide; }

    // Measuring and drawing; charWidth is the width of "0", charHeight the font height.
    int GetSpace(int charWidth, int charHeight);
    int GetStartOverhang(int charWidth, int charHeight);
    int GetEndOverhang(int charWidth, int charHeight);
    // Draws the axis line LineAttr.Width pixels thick, growing away from the field,
    // lengthened by extStart/extEnd so that it meets the neighbouring lines.
    void DrawLine(TCanvas *canvas, int extStart, int extEnd);
    // Tick marks and labels with the canvas's current pen and font.
    void DrawTicks(TCanvas *canvas);

    // Form data: the stream-only properties SFlags, SLinePos, fMin (when Min is
    // not 0) and fMax, after the published ones of subclasses.
    void WriteProps(TPropList &out, const QString &prefix = {}) const;
    // Reads one stored property by name; false when the name is not ours.
    virtual bool ReadProp(const QString &name, const QVariant &value);
    void ReadProps(const TPropList &props, const QString &prefix = {});

    Tgw_LineAttr *LineAttr() const { return m_lineAttr.get(); }
    const QString &LabelFormat() const { return m_labelFormat; }

    double Min() const { return m_min; }
    double Max() const { return m_max; }
    double Span() const { return m_span; }
    double DecadeFactor() const { return m_decadeFactor; }
    double FirstUnit() const { return m_firstUnit; }
    double LastUnit() const { return m_lastUnit; }
    int TickStep() const { return m_tickStep; }
    int TicksShown() const { return m_ticksShown; }
    // The number of ticks asked for (the result is TicksShown).
    int WantedTicksCount() const { return m_ticksCount; }
    int OriginPixel() const { return m_originPixel; }
    double OriginValue() const { return m_originValue; }
    double PixelScale() const { return m_pixelScale; }
    std::uint32_t Flags() const { return m_flags; }
    int LineX() const { return m_lineX; }
    int LineY() const { return m_lineY; }
    int LineLen() const { return m_lineLen; }
    // Entries at or beyond TicksShown are stale.
    const std::array<std::int16_t, MaxTicks> &TickPixels() const { return m_tickPixels; }
    const std::array<double, MaxTicks> &TickValues() const { return m_tickValues; }

    // Steps of SetMinMax, public for the plot and for tests.
    void UpdateRange(double a, double b);
    void UpdateMapping();
    void MakeTicks();
    void UpdateTickPixels();

protected:
    bool GetFlag(int bit) const { return (m_flags >> bit) & 1u; }
    // Stores the bit and reports a real change through FlagChanged.
    void SetFlag(int bit, bool state);
    // Called after a flag property changed a bit; state is the new bit state.
    virtual void FlagChanged(int bit, bool state);
    // Published properties of subclasses, written before the stream-only ones.
    virtual void WritePublished(TPropList &, const QString &) const {}

    bool Adjusted() const { return !(m_flags & (sfNoTicksLabel | sfNotAdjusted)); }
    // Number of characters of a label, as the layout measures it.
    int LabelLength(int i);

    double m_firstUnit = 0;
    double m_lastUnit = 0;
    double m_decadeFactor = 1;
    int m_tickStep = 0;
    int m_ticksShown = 0;
    int m_originPixel = 0;
    double m_originValue = 0;
    double m_pixelScale = 0;
    std::uint32_t m_flags = 0;
    int m_lineX = 10;
    int m_lineY = 30;
    int m_lineLen = 25;
    int m_ticksCount = 5;
    QString m_labelFormat = QStringLiteral("###0.##");
    std::unique_ptr<Tgw_LineAttr> m_lineAttr;
    double m_min = 0;
    double m_max = 0;
    double m_span = 0;
    std::array<std::int16_t, MaxTicks> m_tickPixels{};
    std::array<double, MaxTicks> m_tickValues{};
};
