#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "scenes/LevelPlan.h"

namespace stampede {
class LevelObstacles;
}

namespace stampede::levels {

// Radius of a walking person, for routes that keep clear of blocks.
inline constexpr float kPersonRadius = 0.45f;

// Gives `obstacles` the plan's ground and blocks.
void fillObstacles(const LevelPlan& plan, LevelObstacles& obstacles);

// A runner's way from `from` to the plan's gate around the blocks: a few
// straight legs, `from` first and the gate last; empty when the plan has no
// gate or the gate cannot be reached.
std::vector<glm::vec2> runnerRoute(const LevelPlan& plan, glm::vec2 from);

}  // namespace stampede::levels
