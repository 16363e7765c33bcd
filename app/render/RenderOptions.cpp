/*
 * Parses the render command's arguments into RenderOptions in one pass and throws UsageError at
 * the first problem. Rules that span options are checked only after the loop: a recording, an
 * output unless dumping, and both range ends in order. A help request skips those checks.
 */
#include "RenderOptions.h"

#include "NumberText.h"

#include <QRegularExpression>

const QString kRenderUsage = QStringLiteral(
    "usage: qmvozo-render REC.prn -o out.png [--size WxH] [--settings s.qmv] [--from T1 --to T2] "
    "[--channels 1,3,5] [--dump]");

namespace {

constexpr int kMinSide = 10; // the plot draws nothing smaller
constexpr int kMaxSide = 10000;

QSize ParseSize(const QString &text)
{
    // At most six digits per side keeps toInt from overflowing. The range check then narrows the
    // value: "5x20" matches the form but fails because 5 is below 10.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,6})x([0-9]{1,6})$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        throw UsageError(QStringLiteral("--size: '%1' is not WIDTHxHEIGHT").arg(text));
    const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide)
        throw UsageError(QStringLiteral("--size: each side must be %1 to %2 pixels").arg(kMinSide).arg(kMaxSide));
    return {w, h};
}

double ParseTime(const QString &option, const QString &text)
{
    const auto v = ParseNumber(text);
    if (!v)
        throw UsageError(QStringLiteral("%1: '%2' is not a number").arg(option, text));
    return *v;
}

std::array<bool, kChannelCount + 1> ParseChannels(const QString &text)
{
    // Channel n sits at listed[n]. A repeated number sets the same entry again and is not an
    // error.
    std::array<bool, kChannelCount + 1> listed{};
    for (const QString &item : text.split(QLatin1Char(','))) {
        const auto n = ParseInteger(item.toStdString());
        if (!n || *n < 1 || *n > kChannelCount)
            throw UsageError(QStringLiteral("--channels: '%1' is not a channel from 1 to %2").arg(item).arg(kChannelCount));
        listed[size_t(*n)] = true;
    }
    return listed;
}

} // namespace

RenderOptions ParseRenderArgs(const QStringList &args)
{
    RenderOptions o;
    std::optional<double> from, to;
    QStringList seen;
    bool optionsEnd = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // A lone "-" and every argument after "--" count as the recording, so a name that starts
        // with "-" can still be given after "--".
        if (optionsEnd || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            if (!o.Recording.isEmpty())
                throw UsageError(QStringLiteral("one recording only: '%1'").arg(a));
            o.Recording = a;
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            o.Help = true;
            continue;
        }
        // Repeats are matched by exact spelling, so giving -o twice is rejected. Help is exempt
        // because it is handled above.
        if (seen.contains(a))
            throw UsageError(QStringLiteral("%1 given twice").arg(a));
        seen << a;
        if (a == QLatin1String("--dump")) {
            o.Dump = true;
            continue;
        }
        static const QStringList withValue = {QStringLiteral("-o"),       QStringLiteral("--size"),
                                              QStringLiteral("--settings"), QStringLiteral("--from"),
                                              QStringLiteral("--to"),     QStringLiteral("--channels")};
        if (!withValue.contains(a))
            throw UsageError(QStringLiteral("unknown option '%1'").arg(a));
        // The value is always the next argument, even when it starts with "-", so "--from -1"
        // reads -1 as the time.
        if (i + 1 >= args.size())
            throw UsageError(QStringLiteral("%1 needs a value").arg(a));
        const QString v = args[++i];
        if (a == QLatin1String("-o"))
            o.Output = v;
        else if (a == QLatin1String("--size"))
            o.Size = ParseSize(v);
        else if (a == QLatin1String("--settings"))
            o.Settings = v;
        else if (a == QLatin1String("--from"))
            from = ParseTime(a, v);
        else if (a == QLatin1String("--to"))
            to = ParseTime(a, v);
        else
            o.Listed = ParseChannels(v);
    }
    // When help is asked for, a missing recording or output is not an error.
    if (o.Help)
        return o;
    if (o.Recording.isEmpty())
        throw UsageError(QStringLiteral("no recording given"));
    if (o.Output.isEmpty() && !o.Dump)
        throw UsageError(QStringLiteral("-o is needed unless --dump is given"));
    if (from.has_value() != to.has_value())
        throw UsageError(QStringLiteral("--from and --to go together"));
    // Here to is set whenever from is, as checked just above. The negated comparison also rejects
    // NaN and equal ends.
    if (from) {
        if (!(*from < *to))
            throw UsageError(QStringLiteral("--from must be below --to"));
        o.TimeRange = RenderOptions::Range{*from, *to};
    }
    return o;
}
