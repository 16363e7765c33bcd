#pragma once

#include "ChannelTable.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <stdexcept>

// What the render command was asked for on its command line.
struct RenderOptions {
    QString Recording;
    QString Output; // empty: no picture (only with Dump)
    QSize Size{1000, 600};
    QString Settings; // a ".qmv" file to apply, or empty
    // The bottom axis' range, both ends or neither; From < To.
    struct Range {
        double From, To;
    };
    std::optional<Range> TimeRange;
    // Channels named by --channels: Listed[n] for channel n. None: all.
    std::optional<std::array<bool, kChannelCount + 1>> Listed;
    bool Dump = false;
    bool Help = false;
};

// A command line the render command cannot take; the message says why.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &Message() const { return message_; }

private:
    QString message_;
};

// The usage line, printed with every usage error.
extern const QString kRenderUsage;

// Reads the arguments after the program's name. Sizes are 10 to 10000 pixels
// each way; numbers are read by the viewer's own parser; channels are 1 to 16.
// Throws UsageError.
RenderOptions ParseRenderArgs(const QStringList &args);
