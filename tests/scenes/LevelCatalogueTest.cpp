#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "gameplay/LevelObstacles.h"
#include "scenes/LevelCatalogue.h"
#include "scenes/LevelGeometry.h"

namespace stampede {
namespace {

constexpr float kBullRadius = 1.2f;

TEST(LevelCatalogueTest, TenLevelsGrowFromAQuietStartToACrowdWithRunners) {
    const auto& plans = levels::catalogue();
    ASSERT_GE(plans.size(), 10u);
    EXPECT_EQ(plans.front().peopleCount(), 5);
    EXPECT_TRUE(plans.front().runners.empty());
    EXPECT_GE(plans.back().peopleCount(), 60);
    EXPECT_GE(plans.back().runners.size(), 3u);
    for (std::size_t i = 1; i < plans.size(); ++i) {
        EXPECT_GT(plans[i].peopleCount(), plans[i - 1].peopleCount()) << plans[i].name;
    }
    bool anyPushVolume = false;
    for (const auto& plan : plans) anyPushVolume = anyPushVolume || !plan.pushVolumes.empty();
    EXPECT_TRUE(anyPushVolume);
}

TEST(LevelCatalogueTest, EveryLayoutCanBeWalkedDrivenAndRunThrough) {
    for (const levels::LevelPlan& plan : levels::catalogue()) {
        SCOPED_TRACE(plan.name);
        LevelObstacles obstacles;
        levels::fillObstacles(plan, obstacles);
        EXPECT_FALSE(obstacles.blocked(plan.start, kBullRadius)) << "the bull starts in the open";
        EXPECT_FALSE(plan.spinners.empty());
        for (const levels::Walk& walk : plan.walks) {
            for (std::size_t i = 0; i < walk.loop.size(); ++i) {
                const glm::vec2 a = walk.loop[i];
                const glm::vec2 b = walk.loop[(i + 1) % walk.loop.size()];
                EXPECT_TRUE(obstacles.clearPath(a, b, levels::kPersonRadius))
                    << "walk leg (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
            }
        }
        EXPECT_EQ(plan.gate.has_value(), !plan.runners.empty());
        levels::RunnerRoutes routes(plan);
        for (glm::vec2 runner : plan.runners) {
            const auto route = routes.from(runner);
            ASSERT_GE(route.size(), 2u) << "runner at (" << runner.x << ", " << runner.y << ")";
            EXPECT_EQ(route.back(), *plan.gate);
            for (std::size_t i = 0; i + 2 < route.size(); ++i) {
                EXPECT_TRUE(obstacles.clearPath(route[i], route[i + 1], levels::kPersonRadius * 0.9f));
            }
        }
    }
}

TEST(LevelCatalogueTest, EveryModeListsEveryLevelAndTheFirstSkinIsFree) {
    EXPECT_EQ(levels::levelsPerMode(0), levels::levelCount());
    EXPECT_EQ(levels::levelsPerMode(1), levels::levelCount());
    ASSERT_GE(levels::skins().size(), 6u);
    EXPECT_EQ(levels::skins().front().price, 0);
}

}  // namespace
}  // namespace stampede
