#include "gameplay/Angles.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace stampede::angles {
namespace {

constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

float wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative angle plus 360 rounds to 360 itself.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::quat fromEuler(const glm::vec3& degrees) {
    return glm::angleAxis(glm::radians(degrees.y), kUp) * glm::angleAxis(glm::radians(degrees.x), kRight) *
           glm::angleAxis(glm::radians(degrees.z), kForward);
}

glm::vec3 toEuler(const glm::quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m = Ry * Rx * Rz; its third column is the forward axis, its second row
    // holds sin and cos of the pitch against roll.
    const float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll))};
}

void turnAboutLocalUp(engine::Transform& transform, float degrees) {
    transform.localRotation =
        glm::normalize(transform.localRotation * glm::angleAxis(glm::radians(degrees), kUp));
}

glm::vec3 forward(const engine::Transform& transform) { return transform.rotation() * kForward; }

float signedDegrees(float degrees) {
    const float wrapped = wrap360(degrees);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

}  // namespace stampede::angles
