/*
 * Keeps cell interfaces in least-recently-used order. entries_ maps each key to its QAccessible id
 * and to its node in uses_, which runs from most to least recent. Find moves a hit to the front,
 * Keep registers a new interface and evicts from the back until there is room, and Clear deletes
 * them all. Ids rather than pointers are kept, so an interface QAccessible deleted meanwhile shows
 * up as a miss.
 */
#include "AccessibleCellCache.h"

#include <algorithm>

AccessibleCellCache::AccessibleCellCache(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1))
{
}

AccessibleCellCache::~AccessibleCellCache()
{
    Clear();
}

void AccessibleCellCache::Clear()
{
    // Deleting an id QAccessible no longer knows is harmless.
    for (const auto &[key, entry] : entries_)
        QAccessible::deleteAccessibleInterface(entry.id);
    entries_.clear();
    uses_.clear();
}

QAccessibleInterface *AccessibleCellCache::Find(quint64 key)
{
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return nullptr;
    // Looked up by id: what QAccessible deleted on its own is made again.
    QAccessibleInterface *iface = QAccessible::accessibleInterface(it->second.id);
    if (!iface) {
        uses_.erase(it->second.use);
        entries_.erase(it);
        return nullptr;
    }
    uses_.splice(uses_.begin(), uses_, it->second.use);
    return iface;
}

QAccessibleInterface *AccessibleCellCache::Keep(quint64 key, QAccessibleInterface *iface)
{
    if (!iface)
        return nullptr;
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(iface);
    while (entries_.size() >= capacity_) {
        const quint64 oldest = uses_.back();
        uses_.pop_back();
        const auto it = entries_.find(oldest);
        QAccessible::deleteAccessibleInterface(it->second.id);
        entries_.erase(it);
    }
    uses_.push_front(key);
    entries_.emplace(key, Entry{id, uses_.begin()});
    return iface;
}
