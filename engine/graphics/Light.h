#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine::graphics {

// The sun: light from a direction, the object's forward (+Z), over the whole scene.
class Light final : public Behaviour {
public:
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    // Light that reaches the sides turned away from the sun.
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};

    glm::vec3 direction() const;
    // The first enabled light on an active object, or null.
    static Light* main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::graphics
