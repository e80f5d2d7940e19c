#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

namespace stampede {

class LevelObstacles;
class PropFade;

// Whether a block of the level hides `point` from `eye`: one the segment
// between them crosses and that is drawn more than half opaque (a block the
// camera's PropFade has faded shows what is behind it). `crossed` is scratch
// space, kept by the caller so that asking every frame allocates nothing.
bool sightBlocked(const LevelObstacles& level, const PropFade* fade, const glm::vec3& eye,
                  const glm::vec3& point, std::vector<std::size_t>& crossed);

// Whether the player can see a point of the played level: in the main
// camera's view, and not hidden by a block of the level.
bool inCameraSight(const glm::vec3& point);

}  // namespace stampede
