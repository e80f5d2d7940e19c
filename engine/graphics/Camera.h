#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine::graphics {

// A perspective view from its object, looking along the object's forward
// (+Z) with +Y up. The screen shows the enabled camera with the highest depth.
class Camera final : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    // Moves the picture across the screen without turning the camera, in
    // fractions of the screen (x right, y up): (0.25, 0) shows what was in
    // the middle a quarter of the screen's width to the right.
    glm::vec2 lensShift{0.0f, 0.0f};
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The enabled camera on an active object with the highest depth (the
    // first enabled of equal ones), or null.
    static Camera* main();

    // World to view space in OpenGL's convention (looking down -Z, +X right):
    // the world's +Z forward becomes view -Z. The mirror this takes turns
    // triangle winding over, so renderers treat clockwise as front-facing.
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::graphics
