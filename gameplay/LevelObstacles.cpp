#include "gameplay/LevelObstacles.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "gameplay/MyGamePlay.h"

namespace stampede {
namespace {

// Slab test of a segment against a box; the entry fraction, or nothing.
std::optional<float> segmentEntry(const glm::vec3& from, const glm::vec3& to, const glm::vec3& lo,
                                  const glm::vec3& hi) {
    const glm::vec3 d = to - from;
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-9f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - from[axis]) / d[axis];
        float t1 = (hi[axis] - from[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

// A block as a box in the world, grown by `pad` on every side.
struct Box {
    glm::vec3 lo, hi;
};

Box boxOf(const Footprint& block, float pad = 0.0f) {
    return {glm::vec3{block.center.x - block.half.x, 0.0f, block.center.y - block.half.y} - pad,
            glm::vec3{block.center.x + block.half.x, block.height, block.center.y + block.half.y} + pad};
}

}  // namespace

LevelObstacles* LevelObstacles::ofPlayedLevel() {
    engine::GameObject* level = MyGamePlay::playedLevel();
    return level != nullptr ? level->GetComponentInChildren<LevelObstacles>() : nullptr;
}

std::optional<glm::vec2> LevelObstacles::pushOut(glm::vec2 point, float radius) const {
    bool moved = false;
    // Two rounds settle a circle wedged between two blocks.
    for (int round = 0; round < 2; ++round) {
        for (const Footprint& block : blocks) {
            const glm::vec2 offset = point - block.center;
            const glm::vec2 nearest = block.center + glm::clamp(offset, -block.half, block.half);
            const glm::vec2 away = point - nearest;
            const float distance = glm::length(away);
            if (distance >= radius) continue;
            moved = true;
            if (distance > 1e-5f) {
                point = nearest + away / distance * radius;
            } else {
                // The centre is inside the block: leave by the nearest side.
                const glm::vec2 depth = block.half - glm::abs(offset);
                if (depth.x < depth.y) {
                    point.x = block.center.x + (offset.x < 0.0f ? -1.0f : 1.0f) * (block.half.x + radius);
                } else {
                    point.y = block.center.y + (offset.y < 0.0f ? -1.0f : 1.0f) * (block.half.y + radius);
                }
            }
        }
        const glm::vec2 inside = glm::clamp(point, -halfSize + radius, halfSize - radius);
        if (inside != point) {
            point = inside;
            moved = true;
        }
    }
    if (!moved) return std::nullopt;
    return point;
}

bool LevelObstacles::blocked(glm::vec2 point, float radius) const {
    if (std::abs(point.x) > halfSize.x - radius || std::abs(point.y) > halfSize.y - radius) return true;
    for (const Footprint& block : blocks) {
        const glm::vec2 nearest = block.center + glm::clamp(point - block.center, -block.half, block.half);
        if (glm::length(point - nearest) < radius) return true;
    }
    return false;
}

bool LevelObstacles::clearPath(glm::vec2 a, glm::vec2 b, float radius) const {
    const float length = glm::length(b - a);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (radius * 0.5f))));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (blocked(a + (b - a) * t, radius)) return false;
    }
    return true;
}

float LevelObstacles::firstHit(const glm::vec3& from, const glm::vec3& to) const {
    float nearest = 1.0f;
    for (const Footprint& block : blocks) {
        const Box box = boxOf(block);
        if (auto entry = segmentEntry(from, to, box.lo, box.hi)) nearest = std::min(nearest, *entry);
    }
    return nearest;
}

float LevelObstacles::entryIntoBlocksAt(const glm::vec3& from, const glm::vec3& to, float margin) const {
    float nearest = 1.0f;
    for (const Footprint& block : blocks) {
        const Box box = boxOf(block, margin);
        if (glm::any(glm::lessThan(to, box.lo)) || glm::any(glm::greaterThan(to, box.hi))) continue;
        if (auto entry = segmentEntry(from, to, box.lo, box.hi)) nearest = std::min(nearest, *entry);
    }
    return nearest;
}

void LevelObstacles::blocksCrossing(const glm::vec3& from, const glm::vec3& to, float clearance,
                                    std::vector<std::size_t>& crossed) const {
    crossed.clear();
    // Asked for every person on screen each frame, and most blocks lie well
    // off the line: a block clear of the segment's bounds on the ground by a
    // millimetre cannot be crossed, whatever the slab test's rounding.
    constexpr float kSurelyApart = 1e-3f;
    const glm::vec3 least = glm::min(from, to) - kSurelyApart;
    const glm::vec3 most = glm::max(from, to) + kSurelyApart;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // The box's extents on the ground, without making the box: most
        // blocks go no further.
        const Footprint& block = blocks[i];
        const glm::vec2 reach = block.half + clearance;
        if (block.center.x - reach.x > most.x || block.center.x + reach.x < least.x ||
            block.center.y - reach.y > most.z || block.center.y + reach.y < least.z)
            continue;
        const Box box = boxOf(block, clearance);
        if (segmentEntry(from, to, box.lo, box.hi)) crossed.push_back(i);
    }
}

ENGINE_REGISTER_AS(LevelObstacles, "LevelObstacles") { cls.base<engine::Behaviour>(); }

}  // namespace stampede
