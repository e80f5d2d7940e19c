#include "gameplay/HudProjection.h"

#include <glm/glm.hpp>

#include "engine/graphics/Camera.h"

namespace stampede {

std::optional<glm::vec2> hudAnchorOf(const glm::vec3& world) {
    constexpr float kReferenceAspect = 16.0f / 9.0f;
    const engine::graphics::Camera* camera = engine::graphics::Camera::main();
    if (camera == nullptr) return std::nullopt;
    const glm::vec4 clip =
        camera->projectionMatrix(kReferenceAspect) * camera->viewMatrix() * glm::vec4(world, 1.0f);
    if (clip.w <= 1e-4f) return std::nullopt;
    return glm::vec2(0.5f + 0.5f * clip.x / clip.w, 0.5f - 0.5f * clip.y / clip.w);
}

}  // namespace stampede
