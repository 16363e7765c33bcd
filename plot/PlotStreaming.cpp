// Reading the stored design of Tgw_XYPlot by property name.
#include "Tgw_XYPlot.h"

#include <algorithm>

// An axis prefix such as "BottomAxis." is matched case-insensitively, and the rest of the name
// goes to that axis, whose result is returned. Other names are compared whole, ignoring case; true
// means the name was recognised.
bool Tgw_XYPlot::ReadProp(const QString &name, const QVariant &value)
{
    const struct {
        const char *prefix;
        Tgw_Axis *axis;
    } axes[] = {{"LeftAxis.", LeftAxis()}, {"RightAxis.", RightAxis()}, {"BottomAxis.", BottomAxis()}, {"TopAxis.", TopAxis()}};
    for (const auto &a : axes) {
        const QLatin1String prefix(a.prefix);
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            return a.axis->ReadProp(name.mid(prefix.size()), value);
    }
    const auto is = [&](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    // Enumerated values are forced into range: BorderStyle is clamped to 0–6, and Zoom and Pan
    // keep their low two bits, so 6 reads as zpdVertical (2).
    if (is("Color"))
        SetColor(TColor(value.toLongLong()));
    else if (is("FieldColor"))
        SetFieldColor(TColor(value.toLongLong()));
    else if (is("BorderStyle"))
        SetBorderStyle(Tgw_BorderStyle(std::clamp(value.toInt(), 0, int(bs_FocusRect))));
    else if (is("BufferedDisplay"))
        SetBufferedDisplay(value.toBool());
    else if (is("XCursorOn"))
        SetXCursorOn(value.toBool());
    else if (is("XCursorVal"))
        SetXCursorVal(value.toDouble());
    else if (is("Zoom"))
        SetZoom(Tgw_zpDirections(value.toInt() & 3));
    else if (is("Pan"))
        SetPan(Tgw_zpDirections(value.toInt() & 3));
    else if (is("ZoomShiftKeys"))
        SetZoomShiftKeys(Tgw_ShiftKeys(value.toInt()));
    else if (is("PanShiftKeys"))
        SetPanShiftKeys(Tgw_ShiftKeys(value.toInt()));
    else if (is("PanCursor"))
        SetPanCursor(std::int16_t(value.toInt()));
    else
        return false;
    return true;
}

// Applies the list in order, so a repeated name ends with its last value; unknown names are
// skipped silently.
void Tgw_XYPlot::ReadProps(const TPropList &props)
{
    for (const TPropValue &p : props)
        ReadProp(p.Name, p.Value);
}
