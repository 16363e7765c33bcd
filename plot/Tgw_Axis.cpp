/*
 * Adds what a plot axis needs on top of the scale: margin, caption, grid attributes, a saved range
 * and property streaming. Setters store a changed value. Where ticks depend on it, they rebuild
 * the tick values and pixels and then ask the owner plot, through InvalidatePlot, for a relayout;
 * grid changes only redraw the field. The change handlers of both line-attribute objects capture
 * this axis, so they are installed at construction and after Assign, and cleared in the
 * destructor. WritePublished emits name/value pairs under a prefix, and ReadProp reads them back
 * without regard to case, sending LineAttr. and GridAttr. names to ReadLineAttr.
 */
#include "Tgw_Axis.h"

#include "TColor.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYPlot.h"

#include <algorithm>

namespace {

// Counts only characters above U+0020, so a caption made only of spaces, tabs or line breaks gives
// false.
bool AnyVisibleChar(const QString &s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 32; });
}

const char *const PenStyleNames[] = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
                                     "psInsideFrame"};

QString PenStyleName(TPenStyle s)
{
    // An ordinal past the end of the table is clamped to its last name, psInsideFrame.
    return QString::fromLatin1(PenStyleNames[std::min<size_t>(s, std::size(PenStyleNames) - 1)]);
}

// A pen style as stored: its name ("psDot") or its ordinal.
TPenStyle PenStyleFrom(const QVariant &v)
{
    // A string is first matched against the names without regard to case ("PSDOT" gives psDot). A
    // string that names no style, or a value of any other type, falls back to its integer value
    // clamped to the enum, so "abc" gives psSolid and 9 gives psInsideFrame.
    if (v.typeId() == QMetaType::QString) {
        for (size_t i = 0; i < std::size(PenStyleNames); ++i)
            if (v.toString().compare(QLatin1String(PenStyleNames[i]), Qt::CaseInsensitive) == 0)
                return TPenStyle(i);
    }
    return TPenStyle(std::clamp(v.toInt(), int(psSolid), int(psInsideFrame)));
}

void WriteLineAttr(TPropList &out, const QString &prefix, const Tgw_LineAttr &a)
{
    // Colour and visibility are always written; style and width only when they differ from the
    // attribute defaults.
    out.append({prefix + QStringLiteral("Color"), QVariant(int(a.Color()))});
    if (a.Style() != Tgw_LineAttr::DefaultStyle)
        out.append({prefix + QStringLiteral("Style"), PenStyleName(a.Style())});
    if (a.Width() != Tgw_LineAttr::DefaultWidth)
        out.append({prefix + QStringLiteral("Width"), QVariant(int(a.Width()))});
    out.append({prefix + QStringLiteral("Visible"), QVariant(a.Visible())});
}

// Takes the name with its prefix already cut off and returns false for any name it does not know.
// The width is clamped to 0..65535 to fit the 16-bit field, so -3 becomes 0.
bool ReadLineAttr(Tgw_LineAttr &a, const QString &name, const QVariant &v)
{
    if (name.compare(QLatin1String("Color"), Qt::CaseInsensitive) == 0)
        a.SetColor(TColor(v.toLongLong()));
    else if (name.compare(QLatin1String("Style"), Qt::CaseInsensitive) == 0)
        a.SetStyle(PenStyleFrom(v));
    else if (name.compare(QLatin1String("Width"), Qt::CaseInsensitive) == 0)
        a.SetWidth(std::uint16_t(std::clamp(v.toInt(), 0, 0xFFFF)));
    else if (name.compare(QLatin1String("Visible"), Qt::CaseInsensitive) == 0)
        a.SetVisible(v.toBool());
    else
        return false;
    return true;
}

} // namespace

// A new grid is grey and hidden.
Tgw_Axis::Tgw_Axis(std::uint32_t flags) : Tgw_Scale(flags), m_gridAttr(std::make_unique<Tgw_LineAttr>())
{
    m_gridAttr->SetColor(RGBColor(128, 128, 128));
    m_gridAttr->SetVisible(false);
    InstallCallbacks();
}

// The handlers capture this axis, so they are cleared first; a change raised while the attributes
// are torn down then reaches no half-destroyed axis.
Tgw_Axis::~Tgw_Axis()
{
    m_gridAttr->SetOnChange({});
    LineAttr()->SetOnChange({});
    m_gridAttr.reset();
}

