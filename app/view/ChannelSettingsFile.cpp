/*
 * Maps channel n to the ini section LineN and moves its colour, multiplier and visibility between
 * the file, the channel table and, when the series callback returns one, the channel's series.
 */
#include "ChannelSettingsFile.h"

#include "TIniKv.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h" // Tgw_XYLine.h needs it to be complete

namespace {

const QString kColorKey = QStringLiteral("LineColor");
const QString kPowerKey = QStringLiteral("FPower");
const QString kVisibleKey = QStringLiteral("visible");

QString Section(int n)
{
    return QStringLiteral("Line%1").arg(n);
}

} // namespace

void ReadChannelSettings(const TIniKv &ini, TChannelTable &table, const ChannelSeries &series,
                         const std::function<void(int n)> &applied)
{
    for (int n = 1; n <= kChannelCount; ++n) {
        const QString s = Section(n);
        // With no series, the colour key is neither read nor written, but the multiplier and
        // visibility still are.
        if (Tgw_XYLine *line = series(n))
            line->LineAttr()->SetColor(ini.ReadInteger(s, kColorKey, colors::clLime));
        ChannelEntry &entry = table[size_t(n)];
        entry.FPower = ini.ReadFloat(s, kPowerKey, 1);
        entry.Visible = ini.ReadBool(s, kVisibleKey, true);
        // Runs once per channel, right after its entry is set, so a caller can mirror the
        // visibility at once.
        if (applied)
            applied(n);
    }
}

void WriteChannelSettings(TIniKv &ini, const TChannelTable &table, const ChannelSeries &series)
{
    for (int n = 1; n <= kChannelCount; ++n) {
        const QString s = Section(n);
        if (const Tgw_XYLine *line = series(n))
            ini.WriteInteger(s, kColorKey, line->LineAttr()->Color());
        ini.WriteFloat(s, kPowerKey, table[size_t(n)].FPower);
        ini.WriteBool(s, kVisibleKey, table[size_t(n)].Visible);
    }
}
