#pragma once

#include <glm/vec3.hpp>

namespace stampede {

// Whether the player can see a point of the played level: in the main
// camera's view, with no block of the level between the camera and it.
bool inCameraSight(const glm::vec3& point);

}  // namespace stampede