void Tgw_Axis::InstallCallbacks()
{
    LineAttr()->SetOnChange([this](Tgw_CustomLineAttr *) { LineAttrChanged(); });
    m_gridAttr->SetOnChange([this](Tgw_CustomLineAttr *) { GridAttrChanged(); });
}

void Tgw_Axis::LineAttrChanged() { InvalidatePlot(); }

void Tgw_Axis::GridAttrChanged()
{
    // Grid lines lie inside the field: no new layout needed.
    if (m_ownerPlot)
        m_ownerPlot->RedrawField();
}

void Tgw_Axis::InvalidatePlot()
{
    if (m_ownerPlot)
        m_ownerPlot->Invalidate();
}

void Tgw_Axis::SetMargin(int value)
{
    if (value == m_margin)
        return;
    m_margin = value;
    InvalidatePlot();
}

void Tgw_Axis::SetCaption(const QString &value)
{
    if (value == m_caption)
        return;
    m_caption = value;
    m_hasCaption = AnyVisibleChar(m_caption);
    InvalidatePlot();
}

// The automatic flag is cleared and the saved range forgotten even when the value is unchanged and
// nothing is redrawn.
void Tgw_Axis::SetMin(double value)
{
    m_flags &= ~std::uint32_t(sfAutoMin);
    m_rangeSaved = false;
    if (value == m_min)
        return;
    SetMinMax(value, m_max);
    InvalidatePlot();
}

void Tgw_Axis::SetMax(double value)
{
    m_flags &= ~std::uint32_t(sfAutoMax);
    m_rangeSaved = false;
    if (value == m_max)
        return;
    SetMinMax(m_min, value);
    InvalidatePlot();
}

// The wanted count is clamped to 0..MaxTicks. The tick values are rebuilt before their pixel
// positions are computed from them.
void Tgw_Axis::SetTicksCount(int value)
{
    value = std::clamp(value, 0, MaxTicks);
    if (value == m_ticksCount)
        return;
    m_ticksCount = value;
    MakeTicks();
    UpdateTickPixels();
    InvalidatePlot();
}

void Tgw_Axis::SetLabelFormat(const QString &value)
{
    if (value == m_labelFormat)
        return;
    m_labelFormat = value;
    InvalidatePlot();
}

// A null source is ignored, and an equal one is not copied.
void Tgw_Axis::SetLineAttr(const Tgw_LineAttr *value)
{
    if (value && !value->IsSame(*LineAttr()))
        LineAttr()->Assign(*value);
}

void Tgw_Axis::SetGridAttr(const Tgw_LineAttr *value)
{
    if (value && !value->IsSame(*m_gridAttr))
        m_gridAttr->Assign(*value);
}

// Inversion changes the value-to-pixel mapping, so the mapping is updated before the ticks. For
// the automatic flags the plot is invalidated only when AutoRangeAxis reports true.
void Tgw_Axis::FlagChanged(int bit, bool)
{
    switch (bit) {
    case fbInversed:
        UpdateMapping();
        MakeTicks();
        UpdateTickPixels();
        InvalidatePlot();
        break;
    case fbTicksLines:
    case fbNoTicksLabel:
    case fbTicksAdjusted:
        MakeTicks();
        UpdateTickPixels();
        InvalidatePlot();
        break;
    case fbAutoMin:
    case fbAutoMax:
        // Switching on applies the automatic range at once; switching off keeps the range.
        if (m_ownerPlot && m_ownerPlot->AutoRangeAxis(this))
            m_ownerPlot->Invalidate();
        break;
    default:
        InvalidatePlot();
        break;
    }
}

// The application handler sees the label the scale produced and may replace it.
void Tgw_Axis::GetTickLabel(int i, QString &ls)
{
    Tgw_Scale::GetTickLabel(i, ls);
    if (m_ownerPlot && m_ownerPlot->OnGetTickLabel)
        m_ownerPlot->OnGetTickLabel(this, i, TickValue(i), ls);
}

// A second call before RestoreRange keeps the first range, so repeated zooms return to the range
// from before the first one.
void Tgw_Axis::SaveRange()
{
    if (m_rangeSaved)
        return;
    m_savedMin = m_min;
    m_savedMax = m_max;
    m_rangeSaved = true;
}

// Applies and forgets the saved range without asking the owner plot to repaint.
void Tgw_Axis::RestoreRange()
{
    if (!m_rangeSaved)
        return;
    SetMinMax(m_savedMin, m_savedMax);
    m_rangeSaved = false;
}

