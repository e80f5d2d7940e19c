#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Handle.h"

namespace engine::physics {

// Entries named by generation handles. Slots are reused once freed (the
// table stays as large as its busiest moment, and inserting or erasing costs
// the same whatever its size); a handle to a freed entry finds nothing.
// forEach visits the live entries in the order they were inserted, so what
// is built from a table comes out in a repeatable order.
template <class T, class Tag>
class HandleTable {
public:
    using Id = Handle<Tag>;

    template <class... Args>
    Id insert(Args&&... args) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
            // Room for every slot to be freed: erasing never allocates, so
            // a level's unload never asks the general heap for a larger
            // list (which makes it sweep all its small free blocks).
            free_.reserve(slots_.capacity());
        }
        Slot& slot = slots_[index];
        slot.value = T(std::forward<Args>(args)...);
        slot.live = true;
        ++live_;
        order_.push_back({index, slot.generation});
        return order_.back();
    }

    // Nothing when `id` is empty, stale or from another table.
    T* find(Id id) {
        if (id.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[id.index];
        return slot.live && slot.generation == id.generation ? &slot.value : nullptr;
    }
    const T* find(Id id) const { return const_cast<HandleTable*>(this)->find(id); }
    bool contains(Id id) const { return find(id) != nullptr; }

    // False when `id` named nothing live.
    bool erase(Id id) {
        if (find(id) == nullptr) return false;
        Slot& slot = slots_[id.index];
        slot.value = T();
        slot.live = false;
        ++slot.generation;
        free_.push_back(id.index);
        --live_;
        // The order forgets erased entries in one sweep once they are half
        // of it, so erasing stays constant time on average (never in the
        // middle of a walk over it).
        if (walking_ == 0 && 2 * live_ < order_.size())
            std::erase_if(order_, [this](Id kept) { return !contains(kept); });
        return true;
    }

    std::size_t size() const { return live_; }
    // One past the highest index ever given: a bound for tables kept by index.
    std::size_t capacity() const { return slots_.size(); }
    bool liveAt(std::size_t index) const { return slots_[index].live; }
    Id idAt(std::size_t index) const { return {static_cast<std::uint32_t>(index), slots_[index].generation}; }
    T& at(std::size_t index) { return slots_[index].value; }
    const T& at(std::size_t index) const { return slots_[index].value; }

    // Calls `visit(id, value)` for every live entry, oldest first. Entries
    // inserted during the walk are not visited; erasing any is safe.
    template <class Visit>
    void forEach(Visit&& visit) {
        ++walking_;
        const std::size_t count = order_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Id id = order_[i];
            if (T* value = find(id)) visit(id, *value);
        }
        --walking_;
    }
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const Id id : order_) {
            if (const T* value = find(id)) visit(id, *value);
        }
    }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 0;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Id> order_;  // insertion order, erased entries swept out now and then
    std::size_t live_ = 0;
    int walking_ = 0;
};

}  // namespace engine::physics
