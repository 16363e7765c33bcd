#pragma once

#include <QString>

#include <optional>

// The demo recording: beside the program (a build folder, or the program
// copied with its files), else in the data folder of an installation, where
// the program sits in bin/ and its files in share/.
QString DemoFileBeside(const QString &programDir);
std::optional<QString> FindDemoFile(const QString &programDir);
