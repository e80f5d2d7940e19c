#include "gameplay/CameraRotation.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/Registry.h"

namespace stampede {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

void CameraRotation::Start() { f_difX = 0.0f; }

// Turns are per frame, not per second: the drag itself is per frame.
void CameraRotation::Update() {
    using engine::Input;
    if (Input::GetMouseButtonDown(0)) {
        f_difX = 0.0f;
        return;
    }
    if (Input::GetMouseButton(0)) {
        const float a = Input::GetAxis("Mouse X");
        // f_lastX holds the previous frame's movement negated, so each turn
        // is the sum of this frame's and the previous frame's movement.
        f_difX = std::abs(f_lastX - a);
        if (f_lastX < a) {
            i_direction = 1;
            transform().Rotate(kUp, f_difX);
        }
        if (f_lastX > a) {
            i_direction = -1;
            transform().Rotate(kUp, -f_difX);
        }
        f_lastX = -a;
        return;
    }
    if (f_difX != 0.0f) {
        f_difX = kCoastDegreesPerFrame;
        transform().Rotate(kUp, kCoastDegreesPerFrame * static_cast<float>(i_direction));
    }
}

ENGINE_REGISTER_AS(CameraRotation, "CameraRotation") {
    cls.base<engine::Behaviour>()
        .field("f_lastX", &CameraRotation::f_lastX)
        .field("f_difX", &CameraRotation::f_difX)
        .field("i_direction", &CameraRotation::i_direction);
}

}  // namespace stampede
