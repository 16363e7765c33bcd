#pragma once

// Figures of this process from /proc/self/status, for benchmarks that report memory.

#include <QByteArray>
#include <QFile>

#include <cstring>

// A kB figure such as "VmRSS:" or "VmHWM:"; -1 where there is none.
inline long long StatusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).simplified().split(' ').value(0).toLongLong();
    return -1;
}
