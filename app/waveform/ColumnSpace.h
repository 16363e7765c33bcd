#pragma once

#include "MemoryBudget.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

// Where the numbers of a recording live. Small recordings are held in memory;
// one whose columns would take more than `memoryLimit`, or more than the memory
// the system can give, is held in a file of the user's cache directory that is
// mapped into memory: the system then keeps in memory only the parts in use,
// and can write them back and drop them when memory runs short, instead of
// killing the viewer. The file has no name from the start (or loses it at
// once), so that it goes with the viewer, also when the viewer crashes.
struct ColumnSpaceOptions {
    QString dir; // empty: DefaultColumnCacheDir()
    quint64 memoryLimit = quint64(256) << 20;
};

// The folder of the cache files: "qmvozo" in the user's cache directory.
QString DefaultColumnCacheDir();

// Gives uninitialised bytes, aligned for doubles, that stay valid as long as
// a copy of the pointer lives; throws QmvError where it cannot.
using ColumnSpaceSource = std::function<std::shared_ptr<std::byte[]>(std::size_t bytes)>;

// Where a recording whose numbers take `bytes` keeps them, and everything
// else of it that grows with it: in memory when they fit there and below the
// limit, else in cache files; what is asked for later goes to a cache file
// too once memory has no room for it. Each file that cannot be made is memory
// after all when memory suffices; when neither can hold the bytes, the source
// throws QmvError ("メモリが足りません。" and why the file failed) before
// anything is allocated. `memory` tells the room the system gives (its own
// figures when empty).
ColumnSpaceSource ChooseColumnSpace(std::size_t bytes, const ColumnSpaceOptions &options,
                                    const MemoryFiguresSource &memory = {});

// Bytes in a new cache file in `dir`, mapped; its blocks are taken on the disk
// at once, so that a full disk is found here and not while the bytes are
// written. Only on file systems that keep that promise (ext4, xfs, btrfs with
// copy-on-write off for the file); a folder in memory (tmpfs) only when
// `memory` has room for the bytes. Throws QmvError saying why it failed.
std::shared_ptr<std::byte[]> MakeFileSpace(std::size_t bytes, const QString &dir,
                                           const MemoryFiguresSource &memory = {});

// Bytes in memory, aligned for a cache line.
std::shared_ptr<std::byte[]> MakeMemorySpace(std::size_t bytes);

// Whether p lies in a mapping of a cache file.
bool InFileSpace(const void *p);
