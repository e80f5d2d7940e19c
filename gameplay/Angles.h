#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Transform.h"

// Degrees and Euler angles the way the game's components think about
// rotations: pitch about x, yaw about y, roll about z, applied roll first and
// yaw last, each read back in [0, 360).
namespace stampede::angles {

glm::quat fromEuler(const glm::vec3& degrees);
glm::vec3 toEuler(const glm::quat& rotation);

// Turns the transform about its own up axis by `degrees`.
void turnAboutLocalUp(engine::Transform& transform, float degrees);

// The object's forward (+z) and up (+y) directions in the world.
glm::vec3 forward(const engine::Transform& transform);

// An angle in [0, 360) as the same angle in (-180, 180].
float signedDegrees(float degrees);

}  // namespace stampede::angles
