#include "gameplay/MouseLookAdvanced.h"

#include <glm/glm.hpp>
#include <string>

#include "engine/Input.h"
#include "engine/KeyNames.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace stampede {
namespace {

constexpr float kScrollJump = 200.0f;

// An angle in [0, 360) as the same angle in (-180, 180].
float signedDegrees(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

void MouseLookAdvanced::Start() {
    const glm::vec3 euler = transform().localEulerAngles();
    rotationX = smoothRotationX = euler.y;
    // Read as a signed angle: a camera tilted down 10 degrees is at -10, not
    // at 350, which the pitch limits would turn into looking straight down.
    rotationY = smoothRotationY = -signedDegrees(euler.x);
}

void MouseLookAdvanced::Update() {
    using engine::Cursor;
    using engine::CursorLockMode;
    using engine::Input;
    verticalAcceleration = 0.0f;
    if (Input::GetMouseButtonDown(1)) {
        Cursor::setLockState(Cursor::lockState() == CursorLockMode::Locked ? CursorLockMode::None
                                                                           : CursorLockMode::Locked);
        Cursor::setVisible(!Cursor::visible());
    }
    if (Input::GetKey(std::string(engine::keys::kSpace))) verticalAcceleration = 1.0f;
    if (Input::GetKey(std::string(engine::keys::kLeftShift))) verticalAcceleration = -1.0f;
    if (Cursor::lockState() != CursorLockMode::Locked) return;

    rotationX += Input::GetAxis("Mouse X") * sensitivityX;
    rotationY = glm::clamp(rotationY + Input::GetAxis("Mouse Y") * sensitivityY, minimumY, maximumY);
    const float dt = engine::Time::smoothDeltaTime();
    smoothRotationX += (rotationX - smoothRotationX) * smoothSpeed * dt;
    smoothRotationY += (rotationY - smoothRotationY) * smoothSpeed * dt;

    engine::Transform& t = transform();
    t.setLocalEulerAngles({-smoothRotationY, smoothRotationX, 0.0f});
    const glm::quat rotation = t.rotation();
    glm::vec3 position = t.position();
    position +=
        rotation * glm::vec3(Input::GetAxis("Horizontal"), 0.0f, Input::GetAxis("Vertical")) * Speed * dt;
    position += glm::vec3(0.0f, 1.0f, 0.0f) * Speed * 0.5f * verticalAcceleration * dt;
    position += rotation * glm::vec3(0.0f, 0.0f, 1.0f) * Input::GetAxis("Mouse ScrollWheel") * kScrollJump;
    t.setPosition(position);
}

ENGINE_REGISTER_AS(MouseLookAdvanced, "MouseLookAdvanced") {
    cls.base<engine::Behaviour>()
        .field("sensitivityX", &MouseLookAdvanced::sensitivityX)
        .field("sensitivityY", &MouseLookAdvanced::sensitivityY)
        .field("minimumX", &MouseLookAdvanced::minimumX)
        .field("maximumX", &MouseLookAdvanced::maximumX)
        .field("minimumY", &MouseLookAdvanced::minimumY)
        .field("maximumY", &MouseLookAdvanced::maximumY)
        .field("smoothSpeed", &MouseLookAdvanced::smoothSpeed)
        .field("verticalAcceleration", &MouseLookAdvanced::verticalAcceleration)
        .field("rotationX", &MouseLookAdvanced::rotationX)
        .field("smoothRotationX", &MouseLookAdvanced::smoothRotationX)
        .field("rotationY", &MouseLookAdvanced::rotationY)
        .field("smoothRotationY", &MouseLookAdvanced::smoothRotationY)
        .field("Speed", &MouseLookAdvanced::Speed);
}

}  // namespace stampede
