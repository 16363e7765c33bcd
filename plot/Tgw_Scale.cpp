/*
 * Maps a data range onto a pixel line for one axis, picks tick values and draws the line, tick
 * marks and labels. SetMinMax runs UpdateRange, UpdateMapping, MakeTicks and UpdateTickPixels in
 * that order, each reading fields set by the step before. SetLinePos reruns only the mapping and
 * the tick pixels, and ScrollBy shifts the range while keeping its span. When Adjusted is set, the
 * tick values lie on a grid of whole decade units; otherwise the tick array holds fractions of the
 * line length from 0 to 1.
 */
#include "Tgw_Scale.h"

#include "TCanvas.h"
#include "Tgw_LineAttr.h"
#include "TickLabelFormat.h"

#include <QVariantList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// ln 10 to 15 digits; it lies slightly above ln 10, so a span of exactly 10^k
// falls into the decade below (d = k - 1).
constexpr long double Ln10 = 2.30258509299405L;

// Int() and Round() of the arithmetic, limited to [lo, hi] (NaN as 0) so that
// no range, however odd (infinite, NaN), converts out of range.
template <typename Convert>
long long ClampThen(long double x, long long lo, long long hi, Convert convert)
{
    // NaN gives 0 and anything at or past a bound gives that bound, so for example 1e30 in [-400,
    // 400] yields 400 before any cast.
    if (std::isnan(x))
        return 0;
    if (x <= lo)
        return lo;
    if (x >= hi)
        return hi;
    return static_cast<long long>(convert(x));
}

long long TruncClamp(long double x, long long lo, long long hi)
{
    return ClampThen(x, lo, hi, [](long double v) { return std::trunc(v); });
}

long long RoundClamp(long double x, long long lo, long long hi)
{
    return ClampThen(x, lo, hi, [](long double v) { return std::nearbyint(v); }); // ties to even
}

// Keeps the sign of x: Frac(-0.4) is -0.4, which the scrolling code then shifts into range.
long double Frac(long double x) { return x - std::trunc(x); }

constexpr long long IntMax = 0x7FFFFFFF;

} // namespace

Tgw_Scale::Tgw_Scale(std::uint32_t flags) : m_flags(flags), m_lineAttr(std::make_unique<Tgw_LineAttr>())
{
    // UpdateRange swaps the arguments, so the initial range is 0 to 10.
    SetMinMax(10, 0);
}

Tgw_Scale::~Tgw_Scale() = default;

void Tgw_Scale::SetMinMax(double a, double b)
{
    UpdateRange(a, b);
    UpdateMapping();
    MakeTicks();
    UpdateTickPixels();
}

void Tgw_Scale::UpdateRange(double a, double b)
{
    if (a > b) {
        m_min = b;
        m_max = a;
    } else {
        m_min = a;
        m_max = b;
    }
    // An empty range is widened: 5 becomes 5 to 6, and 100 becomes 99 to 110, since the lower end
    // is taken a tenth below the raised upper one.
    if (m_min == m_max) {
        const long double v = m_min;
        if (std::fabs(v) < 10) {
            m_max = double(v + 1);
            m_min = double(static_cast<long double>(m_max) - 1);
        } else {
            m_max = double(v + std::fabs(v) / 10);
            m_min = double(m_max - std::fabs(static_cast<long double>(m_max)) / 10);
        }
    }
    m_span = double(static_cast<long double>(m_max) - m_min);

    // d is the span's decade and factor converts data into units of 10^(d-1): a span of 10 gives d
    // = 0 (see Ln10) and factor 10, a span of 1000 gives d = 2 and factor 0.1.
    const double q = double(std::log(static_cast<long double>(m_span)) / Ln10);
    const long long d = TruncClamp(std::floor(q), -400, 400);
    long double factor;
    if (d <= 0)
        factor = std::trunc(std::exp((1 - d) * Ln10));
    else
        factor = 1 / std::trunc(std::exp((d - 1) * Ln10));
    m_decadeFactor = double(factor);
    // The whole units inside the range: 0 to 10 with factor 10 gives units 0 to 100.
    m_firstUnit = std::ceil(double(m_min * static_cast<long double>(m_decadeFactor)));
    m_lastUnit = std::floor(double(m_max * static_cast<long double>(m_decadeFactor)));
}

