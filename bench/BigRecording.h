#pragma once

// A generated recording of sixteen waveforms (a million samples unless asked
// otherwise), written once into the temporary directory and reused by later runs.

#include "Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>
#include <cstdio>
#include <random>
#include <string>

namespace bigrecording {

constexpr int kRows = 1000000;
constexpr int kWaves = 16;

inline QString Path(int rows = kRows)
{
    if (rows == kRows)
        return QDir::temp().filePath(QStringLiteral("qmvozo-bench-1M-16.PRN"));
    return QDir::temp().filePath(QStringLiteral("qmvozo-bench-%1-16.PRN").arg(rows));
}

inline QString Ensure(int rows = kRows)
{
    const QString path = Path(rows);
    const QString done = path + QStringLiteral(".done");
    if (QFileInfo::exists(done) && QFileInfo::exists(path))
        return path;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    std::string head = "《 KYVO! 波形データ 》\r\nﾄﾘｶﾞ日時:,2026/12/01,10:15:30\r\nｲﾝﾀｰﾊﾞﾙ(s):,0.0001\r\n"
                       "波形数:,16\r\nﾃﾞｰﾀ数:," + std::to_string(rows) + "\r\n波形名:";
    for (int w = 1; w <= kWaves; ++w)
        head += ",ch" + std::to_string(w);
    head += "\r\nﾃﾞｰﾀ:\r\n";
    f.write(cp932::Encode(QString::fromStdString(head)));
    std::mt19937 rng(12345);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::string buf;
    buf.reserve(1 << 20);
    char cell[32];
    for (int i = 0; i < rows; ++i) {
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

// The bare reference: reads the file and parses every number of its data lines
// into columns with std::from_chars, single-threaded, nothing else.
inline void FromCharsPass(const QString &path, std::vector<std::vector<double>> &cols)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    for (int skip = 0; skip < 7; ++skip) // magic line and header
        p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))) + 1;
    for (auto &c : cols)
        c.clear();
    while (p < end) {
        for (size_t c = 0; c < cols.size(); ++c) {
            double v = 0;
            const auto r = std::from_chars(p, end, v);
            cols[c].push_back(v);
            p = r.ptr + 1; // the comma, or the CR of CR LF
        }
        if (p < end && *p == '\n')
            ++p;
    }
}

} // namespace bigrecording
