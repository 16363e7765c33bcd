#include "FileReplace.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Closes fd in every case; false when it or a step before it failed.
bool FinishAndClose(int fd, bool ok)
{
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// A new file beside `target` that did not exist before, or -1 with errno set.
int CreateBeside(const QByteArray &target, QByteArray &name)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray() : target.left(slash + 1);
    const QByteArray base = target.mid(slash + 1);
    std::random_device seed;
    std::mt19937 rng(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + '.' + base + '.' + QByteArray::number(quint32(rng()), 36) + ".tmp";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool OverwriteInPlace(const QByteArray &target, QByteArrayView bytes)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Truncated only after the new bytes are in, so a failed write keeps as much as it can.
    const bool ok = WriteAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0;
    return FinishAndClose(fd, ok);
}

} // namespace

bool ReplaceFileContents(const QString &path, QByteArrayView bytes, InPlaceWrite inPlace)
{
    QByteArray target = QFile::encodeName(path);
    struct stat old {};
    bool exists = ::stat(target.constData(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode))
            return false;
        if (char *real = ::realpath(target.constData(), nullptr)) {
            target = real;
            std::free(real);
        }
    }

    QByteArray temp;
    const int fd = CreateBeside(target, temp);
    if (fd < 0) {
        // Only a folder closed to new files is worth the in-place write; a full
        // disk or a read-only file system would fail it as well, or worse, half-way.
        if (exists && inPlace == InPlaceWrite::Allowed && (errno == EACCES || errno == EPERM))
            return OverwriteInPlace(target, bytes);
        return false;
    }

    bool ok = true;
    if (exists) {
        // Owner and group where we may give them (root may; others may keep the
        // group when they belong to it), then the bits, which chown can clear.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)!::fchown(fd, uid_t(-1), old.st_gid);
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = FinishAndClose(fd, ok && WriteAll(fd, bytes));
    if (ok && ::rename(temp.constData(), target.constData()) == 0)
        return true;
    ::unlink(temp.constData());
    return false;
}
