#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Where the command writes: one line at a time, without its line end.
struct RenderStreams {
    std::function<void(const QString &line)> Out;
    std::function<void(const QString &line)> Err;
};

// The whole render command on the arguments after the program's name: reads
// the recording, draws the plot into the PNG and prints the dump. Returns the
// exit code: 0 done, 1 a failure (its message on Err, no picture written),
// 2 a command line it cannot take (the reason and the usage line on Err).
// Needs a QApplication.
int RunRenderCommand(const QStringList &args, const RenderStreams &streams);
