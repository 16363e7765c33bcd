#pragma once

// Small data files for tests, written in the product's code page.

#include "Cp932.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace testfiles {

inline const QString kMagic = QStringLiteral("《 KYVO! 波形データ 》");

// Lines joined by `eol`, encoded in CP932.
inline QByteArray Bytes(const QStringList &lines, const QByteArray &eol = "\r\n")
{
    QByteArray out;
    for (const QString &l : lines) {
        out += cp932::Encode(l);
        out += eol;
    }
    return out;
}

inline QString Write(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(bytes);
    return path;
}

// A well-formed recording: `waves` waveforms named ch1.., `rows` samples,
// interval `interval`, value of waveform w at sample i = i * 10 + w.
inline QStringList Recording(int waves, int rows, const QString &interval = QStringLiteral("0.5"))
{
    QStringList names;
    for (int w = 1; w <= waves; ++w)
        names << QStringLiteral("ch%1").arg(w);
    QStringList lines = {kMagic,
                         QStringLiteral("ﾄﾘｶﾞ日時:,2026/12/01,10:15:30"),
                         QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):,") + interval,
                         QStringLiteral("波形数:,%1").arg(waves),
                         QStringLiteral("ﾃﾞｰﾀ数:,%1").arg(rows),
                         QStringLiteral("波形名:,") + names.join(QLatin1Char(',')),
                         QStringLiteral("ﾃﾞｰﾀ:")};
    for (int i = 0; i < rows; ++i) {
        QStringList f{QString::number(i)};
        for (int w = 1; w <= waves; ++w)
            f << QString::number(i * 10 + w);
        lines << f.join(QLatin1Char(','));
    }
    return lines;
}

} // namespace testfiles
