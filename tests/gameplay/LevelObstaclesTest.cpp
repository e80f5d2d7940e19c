#include <gtest/gtest.h>

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "gameplay/LevelObstacles.h"

namespace stampede {
namespace {

// The camera asks for every person on screen whether a block stands in the
// way, and the camera's fade for what stands near the line: each segment
// names exactly the blocks it passes through or within the clearance of.
TEST(LevelObstacles, ASegmentCrossesTheBlocksItPassesThroughOrGrazes) {
    // A 2 x 2 m block, 3 m tall, at the origin, and a long low wall along z at x = 10.
    LevelObstacles level;
    level.blocks = {{{0.0f, 0.0f}, {1.0f, 1.0f}, 3.0f}, {{10.0f, 0.0f}, {0.25f, 8.0f}, 1.0f}};
    const struct {
        const char* what;
        glm::vec3 from, to;
        float clearance;
        std::vector<std::size_t> crossed;
    } cases[] = {
        {"through the first along x", {-5, 1, 0}, {5, 1, 0}, 0.0f, {0}},
        {"through the first along z", {0, 1, -5}, {0, 1, 5}, 0.0f, {0}},
        {"through both, the long way", {-5, 0.5f, 0.5f}, {15, 0.5f, 0.5f}, 0.0f, {0, 1}},
        {"over the wall, not the block", {5, 2, -3}, {15, 2, -3}, 0.0f, {}},
        {"down from above onto the block", {0, 10, 0}, {0.5f, 2, 0.5f}, 0.0f, {0}},
        {"diagonal past the block's corner", {-5, 1, -2.5f}, {3, 1, 5.5f}, 0.0f, {}},
        {"the same line within the clearance", {-5, 1, -2.5f}, {3, 1, 5.5f}, 1.0f, {0}},
        {"beside the wall by 20 cm", {10.45f, 0.5f, -20}, {10.45f, 0.5f, 20}, 0.0f, {}},
        {"beside the wall, grazing it", {10.45f, 0.5f, -20}, {10.45f, 0.5f, 20}, 0.3f, {1}},
        {"ending just short of the wall", {5, 0.5f, 2}, {9.7f, 0.5f, 2}, 0.0f, {}},
        {"ending inside the wall", {5, 0.5f, 2}, {10.1f, 0.5f, 2}, 0.0f, {1}},
        {"a point inside the block", {0.2f, 1, 0.2f}, {0.2f, 1, 0.2f}, 0.0f, {0}},
    };
    std::vector<std::size_t> crossed;
    for (const auto& c : cases) {
        level.blocksCrossing(c.from, c.to, c.clearance, crossed);
        EXPECT_EQ(crossed, c.crossed) << c.what;
    }
}

}  // namespace
}  // namespace stampede
