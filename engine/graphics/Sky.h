#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine::graphics {

// What the camera sees behind the scene, a gradient from the horizon up, and
// the haze that fades distant things into the horizon's colour. Without one
// the camera's background colour fills the screen and nothing is hazed.
class Sky final : public Behaviour {
public:
    glm::vec3 zenithColor{0.30f, 0.50f, 0.85f};
    glm::vec3 horizonColor{0.78f, 0.86f, 0.93f};
    float fogStart = 40.0f;  // metres from the camera where the haze begins
    float fogEnd = 160.0f;   // and where nothing is left but the horizon's colour

    // The first enabled sky on an active object, or null.
    static Sky* main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::graphics
