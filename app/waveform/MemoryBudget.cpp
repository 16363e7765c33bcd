#include "MemoryBudget.h"

#include "QmvError.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <limits>

namespace {

QByteArray ReadSmallFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(1 << 20); // /proc and cgroup files are small; no file of ours is read here
}

std::optional<quint64> Number(const QByteArray &text)
{
    bool ok = false;
    const quint64 v = text.trimmed().toULongLong(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

// The value after `key` in a "key value [unit]" listing such as /proc/meminfo
// or memory.stat; a "kB" unit is turned into bytes.
std::optional<quint64> Field(const QByteArray &listing, const QByteArray &key)
{
    for (const QByteArray &line : listing.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2 || parts[0] != key)
            continue;
        auto v = Number(parts[1]);
        if (v && parts.size() > 2 && parts[2] == "kB")
            *v *= 1024;
        return v;
    }
    return std::nullopt;
}

// Room in one cgroup folder: limit less usage that is not page cache.
std::optional<quint64> RoomIn(const QString &dir, const char *limitFile, const char *usageFile,
                              std::initializer_list<const char *> cacheKeys)
{
    const QByteArray limitText = ReadSmallFile(dir + QLatin1String(limitFile)).trimmed();
    const auto limit = Number(limitText);
    // "max" (v2) or a number near 2^63 (v1) means no limit here.
    if (!limit || *limit >= (quint64(1) << 62))
        return std::nullopt;
    const quint64 usage = Number(ReadSmallFile(dir + QLatin1String(usageFile))).value_or(0);
    const QByteArray stat = ReadSmallFile(dir + QStringLiteral("/memory.stat"));
    quint64 cache = 0;
    for (const char *key : cacheKeys)
        if (const auto v = Field(stat, key)) {
            cache = *v;
            break;
        }
    const quint64 held = usage - std::min(cache, usage);
    return *limit > held ? *limit - held : 0;
}

// Every folder from the cgroup's own up to the hierarchy's root; limits of
// the ones above apply as well.
QStringList FoldersUp(const QString &mount, QString path)
{
    QStringList dirs;
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    while (true) {
        dirs << mount + (path == QLatin1String("/") ? QString() : path);
        if (path == QLatin1String("/"))
            break;
        path.truncate(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 1));
    }
    return dirs;
}

std::optional<quint64> CgroupRoom(const QString &root)
{
    std::optional<quint64> room;
    const auto take = [&room](std::optional<quint64> r) {
        if (r)
            room = room ? std::min(*room, *r) : *r;
    };
    for (const QByteArray &line : ReadSmallFile(root + QStringLiteral("proc/self/cgroup")).split('\n')) {
        // "0::/path" for v2; "N:memory:/path" (the controller possibly among others) for v1.
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() < 3)
            continue;
        const QString path = QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2));
        if (parts[0] == "0" && parts[1].isEmpty()) {
            for (const QString &dir : FoldersUp(root + QStringLiteral("sys/fs/cgroup"), path))
                take(RoomIn(dir, "/memory.max", "/memory.current", {"file"}));
        } else if (parts[1].split(',').contains("memory")) {
            for (const QString &dir : FoldersUp(root + QStringLiteral("sys/fs/cgroup/memory"), path))
                take(RoomIn(dir, "/memory.limit_in_bytes", "/memory.usage_in_bytes", {"total_cache", "cache"}));
        }
    }
    return room;
}

} // namespace

MemoryFigures ReadMemoryFigures(const QString &rootIn)
{
    const QString root = rootIn.endsWith(QLatin1Char('/')) ? rootIn : rootIn + QLatin1Char('/');
    MemoryFigures f;
    const QByteArray meminfo = ReadSmallFile(root + QStringLiteral("proc/meminfo"));
    if (const auto available = Field(meminfo, "MemAvailable:"))
        f.systemRoom = *available + Field(meminfo, "SwapFree:").value_or(0);
    f.cgroupRoom = CgroupRoom(root);
    return f;
}

std::optional<quint64> MemoryRoom(const MemoryFigures &figures)
{
    if (figures.systemRoom && figures.cgroupRoom)
        return std::min(*figures.systemRoom, *figures.cgroupRoom);
    return figures.systemRoom ? figures.systemRoom : figures.cgroupRoom;
}

bool FitsInMemory(quint64 bytes, const MemoryFiguresSource &source)
{
    const auto room = MemoryRoom(source ? source() : ReadMemoryFigures());
    return !room || (*room >= kMemoryReserve && bytes <= *room - kMemoryReserve);
}

void RequireMemory(quint64 bytes, const MemoryFiguresSource &source)
{
    if (!FitsInMemory(bytes, source))
        throw QmvError(QStringLiteral("メモリが足りません。"));
}
