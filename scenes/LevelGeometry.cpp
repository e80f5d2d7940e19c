#include "scenes/LevelGeometry.h"

#include "gameplay/LevelObstacles.h"
#include "gameplay/NavGrid.h"

namespace stampede::levels {

void fillObstacles(const LevelPlan& plan, LevelObstacles& obstacles) {
    obstacles.halfSize = plan.halfSize;
    obstacles.blocks.clear();
    for (const Block& b : plan.blocks) obstacles.blocks.push_back({b.center, b.half, b.height});
}

std::vector<glm::vec2> runnerRoute(const LevelPlan& plan, glm::vec2 from) {
    if (!plan.gate) return {};
    LevelObstacles obstacles;
    fillObstacles(plan, obstacles);
    NavGrid grid(obstacles, 0.5f, kPersonRadius);
    grid.search(from);
    const std::vector<glm::vec2> cells = grid.pathTo(*plan.gate);
    if (cells.empty()) return {};
    // Straight legs between the cells that still see each other.
    std::vector<glm::vec2> route{from};
    std::size_t i = 0;
    while (i + 1 < cells.size()) {
        std::size_t farthest = i + 1;
        while (farthest + 1 < cells.size() &&
               obstacles.clearPath(route.back(), cells[farthest + 1], kPersonRadius)) {
            ++farthest;
        }
        route.push_back(cells[farthest]);
        i = farthest;
    }
    route.back() = *plan.gate;
    return route;
}

}  // namespace stampede::levels
