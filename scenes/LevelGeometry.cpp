#include "scenes/LevelGeometry.h"

namespace stampede::levels {

void fillObstacles(const LevelPlan& plan, LevelObstacles& obstacles) {
    obstacles.halfSize = plan.halfSize;
    obstacles.blocks.clear();
    for (const Block& b : plan.blocks) obstacles.blocks.push_back({b.center, b.half, b.height});
}

namespace {

// The obstacles, filled before the grid is laid over them.
const LevelObstacles& filled(const LevelPlan& plan, LevelObstacles& obstacles) {
    fillObstacles(plan, obstacles);
    return obstacles;
}

}  // namespace

RunnerRoutes::RunnerRoutes(const LevelPlan& plan)
    : plan_(plan), grid_(filled(plan, obstacles_), 0.5f, kPersonRadius) {}

std::vector<glm::vec2> RunnerRoutes::from(glm::vec2 start) {
    if (!plan_.gate) return {};
    grid_.search(start, std::span<const glm::vec2>(&*plan_.gate, 1));
    const std::vector<glm::vec2> cells = grid_.pathTo(*plan_.gate);
    if (cells.empty()) return {};
    // Straight legs between the cells that still see each other.
    std::vector<glm::vec2> route{start};
    std::size_t i = 0;
    while (i + 1 < cells.size()) {
        std::size_t farthest = i + 1;
        while (farthest + 1 < cells.size() &&
               obstacles_.clearPath(route.back(), cells[farthest + 1], kPersonRadius)) {
            ++farthest;
        }
        route.push_back(cells[farthest]);
        i = farthest;
    }
    route.back() = *plan_.gate;
    return route;
}

}  // namespace stampede::levels
