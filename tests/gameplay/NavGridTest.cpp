#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "gameplay/LevelObstacles.h"
#include "gameplay/NavGrid.h"

namespace stampede {
namespace {

// A walled yard with blocks strewn over it and people among them, some in
// knots (large head starts), some shut in where the grid cannot reach.
struct Yard {
    explicit Yard(unsigned seed);
    LevelObstacles level;
    std::vector<glm::vec2> targets;
    std::vector<float> headStarts;
};

Yard::Yard(unsigned seed) {
    std::mt19937 random(seed);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    Yard& y = *this;
    y.level.halfSize = {40.0f, 30.0f};
    for (int i = 0; i < 14; ++i)
        y.level.blocks.push_back(
            {{uniform(-35, 35), uniform(-25, 25)}, {uniform(1, 6), uniform(1, 6)}, 4.0f});
    // A closed pen: whoever stands inside is out of the grid's reach.
    y.level.blocks.push_back({{30.0f, 20.0f}, {6.0f, 0.5f}, 4.0f});
    y.level.blocks.push_back({{30.0f, 28.0f}, {6.0f, 0.5f}, 4.0f});
    y.level.blocks.push_back({{24.5f, 24.0f}, {0.5f, 4.5f}, 4.0f});
    y.level.blocks.push_back({{35.5f, 24.0f}, {0.5f, 4.5f}, 4.0f});
    for (int i = 0; i < 25; ++i) {
        y.targets.push_back(i % 8 == 7 ? glm::vec2(30.0f, 24.0f)
                                       : glm::vec2(uniform(-38, 38), uniform(-28, 28)));
        y.headStarts.push_back(i % 3 == 0 ? 3.0f * static_cast<float>(i % 7) : 0.0f);
    }
}

// The answer of a search over the whole grid: the first target with the
// least distance less its head start, among those the grid reaches.
int nearestByFullSearch(NavGrid& grid, glm::vec2 from, const Yard& y) {
    grid.search(from);
    int best = -1;
    float bestScore = 0.0f;
    for (std::size_t i = 0; i < y.targets.size(); ++i) {
        const float d = grid.distanceTo(y.targets[i]);
        if (d < 0.0f) continue;
        const float score = d - y.headStarts[i];
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

// Stopping as soon as the winner is known must pick what a full search
// picks, with its exact distance and path, from anywhere in the yard.
TEST(NavGridTest, TheNearestTargetIsTheOneAFullSearchWouldPick) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        const Yard y(seed);
        NavGrid grid(y.level, 1.0f, 1.0f);
        for (const glm::vec2 from :
             {glm::vec2(-36, -26), glm::vec2(0, 0), glm::vec2(36, -26), glm::vec2(-10, 20)}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " from " << from.x << "," << from.y);
            const int expected = nearestByFullSearch(grid, from, y);
            ASSERT_GE(expected, 0);
            const glm::vec2 winner = y.targets[static_cast<std::size_t>(expected)];
            const float distance = grid.distanceTo(winner);
            const auto path = grid.pathTo(winner);

            EXPECT_EQ(grid.nearest(from, y.targets, y.headStarts), expected);
            EXPECT_EQ(grid.distanceTo(winner), distance);
            EXPECT_EQ(grid.pathTo(winner), path);
        }
    }
}

TEST(NavGridTest, NoTargetTheGridReachesIsMinusOne) {
    const Yard y(1);
    NavGrid grid(y.level, 1.0f, 1.0f);
    const std::vector<glm::vec2> penned{{30.0f, 24.0f}, {29.0f, 23.0f}};
    const std::vector<float> none{0.0f, 0.0f};
    EXPECT_EQ(grid.nearest({-36.0f, -26.0f}, penned, none), -1);
    EXPECT_EQ(grid.nearest({-36.0f, -26.0f}, {}, {}), -1);
}

}  // namespace
}  // namespace stampede
