#include "DemoFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr char kName[] = "demo.prn";
}

QString DemoFileBeside(const QString &programDir)
{
    return QDir(programDir).filePath(QLatin1String(kName));
}

std::optional<QString> FindDemoFile(const QString &programDir)
{
    const QString beside = DemoFileBeside(programDir);
    if (QFileInfo::exists(beside))
        return beside;
    // Relative to the program, so an installation moved as a whole (or a
    // package unpacked anywhere) still finds it.
    const QString installed = QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(QMV_DATA_SUBDIR "/") + kName));
    if (QFileInfo::exists(installed))
        return installed;
    return std::nullopt;
}
