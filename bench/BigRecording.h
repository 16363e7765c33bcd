#pragma once

// A generated recording of a million samples of sixteen waveforms, written once
// into the temporary directory and reused by later runs.

#include "Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace bigrecording {

constexpr int kRows = 1000000;
constexpr int kWaves = 16;

inline QString Path()
{
    return QDir::temp().filePath(QStringLiteral("qmvozo-bench-1M-16.PRN"));
}

inline QString Ensure()
{
    const QString path = Path();
    const QString done = path + QStringLiteral(".done");
    if (QFileInfo::exists(done) && QFileInfo::exists(path))
        return path;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    std::string head = "《 KYVO! 波形データ 》\r\nﾄﾘｶﾞ日時:,2026/12/01,10:15:30\r\nｲﾝﾀｰﾊﾞﾙ(s):,0.0001\r\n"
                       "波形数:,16\r\nﾃﾞｰﾀ数:,1000000\r\n波形名:";
    for (int w = 1; w <= kWaves; ++w)
        head += ",ch" + std::to_string(w);
    head += "\r\nﾃﾞｰﾀ:\r\n";
    f.write(cp932::Encode(QString::fromStdString(head)));
    std::mt19937 rng(12345);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::string buf;
    buf.reserve(1 << 20);
    char cell[32];
    for (int i = 0; i < kRows; ++i) {
        buf += std::to_string(i);
        for (int w = 1; w <= kWaves; ++w) {
            const double v = 5.0 * std::sin(i * 0.0007 * w) + noise(rng);
            const int n = std::snprintf(cell, sizeof cell, ",%.4f", v);
            buf.append(cell, size_t(n));
        }
        buf += "\r\n";
        if (buf.size() > (1 << 20) - 256) {
            f.write(buf.data(), qint64(buf.size()));
            buf.clear();
        }
    }
    f.write(buf.data(), qint64(buf.size()));
    f.close();
    QFile(done).open(QIODevice::WriteOnly);
    return path;
}

} // namespace bigrecording