void Tgw_Scale::UpdateMapping()
{
    double scale;
    // Inversed puts the maximum at the line start with a negative scale, and vertical lines flip
    // the sign again so that values rise toward smaller y. A horizontal line at x 50 of length 400
    // over 0 to 10 has scale 40, so PixelToValue(150) is 2.5.
    if (Inversed()) {
        scale = double(-static_cast<long double>(m_lineLen) / m_span);
        m_originValue = m_max;
    } else {
        scale = double(static_cast<long double>(m_lineLen) / m_span);
        m_originValue = m_min;
    }
    if (Vertical()) {
        m_originPixel = m_lineY;
        scale = -scale;
    } else {
        m_originPixel = m_lineX;
    }
    m_pixelScale = scale;
}

void Tgw_Scale::MakeTicks()
{
    m_ticksShown = m_ticksCount;
    if (m_ticksCount == 0)
        return;
    if (!Adjusted()) {
        // Fractions along the line: 5 ticks give 0, 0.25, 0.5, 0.75 and 1, and a single tick sits
        // at 0.
        const long double s = m_ticksCount == 1 ? 1.0L : 1.0L / (m_ticksCount - 1);
        for (int i = 0; i < m_ticksCount; ++i)
            m_tickValues[size_t(i)] = double(i * s);
        return;
    }
    const long long units = RoundClamp(static_cast<long double>(m_lastUnit) - m_firstUnit, -IntMax, IntMax);
    if (m_ticksCount >= 2) {
        // 100 units with 5 ticks give step 25 and 100 / 25 + 1 = 5 ticks at 0, 2.5, 5, 7.5 and 10;
        // 3 units with 5 ticks give step 1 and 4 ticks.
        long long step = units / (m_ticksCount - 1);
        if (step == 0)
            step = 1;
        m_tickStep = int(step);
        m_ticksShown = int(std::clamp<long long>(units / step + 1, 1, MaxTicks));
    } else {
        m_tickStep = int(units);
    }
    // When inversed, the ticks run down from the last unit so that tick 0 sits at the line start.
    const long double start = Inversed() ? m_lastUnit : m_firstUnit;
    const long double increment = Inversed() ? -m_tickStep : m_tickStep;
    for (int i = 0; i < m_ticksShown; ++i)
        m_tickValues[size_t(i)] = double((start + i * increment) / m_decadeFactor);
}

void Tgw_Scale::UpdateTickPixels()
{
    if (m_ticksCount == 0) {
        m_ticksShown = 0;
        return;
    }
    if (Adjusted()) {
        for (int i = 0; i < m_ticksShown; ++i)
            m_tickPixels[size_t(i)] = std::int16_t(ValueToPixel(m_tickValues[size_t(i)]));
        return;
    }
    // Fractions run from the line start whatever Inversed says.
    for (int i = 0; i < m_ticksShown; ++i) {
        // 0.25 of a 400-pixel line is 100 pixels, subtracted for vertical lines, and the result is
        // clamped to plus or minus PixelLimit to fit the 16-bit array.
        const long long r = RoundClamp(static_cast<long double>(m_lineLen) * m_tickValues[size_t(i)], -IntMax, IntMax);
        const long long p = Vertical() ? m_originPixel - r : m_originPixel + r;
        m_tickPixels[size_t(i)] = std::int16_t(std::clamp<long long>(p, -PixelLimit, PixelLimit));
    }
}

void Tgw_Scale::SetLinePos(int x, int y, int len)
{
    if (x == m_lineX && y == m_lineY && len == m_lineLen)
        return;
    m_lineX = x;
    m_lineY = y;
    // Zero becomes 1 and a negative length its magnitude; INT_MIN maps to INT_MAX because its
    // negation would overflow.
    m_lineLen = len == 0 ? 1 : (len < 0 ? (len == INT_MIN ? INT_MAX : -len) : len);
    UpdateMapping();
    UpdateTickPixels();
}

