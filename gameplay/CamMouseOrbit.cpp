#include "gameplay/CamMouseOrbit.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/EulerAngles.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"

namespace stampede {
namespace {

constexpr float kLargeAngle = 1.0e6f;

}  // namespace

// docs/decisions.md, "Angle clamps survive any input".
float CamMouseOrbit::ClampAngle(float angle, float min, float max) {
    // The turn loops below must end: non-finite values or limits beyond a
    // million degrees (where a step of 360 no longer changes a float) give
    // the lower limit, and a huge angle is first reduced by whole turns.
    if (!std::isfinite(angle) || !std::isfinite(min) || !std::isfinite(max)) return min;
    if (std::abs(min) > kLargeAngle || std::abs(max) > kLargeAngle) return min;
    if (std::abs(angle) > kLargeAngle) angle = static_cast<float>(std::fmod(double{angle}, 360.0));
    while (max < min) max += 360.0f;
    while (angle > max) angle -= 360.0f;
    while (angle < min) angle += 360.0f;
    if (angle > max) {
        const double middle = (double{min} + double{max}) / 2.0;
        return double{angle} - middle < 180.0 ? max : min;
    }
    return angle;
}

void CamMouseOrbit::applyPointerLock() const {
    engine::Cursor::setLockState(locked ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
    engine::Cursor::setVisible(locked);
}

void CamMouseOrbit::Awake() {
    applyPointerLock();
    dist = distance;
}

void CamMouseOrbit::Start() {
    const glm::vec3 euler = transform().eulerAngles();
    x = euler.y;
    y = euler.x;
    // The orbit alone turns the camera; physics must not.
    if (auto* body = GetComponent<engine::physics::Rigidbody>()) body->setFreezeRotation(true);
}

void CamMouseOrbit::Update() {
    if (engine::Input::GetMouseButtonDown(1)) locked = !locked;
    applyPointerLock();
}

void CamMouseOrbit::FixedUpdate() {
    if (!target || locked) return;
    using engine::Input;
    const float step = engine::Time::deltaTime();
    x += Input::GetAxis("Mouse X") * xSpeed;
    y -= Input::GetAxis("Mouse Y") * ySpeed;
    distance -= Input::GetAxis("Mouse ScrollWheel") * distSpeed;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    distance = glm::clamp(distance, distMinLimit, distMaxLimit);
    dist += (distance - dist) * glm::clamp(distDamping * step, 0.0f, 1.0f);

    const glm::quat wanted = engine::eulerRotation({y, x, 0.0f});
    const glm::quat rotation =
        glm::slerp(transform().rotation(), wanted, glm::clamp(step * orbitDamping, 0.0f, 1.0f));
    transform().setRotation(rotation);
    transform().setPosition(target->transform().position() + rotation * glm::vec3(0.0f, 0.0f, -dist));
}

ENGINE_REGISTER_AS(CamMouseOrbit, "CamMouseOrbit") {
    cls.base<engine::Behaviour>()
        .field("x", &CamMouseOrbit::x)
        .field("y", &CamMouseOrbit::y)
        .field("dist", &CamMouseOrbit::dist)
        .field("locked", &CamMouseOrbit::locked)
        .field("target", &CamMouseOrbit::target)
        .field("distance", &CamMouseOrbit::distance)
        .field("xSpeed", &CamMouseOrbit::xSpeed)
        .field("ySpeed", &CamMouseOrbit::ySpeed)
        .field("distSpeed", &CamMouseOrbit::distSpeed)
        .field("yMinLimit", &CamMouseOrbit::yMinLimit)
        .field("yMaxLimit", &CamMouseOrbit::yMaxLimit)
        .field("distMinLimit", &CamMouseOrbit::distMinLimit)
        .field("distMaxLimit", &CamMouseOrbit::distMaxLimit)
        .field("orbitDamping", &CamMouseOrbit::orbitDamping)
        .field("distDamping", &CamMouseOrbit::distDamping);
}

}  // namespace stampede
