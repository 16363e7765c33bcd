#pragma once

#include <QString>

#include <functional>
#include <optional>

// How much memory this process may still take before the system refuses it
// or kills it: read before the large allocations of an open, so that an open
// that cannot fit is refused with a message instead.
struct MemoryFigures {
    // MemAvailable plus SwapFree: what the machine can give without killing anyone.
    std::optional<quint64> systemRoom;
    // The tightest memory cgroup above this process (v2 or v1): its limit less
    // what it holds that cannot be given back (its page cache can).
    std::optional<quint64> cgroupRoom;
};

// Where the figures come from; tests give their own.
using MemoryFiguresSource = std::function<MemoryFigures()>;

// The figures of this machine and process, read below `root` ("/" in use; a
// test's folder that holds proc/ and sys/fs/cgroup/ files otherwise).
MemoryFigures ReadMemoryFigures(const QString &root = QStringLiteral("/"));

// Room to allocate in: the smaller of the two figures, or nullopt when neither is known.
std::optional<quint64> MemoryRoom(const MemoryFigures &figures);

// Memory kept free beside an allocation for the window, Qt and what the curves build later.
inline constexpr quint64 kMemoryReserve = quint64(64) << 20;

// Whether `bytes`, with the reserve, fit in the room the source reports (the
// system's figures when it is empty). Known figures of neither kind let everything through.
bool FitsInMemory(quint64 bytes, const MemoryFiguresSource &source = {});

// Throws QmvError "メモリが足りません。" when `bytes`, with the reserve, do not fit
// in the room the source reports (the system's figures when it is empty).
// Known figures of neither kind let everything through.
void RequireMemory(quint64 bytes, const MemoryFiguresSource &source = {});
