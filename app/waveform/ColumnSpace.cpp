#include "ColumnSpace.h"

#include "QmvError.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Live mappings, their ends by their starts, for InFileSpace.
struct Mappings {
    std::mutex lock;
    std::map<std::uintptr_t, std::uintptr_t> ends;
};

Mappings &TheMappings()
{
    static Mappings m;
    return m;
}

QString Reason(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("ディスクの空きが足りません。");
    return qt_error_string(error);
}

QmvError CannotMake(const QString &dir, std::size_t bytes, int error)
{
    const quint64 mb = (quint64(bytes) + (1 << 20) - 1) >> 20;
    return QmvError(QStringLiteral("%1 に作業用のファイル（%2 MB）を作れません。%3")
                        .arg(QDir::toNativeSeparators(dir))
                        .arg(mb)
                        .arg(Reason(error)));
}

// A file in dir that no folder lists: gone when its last descriptor or mapping goes.
int NamelessFile(const QString &dir, int &error)
{
    const QByteArray path = QFile::encodeName(dir);
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // Some file systems have no nameless files: a named one, removed at once.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        error = errno;
        return -1;
    }
#endif
    QByteArray pattern = path + "/qmvozo-columns-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    ::unlink(pattern.constData());
    return fd;
}

std::shared_ptr<std::byte[]> InMemory(std::size_t bytes)
{
    return std::make_shared_for_overwrite<std::byte[]>(std::max<std::size_t>(bytes, 1));
}

} // namespace

QString DefaultColumnCacheDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/qmvozo");
}

std::shared_ptr<std::byte[]> MakeFileSpace(std::size_t bytes, const QString &dir)
{
    bytes = std::max<std::size_t>(bytes, 1);
    QDir().mkpath(dir); // where it cannot be made, making the file tells why
    int error = 0;
    const int fd = NamelessFile(dir, error);
    if (fd < 0)
        throw CannotMake(dir, bytes, error);
    // Written through the mapping, a block the disk cannot give would end the
    // program; taken now, the want of it is a message.
    if (const int e = ::posix_fallocate(fd, 0, off_t(bytes)); e != 0) {
        ::close(fd);
        throw CannotMake(dir, bytes, e);
    }
    void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    const int mapError = errno;
    ::close(fd); // the mapping keeps the file
    if (p == MAP_FAILED)
        throw CannotMake(dir, bytes, mapError);
    {
        Mappings &m = TheMappings();
        std::lock_guard guard(m.lock);
        m.ends[std::uintptr_t(p)] = std::uintptr_t(p) + bytes;
    }
    return std::shared_ptr<std::byte[]>(static_cast<std::byte *>(p), [bytes](std::byte *q) {
        {
            Mappings &m = TheMappings();
            std::lock_guard guard(m.lock);
            m.ends.erase(std::uintptr_t(q));
        }
        ::munmap(q, bytes);
    });
}

bool InFileSpace(const void *p)
{
    Mappings &m = TheMappings();
    std::lock_guard guard(m.lock);
    const auto a = std::uintptr_t(p);
    auto it = m.ends.upper_bound(a);
    if (it == m.ends.begin())
        return false;
    --it;
    return a >= it->first && a < it->second;
}

ColumnSpaceSource ChooseColumnSpace(std::size_t bytes, const ColumnSpaceOptions &options,
                                    const MemoryFiguresSource &memory)
{
    if (bytes <= options.memoryLimit && FitsInMemory(bytes, memory))
        return InMemory;
    const QString dir = options.dir.isEmpty() ? DefaultColumnCacheDir() : options.dir;
    return [dir, memory](std::size_t n) {
        try {
            return MakeFileSpace(n, dir);
        } catch (const QmvError &e) {
            if (FitsInMemory(n, memory))
                return InMemory(n);
            throw QmvError(QStringLiteral("メモリが足りません。") + e.Message());
        }
    };
}
