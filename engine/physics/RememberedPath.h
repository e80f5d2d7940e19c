#pragma once

#include <cstddef>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine::physics {

// For the caches that compose world frames from the root down along the
// path to the last transform asked for (WorldPoses, ParentFrames): walks up
// from `start` until a node of `path` (root first, `depth` entries, each
// with a `node`) is met, listing the transforms passed in `chain`, nearest
// first, in `count`. Returns how many entries of the path stay valid, or -1
// when the hierarchy is deeper than the path can hold.
template <class Entry, std::size_t N>
int climbToPath(const Transform& start, const Entry (&path)[N], int depth, const Transform* (&chain)[N],
                int& count) {
    constexpr int kDeepest = static_cast<int>(N);
    count = 0;
    const GameObject* node = &start.gameObject();
    for (; node != nullptr && count < kDeepest; node = node->parent()) {
        const Transform* t = &node->transform();
        int found = depth - 1;
        while (found >= 0 && path[found].node != t) --found;
        if (found >= 0) return found + 1 + count > kDeepest ? -1 : found + 1;
        chain[count++] = t;
    }
    return node != nullptr ? -1 : 0;
}

}  // namespace engine::physics
