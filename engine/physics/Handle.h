#pragma once

#include <cstdint>
#include <string>

namespace engine::physics {

// A name for one entry of a physics table: the slot's index and the
// generation the slot had when the entry was made. Freeing an entry bumps
// its slot's generation, so a handle kept past its entry's end no longer
// matches and is refused, instead of reaching whatever took the slot next.
// `Tag` keeps handles of different tables apart at compile time.
template <class Tag>
struct Handle {
    static constexpr std::uint32_t kNoIndex = 0xffffffffu;
    std::uint32_t index = kNoIndex;
    std::uint32_t generation = 0;

    bool empty() const { return index == kNoIndex; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

// The error line for a handle that names no live entry: `what` says which
// table ("body", "joint"...), `where` which call refused it.
void reportStaleHandle(const char* what, const char* where, std::uint32_t index, std::uint32_t generation);

template <class Tag>
void reportStale(const char* what, const char* where, const Handle<Tag>& handle) {
    reportStaleHandle(what, where, handle.index, handle.generation);
}

}  // namespace engine::physics
