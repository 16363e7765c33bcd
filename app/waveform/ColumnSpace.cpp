#include "ColumnSpace.h"

#include "CacheFile.h"

#include "QmvError.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Live mappings, their ends by their starts, for InFileSpace.
struct Mappings {
    std::mutex lock;
    std::map<std::uintptr_t, std::uintptr_t> ends;
};

// Never destroyed: a block may be given back while the program ends.
Mappings &TheMappings()
{
    static Mappings *m = new Mappings;
    return *m;
}

// Not an errno: the folder's file system.
constexpr int kInMemory = -1;
constexpr int kNoPromise = -2;

QString Reason(int error)
{
    if (error == kInMemory)
        return QStringLiteral("このフォルダはメモリの上にあり、その空きが足りません。");
    if (error == kNoPromise)
        return QStringLiteral("このフォルダのファイルシステムには置けません。");
    return CacheFileReason(error);
}

constexpr long kExt4 = 0xEF53;
constexpr long kXfs = 0x58465342;
constexpr long kBtrfs = 0x9123683E;
constexpr long kTmpfs = 0x01021994;
constexpr long kRamfs = 0x858458F6;

// Makes sure that writing the file's bytes through a mapping cannot fail for
// want of space once they are taken; 0, or why not. A write that fails there
// would end the program instead of giving a message.
int KeepsPromise(int fd, std::size_t bytes, const MemoryFiguresSource &memory)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return errno;
    switch (long(fs.f_type)) {
    case kExt4:
    case kXfs:
        return 0;
    case kBtrfs: {
        // Copy-on-write asks for new blocks at every write, also of blocks taken ahead.
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
            return kNoPromise;
        flags |= FS_NOCOW_FL;
        return ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 ? 0 : kNoPromise;
    }
    case kTmpfs:
    case kRamfs:
        // Its pages are memory that cannot be given back: as much as holding the bytes in memory.
        return FitsInMemory(bytes, memory) ? 0 : kInMemory;
    default:
        return kNoPromise;
    }
}

QmvError CannotMake(const QString &dir, std::size_t bytes, int error)
{
    const quint64 mb = (quint64(bytes) + (1 << 20) - 1) >> 20;
    return QmvError(QStringLiteral("%1 に作業用のファイル（%2 MB）を作れません。%3")
                        .arg(QDir::toNativeSeparators(dir))
                        .arg(mb)
                        .arg(Reason(error)));
}

} // namespace

std::shared_ptr<std::byte[]> MakeMemorySpace(std::size_t bytes)
{
    constexpr std::align_val_t align{64};
    auto *p = static_cast<std::byte *>(::operator new(std::max<std::size_t>(bytes, 1), align));
    return std::shared_ptr<std::byte[]>(p, [align](std::byte *q) { ::operator delete(q, align); });
}

QString DefaultColumnCacheDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/qmvozo");
}

std::shared_ptr<std::byte[]> MakeFileSpace(std::size_t bytes, const QString &dir, const MemoryFiguresSource &memory)
{
    bytes = std::max<std::size_t>(bytes, 1);
    QDir().mkpath(dir); // where it cannot be made, making the file tells why
    int error = 0;
    const int fd = MakeNamelessFile(dir, error);
    if (fd < 0)
        throw CannotMake(dir, bytes, error);
    if (const int e = KeepsPromise(fd, bytes, memory); e != 0) {
        ::close(fd);
        throw CannotMake(dir, bytes, e);
    }
    // Written through the mapping, a block the disk cannot give would end the
    // program; taken now, the want of it is a message. No emulation by writes:
    // the file systems above take blocks at once.
    int taken;
    do
        taken = ::fallocate(fd, 0, 0, off_t(bytes));
    while (taken != 0 && errno == EINTR);
    if (taken != 0) {
        const int e = errno;
        ::close(fd);
        throw CannotMake(dir, bytes, e);
    }
    void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    const int mapError = errno;
    ::close(fd); // the mapping keeps the file
    if (p == MAP_FAILED)
        throw CannotMake(dir, bytes, mapError);
    try {
        Mappings &m = TheMappings();
        std::lock_guard guard(m.lock);
        m.ends[std::uintptr_t(p)] = std::uintptr_t(p) + bytes;
    } catch (...) {
        ::munmap(p, bytes);
        throw;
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
    const QString dir = options.dir.isEmpty() ? DefaultColumnCacheDir() : options.dir;
    const auto inFile = [dir, memory](std::size_t n) {
        try {
            return MakeFileSpace(n, dir, memory);
        } catch (const QmvError &e) {
            if (FitsInMemory(n, memory))
                return MakeMemorySpace(n);
            throw QmvError(QStringLiteral("メモリが足りません。") + e.Message());
        }
    };
    if (bytes <= options.memoryLimit && FitsInMemory(bytes, memory)) {
        // What the load asks for later (copies of lines that are not plain) is
        // looked at again: a recording of few rows may still bring gigabytes of them.
        return [inFile, memory](std::size_t n) { return FitsInMemory(n, memory) ? MakeMemorySpace(n) : inFile(n); };
    }
    return inFile;
}
