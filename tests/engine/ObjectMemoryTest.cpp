#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/ObjectMemory.h"

namespace {

using engine::allocateObject;
using engine::freeObject;

struct Block {
    unsigned char* at;
    std::size_t size;
    unsigned char mark;
};

Block take(std::size_t size, unsigned char mark) {
    auto* at = static_cast<unsigned char*>(allocateObject(size));
    std::memset(at, mark, size);
    return {at, size, mark};
}

bool intact(const Block& block) {
    for (std::size_t i = 0; i < block.size; ++i) {
        if (block.at[i] != block.mark) return false;
    }
    return true;
}

// Blocks of every size, freed and taken again in a scene's numbers: none may
// overlap another live one or come back misaligned, whichever size class or
// chunk it came from, and sizes past the pooled ones work the same.
TEST(ObjectMemory, LiveBlocksNeverOverlapThroughFreesAndReuse) {
    std::vector<Block> live;
    unsigned char mark = 1;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size = 1; size <= 1200; size += 7) {
            live.push_back(take(size, mark));
            mark = static_cast<unsigned char>(mark % 250 + 1);
        }
        // Every other block goes, then the sizes come back in another order.
        std::vector<Block> kept;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (i % 2 == 0) {
                freeObject(live[i].at, live[i].size);
            } else {
                kept.push_back(live[i]);
            }
        }
        live = kept;
        for (std::size_t size = 1200; size >= 8; size -= 13) {
            live.push_back(take(size, mark));
            mark = static_cast<unsigned char>(mark % 250 + 1);
        }
        for (const Block& block : live) {
            ASSERT_TRUE(intact(block)) << "a block of " << block.size << " bytes was overwritten";
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block.at) % alignof(std::max_align_t), 0u);
        }
    }
    for (const Block& block : live) freeObject(block.at, block.size);
}

}  // namespace
