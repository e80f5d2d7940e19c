#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

#include "gameplay/HudProjection.h"

namespace engine::graphics {
class Camera;
}

namespace stampede {

class LevelObstacles;
class PropFade;

// Whether a block of the level hides `point` from `eye`: one the segment
// between them crosses and that is drawn more than half opaque (a block the
// camera's PropFade has faded shows what is behind it). `crossed` is scratch
// space, kept by the caller so that asking every frame allocates nothing.
bool sightBlocked(const LevelObstacles& level, const PropFade* fade, const glm::vec3& eye,
                  const glm::vec3& point, std::vector<std::size_t>& crossed);

// What the player sees this frame: the main camera, the played level's
// blocks and the camera's fade, looked up once and asked for many points
// (every person's marker, every frame).
class SightFromCamera {
public:
    SightFromCamera();
    // In the camera's view, and not hidden by a block of the level.
    bool sees(const glm::vec3& point) const;
    // Where the point shows on the HUD (see hudAnchorOf).
    std::optional<glm::vec2> anchorOf(const glm::vec3& point) const { return projection_.anchorOf(point); }

private:
    const engine::graphics::Camera* camera_;
    HudProjection projection_;
    glm::vec3 eye_{0.0f};
    const LevelObstacles* obstacles_;
    const PropFade* fade_;
};

}  // namespace stampede
