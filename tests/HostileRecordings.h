/*
 * Builds malformed recordings for loader tests as CP932 bytes. Header writes the header lines with
 * the counts and interval taken as raw text, and Rows appends well-formed sample lines. Cases
 * lists named generators whose bytes are produced only when a case's lambda is called, and Find
 * looks a case up by name. Every case starts from Header and then enlarges, corrupts or
 * contradicts one part of it.
 */
#pragma once

// Recordings made to break the loader: absurd counts, huge lines, numbers no
// double holds, bytes that are no text. Generated on the fly, never stored.

#include "TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace hostile {

// The header of a recording, with the counts and interval as given (text, so
// that they may be anything), ending with the data line marker.
inline QByteArray Header(const QString &waves, const QString &rows, const QString &interval = QStringLiteral("0.5"),
                         const QString &names = QStringLiteral("ch1,ch2"))
{
    // Seven lines, with the magic line first and the data marker last. The interval and names are
    // appended unchecked, so an empty names string leaves the names line ending at its comma.
    return testfiles::Bytes({testfiles::kMagic, QStringLiteral("ﾄﾘｶﾞ日時:,2026/12/01,10:15:30"),
                             QStringLiteral("ｲﾝﾀｰﾊﾞﾙ(s):,") + interval, QStringLiteral("波形数:,") + waves,
                             QStringLiteral("ﾃﾞｰﾀ数:,") + rows, QStringLiteral("波形名:,") + names,
                             QStringLiteral("ﾃﾞｰﾀ:")});
}

// Sample i is written as i followed by i*10+w for each waveform w, so Rows(3) gives 0,1,2 then
// 1,11,12 then 2,21,22, each ended by CRLF.
inline QByteArray Rows(int rows, int waves = 2)
{
    QStringList lines;
    for (int i = 0; i < rows; ++i) {
        QStringList f{QString::number(i)};
        for (int w = 1; w <= waves; ++w)
            f << QString::number(i * 10 + w);
        lines << f.join(QLatin1Char(','));
    }
    return testfiles::Bytes(lines);
}

// A named generator. Its bytes are built only when bytes is called, so the 100 MB inputs are not
// made until a test asks for them.
struct Case {
    const char *name;
    std::function<QByteArray()> bytes;
};

inline const std::vector<Case> &Cases()
{
    // Built once on the first call and kept for the program's life, so the pointers Find returns
    // stay valid.
    static const std::vector<Case> cases = {
        {"100 MB line", [] { return Header("2", "1") + "0,1," + QByteArray(100 << 20, '7') + "\r\n"; }},
        {"100 MB header line", [] {
             QByteArray h = Header("2", "2");
             // A 100 MB header line is inserted just before the first occurrence of the searched
             // byte sequence, and two rows follow the header.
             return h.insert(h.indexOf("\xc3\xde\xb0\xc0:"), "x," + QByteArray(100 << 20, 'y') + "\r\n") + Rows(2);
         }},
        {"100 MB trigger date", [] {
             // QByteArray::replace changes every occurrence of the text, here into 100 * 2^20 =
             // 104857600 digits.
             return Header("2", "3").replace("2026/12/01", QByteArray(100 << 20, '9')) + Rows(3);
         }},
        {"100 MB name", [] { return Header("2", "3", "0.5", "ch1," + QString(100 << 20, 'n')) + Rows(3); }},
        {"2^31-1 rows announced", [] { return Header("2", "2147483647") + Rows(3); }},
        {"10^11 rows announced", [] { return Header("2", "100000000000") + Rows(3); }},
        {"2^31-1 waveforms announced", [] { return Header("2147483647", "3") + Rows(3); }},
        {"negative row count", [] { return Header("2", "-3") + Rows(3); }},
        {"negative waveform count", [] { return Header("-2", "3") + Rows(3); }},
        {"NaN time", [] { return Header("2", "3") + Rows(1) + "nan,1,2\r\n" + "2,21,22\r\n"; }},
        {"infinite time", [] { return Header("2", "3") + Rows(1) + "inf,1,2\r\n" + "2,21,22\r\n"; }},
        {"time of 1e309", [] { return Header("2", "3") + Rows(1) + "1e309,1,2\r\n" + "2,21,22\r\n"; }},
        {"bad CP932 in names", [] { return Header("2", "3", "0.5", QString()).replace("\x94\x67\x8c\x60\x96\xbc:,",
                                                                                      "\x94\x67\x8c\x60\x96\xbc:,\x81\x20,\xff\xfe") + Rows(3); }},
        {"half a double-byte character at the end", [] { return Header("2", "3") + Rows(3) + "\x82"; }},
        {"binary data after the header", [] {
             QByteArray junk;
             // Gives 4096 bytes of (i*7919+13) mod 256: i = 0 gives 13, and i = 1 gives 7932 mod
             // 256 = 252.
             for (int i = 0; i < 4096; ++i)
                 junk += char((i * 7919 + 13) & 0xFF);
             // No sample lines at all: the junk follows the marker directly while three rows are
             // announced.
             return Header("2", "3") + junk;
         }},
        {"interval of zero", [] { return Header("2", "3", "0") + Rows(3); }},
        {"interval of 1e300", [] { return Header("2", "3", "1e300") + Rows(3); }},
    };
    return cases;
}

// A linear search comparing each Latin-1 case name with name exactly; nullptr when none matches.
inline const Case *Find(const QString &name)
{
    for (const Case &c : Cases())
        if (QLatin1String(c.name) == name)
            return &c;
    return nullptr;
}

} // namespace hostile
