#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace stampede {

// Turns its object about its own vertical axis while the player drags
// horizontally, and keeps it coasting slowly in the last direction after the
// finger is lifted (the bull preview in the inventory).
class CameraRotation : public engine::Behaviour {
public:
    static constexpr float kCoastDegreesPerFrame = 0.1f;

    float f_lastX = 0.0f;
    float f_difX = 0.0f;
    std::int32_t i_direction = 1;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace stampede
