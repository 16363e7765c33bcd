#pragma once

// A memory cgroup of our own for benchmarks that run a program under a memory
// limit: v2 where its memory controller is on, else v1's memory controller.
// Made below this process's own cgroup, so it needs the rights root has.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

namespace memcgroup {

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.flush();
}

// Moves the process `pid` into the group in `dir`.
inline bool Enter(const QString &dir, qint64 pid)
{
    return WriteText(dir + QStringLiteral("/cgroup.procs"), QByteArray::number(pid));
}

// How many processes the kernel has killed in the group in `dir` for want of
// memory (v2's memory.events, v1's memory.oom_control); -1 where it does not say.
inline int OomKills(const QString &dir)
{
    for (const char *file : {"/memory.events", "/memory.oom_control"})
        for (const QByteArray &line : ReadAll(dir + QLatin1String(file)).split('\n'))
            if (line.startsWith("oom_kill "))
                return line.mid(9).trimmed().toInt();
    return -1;
}

class Group {
public:
    // Makes the group with `limitBytes`; Valid() tells whether that worked and Why() why not.
    explicit Group(quint64 limitBytes)
    {
        for (const QByteArray &line : ReadAll(QStringLiteral("/proc/self/cgroup")).split('\n')) {
            const QList<QByteArray> parts = line.split(':');
            if (parts.size() < 3)
                continue;
            const QString path = QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2));
            if (parts[0] == "0" && parts[1].isEmpty()) {
                for (const char *mount : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"})
                    if (ReadAll(QLatin1String(mount) + path + QStringLiteral("/cgroup.controllers")).contains("memory"))
                        TryMake(QLatin1String(mount) + path, "memory.max", limitBytes);
            } else if (parts[1].split(',').contains("memory")) {
                TryMake(QStringLiteral("/sys/fs/cgroup/memory") + path, "memory.limit_in_bytes", limitBytes);
            }
            if (!dir_.isEmpty())
                return;
        }
        if (why_.isEmpty())
            why_ = QStringLiteral("no memory cgroup controller found for this process");
    }
    ~Group()
    {
        if (!dir_.isEmpty())
            QDir().rmdir(dir_);
    }
    Group(const Group &) = delete;
    Group &operator=(const Group &) = delete;

    bool Valid() const { return !dir_.isEmpty(); }
    QString Why() const { return why_; }
    QString Dir() const { return dir_; }

private:
    void TryMake(const QString &parent, const char *limitFile, quint64 limitBytes)
    {
        // v2 lets a child cgroup have the memory controller only if the parent hands it down.
        if (QByteArray(limitFile) == "memory.max"
            && !ReadAll(parent + QStringLiteral("/cgroup.subtree_control")).contains("memory"))
            WriteText(parent + QStringLiteral("/cgroup.subtree_control"), "+memory");
        const QString dir = parent + QStringLiteral("/qmvozo-bench-%1").arg(::getpid());
        if (!QDir().mkpath(dir)) {
            why_ = QStringLiteral("cannot make %1 (not root?)").arg(dir);
            return;
        }
        if (!WriteText(dir + QLatin1Char('/') + QLatin1String(limitFile), QByteArray::number(limitBytes))) {
            why_ = QStringLiteral("cannot set %1 in %2").arg(QLatin1String(limitFile), dir);
            QDir().rmdir(dir);
            return;
        }
        // No swap for the group either, where the kernel offers the setting.
        WriteText(dir + QStringLiteral("/memory.swap.max"), "0");
        WriteText(dir + QStringLiteral("/memory.memsw.limit_in_bytes"), QByteArray::number(limitBytes));
        dir_ = dir;
    }

    QString dir_;
    QString why_;
};

} // namespace memcgroup
