#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "gameplay/LevelObstacles.h"
#include "gameplay/NavGrid.h"
#include "scenes/LevelPlan.h"

namespace stampede::levels {

// Radius of a walking person, for routes that keep clear of blocks.
inline constexpr float kPersonRadius = 0.45f;

// Gives `obstacles` the plan's ground and blocks.
void fillObstacles(const LevelPlan& plan, LevelObstacles& obstacles);

// The runners' ways to a plan's gate. The plan's grid is laid once and
// searched again for each runner.
class RunnerRoutes {
public:
    explicit RunnerRoutes(const LevelPlan& plan);

    // A runner's way from `from` to the gate around the blocks: a few
    // straight legs, `from` first and the gate last; empty when the plan has
    // no gate or the gate cannot be reached.
    std::vector<glm::vec2> from(glm::vec2 start);

private:
    const LevelPlan& plan_;
    LevelObstacles obstacles_;
    NavGrid grid_;
};

}  // namespace stampede::levels