double Tgw_Scale::PixelToValue(int p) const
{
    // No mapping yet (a streamed line length of 0): every pixel is the origin value.
    if (m_pixelScale == 0)
        return m_originValue;
    return double(static_cast<long double>(p - static_cast<long double>(m_originPixel)) / m_pixelScale + m_originValue);
}

double Tgw_Scale::TickValue(int i) const
{
    const size_t k = size_t(std::clamp(i, 0, MaxTicks - 1));
    if (TicksAdjusted())
        return m_tickValues[k];
    // Over 0 to 10, fraction 0.25 gives 2.5, or 7.5 when inversed (origin 10).
    const long double offset = static_cast<long double>(m_span) * m_tickValues[k];
    return double(Inversed() ? m_originValue - offset : m_originValue + offset);
}

void Tgw_Scale::GetTickLabel(int i, QString &ls)
{
    ls = LabelAsDataTime() ? FormatDateTimePattern(m_labelFormat, TickValue(i))
                           : FormatFloatPattern(m_labelFormat, TickValue(i));
}

void Tgw_Scale::ScrollBy(bool byPixels, double dp, double dv)
{
    if (byPixels) {
        // Without a mapping there is no pixel distance to move by.
        if (m_pixelScale == 0)
            return;
        dv = double(static_cast<long double>(dp) / m_pixelScale);
    } else {
        dp = double(static_cast<long double>(dv) * m_pixelScale);
    }
    if (dv == 0 || !std::isfinite(dv))
        return;
    // A step past the largest double would leave an end at infinity: no step.
    const double newMin = double(static_cast<long double>(m_min) + dv);
    const double newMax = double(static_cast<long double>(newMin) + m_span);
    if (!std::isfinite(newMin) || !std::isfinite(newMax))
        return;

    // The span stays the same, so the pixel scale is unchanged and only the origin value and the
    // unit bounds need refreshing.
    m_min = newMin;
    m_max = newMax;
    m_originValue = Inversed() ? m_max : m_min;
    m_firstUnit = std::ceil(double(m_min * static_cast<long double>(m_decadeFactor)));
    m_lastUnit = std::floor(double(m_max * static_cast<long double>(m_decadeFactor)));

    if (std::fabs(dv) > m_span || m_ticksCount == 0) {
        MakeTicks();
    } else if (Adjusted()) {
        if (m_tickStep == 0) {
            // No grid to carry (the ticks were never adjusted).
            MakeTicks();
        } else {
            const long double f = m_decadeFactor, s = m_tickStep;
            const long double origin = static_cast<long double>(m_originValue) * f;
            // Phase of the old first tick against the new origin, in steps. With factor 10, step
            // 25 and ticks 0, 2.5 and so on, scrolling by 1 to 1..11 gives q = Frac(-10 / 25) =
            // -0.4, shifted to 0.6, so start = 25 units (2.5) and shown = trunc(85 / 25) + 1 = 4:
            // ticks 2.5, 5, 7.5 and 10.
            long double q = Frac((m_tickValues[0] * f - origin) / s);
            long double start;
            long long shown;
            if (!Inversed()) {
                if (q < 0)
                    q += 1;
                start = origin + s * q;
                shown = TruncClamp((m_max * f - start) / s, -1, MaxTicks) + 1;
            } else {
                if (q > 0)
                    q -= 1;
                start = origin + s * q;
                shown = TruncClamp((start - m_min * f) / s, -1, MaxTicks) + 1;
            }
            m_ticksShown = int(std::clamp<long long>(shown, 0, MaxTicks));
            const long double sign = Inversed() ? -1 : 1;
            for (int i = 0; i < m_ticksShown; ++i)
                m_tickValues[size_t(i)] = double((start + sign * s * i) / f);
        }
    } else if (m_lineLen == 0) {
        MakeTicks();
    } else {
        const long double s = m_ticksCount <= 1 ? 1.0L : 1.0L / (m_ticksCount - 1);
        const long double p = Vertical() ? -static_cast<long double>(dp) : dp;
        // The fractions move by dp pixels and keep their spacing. With length 400, 5 ticks, first
        // fraction 0 and dp 40: e = Frac(-0.4) + 1 = 0.6, shown = trunc(4 - 0.6) + 1 = 4,
        // fractions 0.15, 0.4, 0.65 and 0.9.
        long double e = Frac((m_lineLen * static_cast<long double>(m_tickValues[0]) - p) / (m_lineLen * s));
        if (e < 0)
            e += 1;
        const long long shown = TruncClamp(1 / s - e, -1, MaxTicks) + 1;
        m_ticksShown = int(std::clamp<long long>(shown, 0, MaxTicks));
        for (int i = 0; i < m_ticksShown; ++i)
            m_tickValues[size_t(i)] = double(i * s + e * s);
    }
    UpdateTickPixels();
}

