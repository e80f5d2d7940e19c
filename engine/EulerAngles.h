#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Euler angles in degrees as the game's scenes and scripts write them: x is
// pitch, y is yaw, z is roll, applied roll first, then pitch, then yaw (Z, X,
// Y), with +Y up and +Z forward.
glm::quat eulerRotation(const glm::vec3& degrees);

// The angles, each in [0, 360), that eulerRotation turns back into `rotation`.
glm::vec3 eulerAngles(const glm::quat& rotation);

}  // namespace engine