// Any other source, including null, goes to TPersistent::Assign. That throws for null and
// otherwise hands over to the source's AssignTo. Fields are copied directly, bypassing the setters
// and their repaints, and the range is marked as not saved.
void Tgw_Axis::Assign(const TPersistent *source)
{
    const auto *src = dynamic_cast<const Tgw_Axis *>(source);
    if (!src) {
        TPersistent::Assign(source);
        return;
    }
    m_flags = src->m_flags;
    m_lineX = src->m_lineX;
    m_lineY = src->m_lineY;
    m_lineLen = src->m_lineLen;
    m_ticksCount = src->m_ticksCount;
    m_labelFormat = src->m_labelFormat;
    m_margin = src->m_margin;
    m_caption = src->m_caption;
    m_hasCaption = src->m_hasCaption;
    m_rangeSaved = false;
    SetMinMax(src->m_min, src->m_max);
    LineAttr()->Assign(*src->LineAttr());
    m_gridAttr->Assign(*src->m_gridAttr);
    // The attribute copies above may have touched the change handlers, so they are set again to
    // call this axis.
    InstallCallbacks();
}

// An axis target takes the copy through its own Assign; anything else reaches the base, which
// throws EAssignError.
void Tgw_Axis::AssignTo(TPersistent *dest) const
{
    if (auto *axis = dynamic_cast<Tgw_Axis *>(dest))
        axis->Assign(this);
    else
        TPersistent::AssignTo(dest);
}

// Margin is always written; caption and label format only when non-empty.
void Tgw_Axis::WritePublished(TPropList &out, const QString &prefix) const
{
    out.append({prefix + QStringLiteral("Margin"), QVariant(m_margin)});
    if (!m_caption.isEmpty())
        out.append({prefix + QStringLiteral("Caption"), QVariant(m_caption)});
    // The count shown is what a reader of TicksCount sees, so that is what is stored.
    if (TicksCount() != 5)
        out.append({prefix + QStringLiteral("TicksCount"), QVariant(TicksCount())});
    WriteLineAttr(out, prefix + QStringLiteral("LineAttr."), *LineAttr());
    WriteLineAttr(out, prefix + QStringLiteral("GridAttr."), *m_gridAttr);
    if (!m_labelFormat.isEmpty())
        out.append({prefix + QStringLiteral("LabelFormat"), QVariant(m_labelFormat)});
}

// Both prefixes are matched without regard to case and cut off, so "gridattr.Width" reaches
// ReadLineAttr as "Width". Every other known name goes through its public setter, exactly as a
// direct call would, so Min and Max also switch automatic ranging off. Unknown names go on to
// Tgw_Scale::ReadProp.
bool Tgw_Axis::ReadProp(const QString &name, const QVariant &value)
{
    const auto is = [&](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    static const QString lineAttr = QStringLiteral("LineAttr."), gridAttr = QStringLiteral("GridAttr.");
    if (name.startsWith(lineAttr, Qt::CaseInsensitive))
        return ReadLineAttr(*LineAttr(), name.mid(lineAttr.size()), value);
    if (name.startsWith(gridAttr, Qt::CaseInsensitive))
        return ReadLineAttr(*m_gridAttr, name.mid(gridAttr.size()), value);
    if (is("Margin"))
        SetMargin(value.toInt());
    else if (is("Caption"))
        SetCaption(value.toString());
    else if (is("TicksCount"))
        SetTicksCount(value.toInt());
    else if (is("LabelFormat"))
        SetLabelFormat(value.toString());
    else if (is("Inversed"))
        SetInversed(value.toBool());
    else if (is("NoTicksLabel"))
        SetNoTicksLabel(value.toBool());
    else if (is("TicksAdjusted"))
        SetTicksAdjusted(value.toBool());
    else if (is("TicksLines"))
        SetTicksLines(value.toBool());
    else if (is("AutoMin"))
        SetAutoMin(value.toBool());
    else if (is("AutoMax"))
        SetAutoMax(value.toBool());
    else if (is("LabelAsDataTime"))
        SetLabelAsDataTime(value.toBool());
    else if (is("Min"))
        SetMin(value.toDouble());
    else if (is("Max"))
        SetMax(value.toDouble());
    else
        return Tgw_Scale::ReadProp(name, value);
    return true;
}