void Tgw_Scale::SetFlag(int bit, bool state)
{
    // bit must lie in 0..31; FlagChanged runs only when the bit really flips.
    const std::uint32_t mask = 1u << bit;
    if (bool(m_flags & mask) == state)
        return;
    if (state)
        m_flags |= mask;
    else
        m_flags &= ~mask;
    FlagChanged(bit, state);
}

void Tgw_Scale::FlagChanged(int, bool) {}

// ---- measuring and drawing --------------------------------------------------

int Tgw_Scale::LabelLength(int i)
{
    QString ls;
    GetTickLabel(i, ls);
    return int(ls.size());
}

// Space across the line: its width, plus one text height (horizontal) or the longest label
// (vertical), plus a 5-pixel gap. Width 1, character width 7 and a 4-character label give 1 + 28 +
// 5 = 34. Tick marks alone add 4.
int Tgw_Scale::GetSpace(int charWidth, int charHeight)
{
    const int w = m_lineAttr->Width();
    if (m_ticksShown == 0)
        return w;
    if (!NoTicksLabel()) {
        if (!Vertical())
            return w + charHeight + 5;
        int longest = 0;
        for (int i = 0; i < m_ticksShown; ++i)
            longest = std::max(longest, LabelLength(i));
        return w + longest * charWidth + 5;
    }
    return TicksLines() ? w + 4 : w;
}

int Tgw_Scale::GetStartOverhang(int charWidth, int charHeight)
{
    if (m_ticksShown == 0 || NoTicksLabel())
        return 0;
    // The overhang is how far half the first label reaches past the line start: half 9 with the
    // tick 4 pixels in leaves 5, and it is never negative.
    const long long dist = std::llabs(RoundClamp(
        (static_cast<long double>(m_originValue) - TickValue(0)) * m_pixelScale, -IntMax, IntMax));
    const int half = Vertical() ? charHeight / 2 : LabelLength(0) * charWidth / 2;
    return int(std::max<long long>(0, half - dist));
}

int Tgw_Scale::GetEndOverhang(int charWidth, int charHeight)
{
    if (m_ticksShown == 0 || NoTicksLabel())
        return 0;
    const int last = m_ticksShown - 1;
    const double end = Inversed() ? m_min : m_max;
    const long long dist = std::llabs(
        RoundClamp((static_cast<long double>(end) - TickValue(last)) * m_pixelScale, -IntMax, IntMax));
    const int half = Vertical() ? charHeight / 2 : LabelLength(last) * charWidth / 2;
    return int(std::max<long long>(0, half - dist));
}

void Tgw_Scale::DrawLine(TCanvas *canvas, int extStart, int extEnd)
{
    if (!canvas || !m_lineAttr->Visible())
        return;
    TPen &pen = canvas->Pen();
    pen.Color = m_lineAttr->Color();
    pen.Style = m_lineAttr->Style();
    pen.Width = 1;
    pen.Mode = pmCopy;
    // A thick line grows away from the field.
    const int d = FarSide() ? -1 : 1;
    // A width of w is drawn as w adjacent 1-pixel lines, so extra width grows on one side only;
    // extStart and extEnd lengthen the line past each end.
    const int w = m_lineAttr->Width();
    if (!Vertical()) {
        int y = m_lineY;
        for (int k = 0; k < w; ++k, y += d)
            canvas->Line(m_lineX - extStart, y, m_lineX + m_lineLen + 1 + extEnd, y);
    } else {
        int x = m_lineX;
        for (int k = 0; k < w; ++k, x -= d)
            canvas->Line(x, m_lineY + 1 + extStart, x, m_lineY - m_lineLen - extEnd);
    }
}

