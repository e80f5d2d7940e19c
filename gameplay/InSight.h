#pragma once

#include <glm/vec3.hpp>

#include "gameplay/HudProjection.h"

namespace engine::graphics {
class Camera;
}

namespace stampede {

class LevelObstacles;
class PropFade;

// What the player sees this frame: the main camera, the played level's
// blocks and the camera's fade, looked up once and asked for many points
// (every person's marker, every frame; the bull, for CameraSight).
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
