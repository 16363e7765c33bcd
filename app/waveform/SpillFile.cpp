/*
 * Bytes go to a nameless file made in the cache folder on the first Append, or, when no file can
 * be made, to a string that grows only while FitsInMemory allows. Append writes each chunk at
 * offset size_, so the spans appended earlier stay in order and size_ is always the next offset.
 * Read limits a span to what was appended, then either slices the string or reads the file into
 * the caller's scratch.
 */
#include "SpillFile.h"

#include "CacheFile.h"
#include "QmvError.h"

#include <QDir>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

SpillFile::SpillFile(QString dir, MemoryFiguresSource memory) : dir_(std::move(dir)), memoryFigures_(std::move(memory))
{
}

SpillFile::~SpillFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void SpillFile::Open()
{
    opened_ = true;
    QDir().mkpath(dir_);
    fd_ = MakeNamelessFile(dir_, openError_); // -1: memory
}

void SpillFile::Append(std::string_view bytes)
{
    // Open runs only once; after a failed open, opened_ stays set and every later append goes to
    // memory.
    if (!opened_)
        Open();
    if (fd_ < 0) {
        if (!FitsInMemory(bytes.size(), memoryFigures_))
            throw QmvError(QStringLiteral("メモリが足りません。%1 に作業用のファイルを作れません。%2")
                               .arg(QDir::toNativeSeparators(dir_), CacheFileReason(openError_)));
        memory_.append(bytes);
        size_ += bytes.size();
        return;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), off_t(size_));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno, so it is reported as a full disk.
        if (n <= 0)
            throw QmvError(QStringLiteral("%1 の作業用のファイルに書き込めません。%2")
                               .arg(QDir::toNativeSeparators(dir_), CacheFileReason(n < 0 ? errno : ENOSPC)));
        bytes.remove_prefix(size_t(n));
        size_ += std::uint64_t(n);
    }
}

std::string_view SpillFile::Read(Span s, std::uint64_t maxBytes, std::string &scratch) const
{
    // With size_ 100, off 80 and size 50, n is 20; an offset past the end gives 0.
    const std::uint64_t n = std::min({s.size, maxBytes, size_ - std::min(s.off, size_)});
    if (fd_ < 0)
        return std::string_view(memory_).substr(size_t(std::min<std::uint64_t>(s.off, memory_.size())), size_t(n));
    scratch.resize(size_t(n));
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd_, scratch.data() + got, size_t(n) - got, off_t(s.off + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break; // a disk that fails reading back: what was read
        got += size_t(r);
    }
    scratch.resize(got);
    return scratch;
}
