#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/graphics/MeshRenderer.h"

namespace stampede {

// A solid block of a level seen from above: an axis-aligned box on the
// ground (x and z), `height` tall.
struct Footprint {
    glm::vec2 center{0.0f};
    glm::vec2 half{0.5f};
    float height = 1.0f;
};

// The solid parts of a level (walls, buildings, stalls, fences) and the edge
// of its ground, which the bull, its camera and the autopilot keep out of.
// Lives on the level object, next to the meshes it describes.
class LevelObstacles : public engine::Behaviour {
public:
    // The obstacles of the level being played, if any.
    static LevelObstacles* ofPlayedLevel();

    // The ground is [-halfSize, halfSize] on both axes, fenced all round.
    glm::vec2 halfSize{30.0f};
    std::vector<Footprint> blocks;
    // What draws each block, by the same index (none where nothing does);
    // the camera fades these.
    std::vector<engine::Ref<engine::graphics::MeshRenderer>> looks;

    // `point` moved out of every block and back onto the ground, for a
    // circle of `radius`; nullopt when nothing had to move.
    std::optional<glm::vec2> pushOut(glm::vec2 point, float radius) const;
    // Whether a circle of `radius` can travel in a straight line from a to b.
    bool clearPath(glm::vec2 a, glm::vec2 b, float radius) const;
    // Whether a circle of `radius` at `point` overlaps a block or leaves the ground.
    bool blocked(glm::vec2 point, float radius) const;
    // How far along the segment from `from` to `to` (0..1) the first block
    // taller than the segment's height at that point stands; 1 when clear.
    float firstHit(const glm::vec3& from, const glm::vec3& to) const;
    // How far along the segment from `from` to `to` (0..1) it enters the
    // blocks, each grown by `margin`, that hold `to`; 1 when none does.
    float entryIntoBlocksAt(const glm::vec3& from, const glm::vec3& to, float margin) const;
    // The blocks the segment from `from` to `to` passes through or within
    // `clearance` of, by index, into `crossed` (emptied first).
    void blocksCrossing(const glm::vec3& from, const glm::vec3& to, float clearance,
                        std::vector<std::size_t>& crossed) const;
};

}  // namespace stampede