void Tgw_Scale::DrawTicks(TCanvas *canvas)
{
    // Draws with whatever pen the canvas holds, for example the one DrawLine set. Marks are 4
    // pixels long from just past the line width, and labels start 5 pixels past it.
    const bool marks = TicksLines();
    const bool labels = !NoTicksLabel();
    if (!canvas || (!marks && !labels) || m_ticksShown == 0)
        return;
    const int w = m_lineAttr->Width();
    const bool far = FarSide();
    QString ls;
    if (Vertical()) {
        if (marks) {
            const int x1 = far ? m_lineX + w : m_lineX - w;
            const int x2 = far ? x1 + 4 : x1 - 4;
            for (int i = 0; i < m_ticksShown; ++i)
                canvas->Line(x1, m_tickPixels[size_t(i)], x2, m_tickPixels[size_t(i)]);
        }
        if (labels) {
            // Half a digit's height centres each label on its tick, and near-side labels are
            // right-aligned against the line.
            const int h = canvas->TextHeight(QStringLiteral("8")) / 2;
            for (int i = 0; i < m_ticksShown; ++i) {
                GetTickLabel(i, ls);
                const int x = far ? m_lineX + w + 5 : m_lineX - w - 5 - canvas->TextWidth(ls);
                canvas->TextOut(x, m_tickPixels[size_t(i)] - h, ls);
            }
        }
    } else {
        if (marks) {
            const int y1 = far ? m_lineY - w : m_lineY + w;
            const int y2 = far ? y1 - 4 : y1 + 4;
            for (int i = 0; i < m_ticksShown; ++i)
                canvas->Line(m_tickPixels[size_t(i)], y1, m_tickPixels[size_t(i)], y2);
        }
        if (labels) {
            const int y = far ? m_lineY - w - 5 - canvas->TextHeight(QStringLiteral("8")) : m_lineY + w + 5;
            for (int i = 0; i < m_ticksShown; ++i) {
                GetTickLabel(i, ls);
                canvas->TextOut(m_tickPixels[size_t(i)] - canvas->TextWidth(ls) / 2, y, ls);
            }
        }
    }
}

// ---- streaming ----------------------------------------------------------------

void Tgw_Scale::WriteProps(TPropList &out, const QString &prefix) const
{
    // fMin is written before fMax because reading fMax applies the range; fMin is left out when it
    // is 0.
    WritePublished(out, prefix);
    out.append({prefix + QStringLiteral("SFlags"), QVariant(qlonglong(m_flags))});
    out.append({prefix + QStringLiteral("SLinePos"), QVariantList{m_lineX, m_lineY, m_lineLen}});
    if (m_min != 0)
        out.append({prefix + QStringLiteral("fMin"), QVariant(m_min)});
    out.append({prefix + QStringLiteral("fMax"), QVariant(m_max)});
}

bool Tgw_Scale::ReadProp(const QString &name, const QVariant &value)
{
    // Names match case-insensitively, and unknown names return false.
    const auto is = [&](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("SFlags")) {
        // SFlags and SLinePos only set fields; the mapping is rebuilt when fMax arrives and calls
        // SetMinMax. A streamed length is taken as is, so 0 can occur.
        m_flags = std::uint32_t(value.toLongLong());
    } else if (is("SLinePos")) {
        const QVariantList l = value.toList();
        if (l.size() == 3) {
            m_lineX = l[0].toInt();
            m_lineY = l[1].toInt();
            m_lineLen = l[2].toInt();
        }
    } else if (is("fMin")) {
        m_min = value.toDouble();
    } else if (is("fMax")) {
        SetMinMax(m_min, value.toDouble());
    } else {
        return false;
    }
    return true;
}

void Tgw_Scale::ReadProps(const TPropList &props, const QString &prefix)
{
    // The prefix is matched case-insensitively and stripped, and properties ReadProp does not know
    // are skipped.
    for (const TPropValue &p : props)
        if (p.Name.startsWith(prefix, Qt::CaseInsensitive))
            ReadProp(p.Name.mid(prefix.size()), p.Value);
}
