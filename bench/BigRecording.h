#pragma once

// A generated recording of sixteen waveforms (a million samples unless asked
// otherwise), written once into the temporary directory and reused by later runs.

#include "Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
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

// About how many bytes a recording of `rows` samples takes; the data lines
// hold some 130 characters.
inline qint64 ApproxBytes(qint64 rows) { return 400 + rows * 136; }

// The recording's path; empty when it cannot be written, with the reason in
// `why` if given. A file is written under another name first, so that one cut
// short (a full disk, a killed run) is never taken for a finished one.
inline QString Ensure(int rows = kRows, QString *why = nullptr)
{
    const QString path = Path(rows);
    const QString done = path + QStringLiteral(".done");
    if (QFileInfo::exists(done) && QFileInfo::exists(path))
        return path;
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < ApproxBytes(rows))
        return fail(QStringLiteral("%1 needs about %2 MB in %3, %4 MB are free")
                        .arg(path)
                        .arg(ApproxBytes(rows) >> 20)
                        .arg(disk.rootPath())
                        .arg(disk.bytesAvailable() >> 20));
    const QString part = path + QStringLiteral(".part");
    QFile f(part);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("cannot write %1: %2").arg(part, f.errorString()));
    bool ok = true;
    const auto put = [&f, &ok](const char *data, size_t n) {
        ok = ok && f.write(data, qint64(n)) == qint64(n);
    };
    std::string head = "《 KYVO! 波形データ 》\r\nﾄﾘｶﾞ日時:,2026/12/01,10:15:30\r\nｲﾝﾀｰﾊﾞﾙ(s):,0.0001\r\n"
                       "波形数:,16\r\nﾃﾞｰﾀ数:," + std::to_string(rows) + "\r\n波形名:";
    for (int w = 1; w <= kWaves; ++w)
        head += ",ch" + std::to_string(w);
    head += "\r\nﾃﾞｰﾀ:\r\n";
    const QByteArray encoded = cp932::Encode(QString::fromStdString(head));
    put(encoded.constData(), size_t(encoded.size()));
    std::mt19937 rng(12345);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::string buf;
    buf.reserve(1 << 20);
    char cell[32];
    for (int i = 0; i < rows && ok; ++i) {
        buf += std::to_string(i);
        for (int w = 1; w <= kWaves; ++w) {
            const double v = 5.0 * std::sin(i * 0.0007 * w) + noise(rng);
            const int n = std::snprintf(cell, sizeof cell, ",%.4f", v);
            buf.append(cell, size_t(n));
        }
        buf += "\r\n";
        if (buf.size() > (1 << 20) - 256) {
            put(buf.data(), buf.size());
            buf.clear();
        }
    }
    put(buf.data(), buf.size());
    ok = f.flush() && ok;
    f.close();
    if (!ok || f.error() != QFileDevice::NoError) {
        const QString reason = QStringLiteral("cannot write %1: %2").arg(part, f.errorString());
        QFile::remove(part);
        return fail(reason);
    }
    QFile::remove(path);
    if (!QFile::rename(part, path) || !QFile(done).open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot rename %1 to %2").arg(part, path));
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
