#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Memory for scene objects: game objects, components, their liveness flags and lists, and what the
// physics keeps for them (its records, and the physics library's bodies and shapes). A level load
// makes tens of thousands of them and an unload frees them all in one frame; on the general heap each
// of those frees merges with its neighbours and, once a merged block passes 64 KB, sweeps every small
// free block. Here a freed block goes on the list of its size class and the next object of that size
// takes it; blocks are kept for reuse, never given back. Each thread keeps its own lists. Builds with
// AddressSanitizer use the general heap, so it still sees every use after free.
void* allocateObject(std::size_t size);
void freeObject(void* block, std::size_t size) noexcept;

// An allocator over the same memory, for the liveness flags' shared blocks
// and the short lists game objects and physics records keep.
template <class T>
struct ObjectAllocator {
    using value_type = T;
    ObjectAllocator() = default;
    template <class U>
    ObjectAllocator(const ObjectAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateObject(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { freeObject(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const ObjectAllocator<U>&) const {
        return true;
    }
};

// A short list that lives and dies with a scene object.
template <class T>
using ObjectVector = std::vector<T, ObjectAllocator<T>>;

}  // namespace engine
