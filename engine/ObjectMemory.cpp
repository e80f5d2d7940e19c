#include "engine/ObjectMemory.h"

#include <array>
#include <new>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kLargest = 1024;  // larger objects are rare: the general heap takes them
constexpr std::size_t kChunk = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::array<FreeBlock*, kLargest / kGrain> free{};
    char* cursor = nullptr;
    std::size_t left = 0;
};

// Never destroyed: a block may outlive the thread that carved it.
thread_local Pools pools;

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* allocateObject(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t sizeClass = classOf(size);
    if (FreeBlock* block = pools.free[sizeClass]) {
        pools.free[sizeClass] = block->next;
        return block;
    }
    const std::size_t bytes = (sizeClass + 1) * kGrain;
    if (pools.left < bytes) {
        // The rest of the old chunk stays unused; chunks are never freed.
        pools.cursor = static_cast<char*>(::operator new(kChunk));
        pools.left = kChunk;
    }
    void* block = pools.cursor;
    pools.cursor += bytes;
    pools.left -= bytes;
    return block;
}

void freeObject(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pools.free[classOf(size)];
    pools.free[classOf(size)] = freed;
}

}  // namespace engine
