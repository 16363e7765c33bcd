#pragma once

#include <QAccessible>

#include <cstddef>
#include <list>
#include <unordered_map>

class QAccessibleInterface;

// Interfaces of cells that have no QObject of their own. Each is registered
// with QAccessible, which then owns it, so that bridges can name it by its id;
// once more than `capacity` other cells were asked for since it was last used
// it is deleted again. A screen reader that walks a table of ten million rows
// therefore leaves no more than `capacity` interfaces behind.
class AccessibleCellCache {
public:
    explicit AccessibleCellCache(std::size_t capacity);
    ~AccessibleCellCache();
    AccessibleCellCache(const AccessibleCellCache &) = delete;
    AccessibleCellCache &operator=(const AccessibleCellCache &) = delete;

    // The interface kept for `key`, else the one `make()` returns, registered
    // and kept. An interface stays valid at least until `capacity` further
    // cells have been asked for.
    template <class Make>
    QAccessibleInterface *Get(quint64 key, Make make)
    {
        if (QAccessibleInterface *kept = Find(key))
            return kept;
        return Keep(key, make());
    }

    // Deletes every kept interface.
    void Clear();
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        QAccessible::Id id;
        std::list<quint64>::iterator use;
    };
    QAccessibleInterface *Find(quint64 key);
    QAccessibleInterface *Keep(quint64 key, QAccessibleInterface *iface);

    std::size_t capacity_;
    std::list<quint64> uses_; // keys, the most recently used first
    std::unordered_map<quint64, Entry> entries_;
};
