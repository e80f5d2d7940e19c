#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "gameplay/Autopilot.h"
#include "gameplay/BullMotion.h"
#include "gameplay/ChaseCamera.h"
#include "gameplay/GateIndicator.h"
#include "gameplay/LevelObstacles.h"

namespace stampede {
namespace {

constexpr float kStep = 0.02f;
constexpr float kBullRadius = 1.2f;

void drive(BullMotion& bull, Steering input, float seconds) {
    for (float t = 0.0f; t < seconds; t += kStep) bull.step(input, kStep);
}

TEST(BullMotionTest, GathersSpeedUpToItsTopAndBrakesHarderThanItAccelerates) {
    BullMotion bull;
    drive(bull, {1.0f, 0.0f}, 0.5f);
    const float afterHalfASecond = bull.speed;
    EXPECT_NEAR(afterHalfASecond, 7.0f, 0.3f);
    drive(bull, {1.0f, 0.0f}, 3.0f);
    EXPECT_FLOAT_EQ(bull.speed, bull.topSpeed);
    drive(bull, {-1.0f, 0.0f}, 0.25f);
    EXPECT_LT(bull.speed, bull.topSpeed - 6.0f) << "braking takes 7 m/s off in a quarter second";
    drive(bull, {-1.0f, 0.0f}, 3.0f);
    EXPECT_FLOAT_EQ(bull.speed, -bull.reverseSpeed) << "then it backs up, slowly";
}

TEST(BullMotionTest, TurnsOnlyWhileMovingAndRightIsTowardsPlusX) {
    BullMotion standing;
    drive(standing, {0.0f, 1.0f}, 1.0f);
    EXPECT_FLOAT_EQ(standing.yaw, 0.0f);

    BullMotion running;
    drive(running, {1.0f, 1.0f}, 0.6f);
    EXPECT_GT(running.yaw, 20.0f);
    // Facing +z, the right-hand side is +x.
    EXPECT_GT(running.forward().x, 0.0f);
}

TEST(BullMotionTest, AWallTakesTheSpeedThatWentIntoIt) {
    LevelObstacles level;
    level.halfSize = {20.0f, 20.0f};
    level.blocks.push_back({{0.0f, 5.0f}, {10.0f, 0.5f}, 3.0f});
    BullMotion bull;
    for (int i = 0; i < 100; ++i) {
        bull.stepAmong({1.0f, 0.0f}, kStep, level, kBullRadius);
        EXPECT_LE(bull.position.y, 5.0f - 0.5f - kBullRadius + 1e-4f) << "never inside the wall";
    }
    EXPECT_LT(bull.speed, 2.0f);
}

TEST(LevelObstaclesTest, KeepsCirclesOnTheGroundAndOutOfBlocks) {
    LevelObstacles level;
    level.halfSize = {10.0f, 10.0f};
    level.blocks.push_back({{0.0f, 0.0f}, {2.0f, 1.0f}, 4.0f});
    EXPECT_FALSE(level.pushOut({5.0f, 5.0f}, 1.0f));
    EXPECT_EQ(*level.pushOut({0.5f, 0.2f}, 1.0f), glm::vec2(0.5f, 2.0f)) << "out by the nearer side";
    EXPECT_EQ(*level.pushOut({12.0f, 0.0f}, 1.0f), glm::vec2(9.0f, 0.0f)) << "back inside the fence";
    EXPECT_FALSE(level.clearPath({-5.0f, 0.0f}, {5.0f, 0.0f}, 0.5f));
    EXPECT_TRUE(level.clearPath({-5.0f, 3.0f}, {5.0f, 3.0f}, 0.5f));
    // A camera ray over a low block is clear, through a tall one it is not.
    EXPECT_FLOAT_EQ(level.firstHit({-5.0f, 6.0f, 0.0f}, {5.0f, 6.0f, 0.0f}), 1.0f);
    EXPECT_NEAR(level.firstHit({-5.0f, 1.0f, 0.0f}, {5.0f, 1.0f, 0.0f}), 0.3f, 1e-5f);
}

// A run of the autopilot against still targets; the seconds it took to
// touch every one in turn, or a negative number.
float chaseAll(const LevelObstacles& level, BullMotion bull, std::vector<Quarry> quarries, float limit) {
    Autopilot pilot;
    for (float t = 0.0f; t < limit; t += kStep) {
        bull.stepAmong(pilot.decide(level, bull, kBullRadius, quarries, kStep), kStep, level, kBullRadius);
        std::erase_if(quarries,
                      [&](const Quarry& q) { return glm::length(q.position - bull.position) < 1.8f; });
        if (quarries.empty()) return t;
    }
    return -1.0f;
}

TEST(AutopilotTest, GoesAroundAWallToReachSomeoneBehindIt) {
    LevelObstacles level;
    level.halfSize = {30.0f, 30.0f};
    level.blocks.push_back({{0.0f, 0.0f}, {15.0f, 1.0f}, 3.0f});
    BullMotion bull;
    bull.position = {0.0f, -10.0f};
    const float t = chaseAll(level, bull, {{{0.0f, 10.0f}, false}}, 20.0f);
    EXPECT_GT(t, 0.0f);
    EXPECT_LT(t, 10.0f);
}

TEST(AutopilotTest, GoesForTheRunnerFirst) {
    LevelObstacles level;
    level.halfSize = {30.0f, 30.0f};
    BullMotion bull;
    std::vector<Quarry> quarries{{{0.0f, 4.0f}, false}, {{0.0f, -20.0f}, true}};
    Autopilot pilot;
    pilot.decide(level, bull, kBullRadius, quarries, kStep);
    EXPECT_EQ(pilot.waypoint(), glm::vec2(0.0f, -20.0f));
}

TEST(AutopilotTest, ClearsACrowdInAStreetGrid) {
    LevelObstacles level;
    level.halfSize = {35.0f, 35.0f};
    for (float x = -24.0f; x <= 24.0f; x += 16.0f) {
        for (float z = -24.0f; z <= 24.0f; z += 16.0f) level.blocks.push_back({{x, z}, {5.0f, 5.0f}, 8.0f});
    }
    std::vector<Quarry> quarries;
    for (int i = 0; i < 12; ++i) {
        quarries.push_back(
            {{-32.0f + 5.7f * static_cast<float>(i), (i % 2 == 0 ? 1.0f : -1.0f) * 31.0f}, false});
    }
    BullMotion bull;
    bull.position = {-16.0f, -16.0f};
    const float t = chaseAll(level, bull, quarries, 90.0f);
    EXPECT_GT(t, 0.0f);
}

TEST(ChaseCameraTest, StopsShortOfAWallBetweenItAndTheBull) {
    LevelObstacles level;
    level.halfSize = {20.0f, 20.0f};
    level.blocks.push_back({{0.0f, -5.0f}, {6.0f, 0.5f}, 8.0f});
    const glm::vec3 look{0.0f, 1.5f, 0.0f};
    // Behind a tall wall: pulled in before it.
    const glm::vec3 spot = ChaseCamera::clearOfWalls(level, look, {0.0f, 5.0f, -10.0f}, 0.4f);
    EXPECT_GT(spot.z, -4.5f);
    EXPECT_FALSE(level.blocked({spot.x, spot.z}, 0.1f) && spot.y < 8.0f);
    // Over a low fence: left where it is.
    level.blocks[0].height = 1.0f;
    EXPECT_EQ(ChaseCamera::clearOfWalls(level, look, {0.0f, 5.0f, -10.0f}, 0.4f),
              glm::vec3(0.0f, 5.0f, -10.0f));
    // Beyond the ground's edge: brought back inside.
    const glm::vec3 edge = ChaseCamera::clearOfWalls(level, {0.0f, 1.5f, 18.0f}, {0.0f, 5.0f, 28.0f}, 0.4f);
    EXPECT_LE(edge.z, 19.6f);
}

TEST(GateIndicatorTest, PointsAtTheGateFromTheBullsHeading) {
    struct Case {
        float x, z, heading;
        std::string label;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 42.0f, 0.0f, "EXIT \u2191 42 m"},
                                           {10.0f, 0.0f, 0.0f, "EXIT \u2192 10 m"},
                                           {10.0f, 0.0f, 90.0f, "EXIT \u2191 10 m"},
                                           {0.0f, -5.0f, 0.0f, "EXIT \u2193 5 m"},
                                           {-3.0f, 3.0f, 0.0f, "EXIT \u2196 4 m"},
                                           {0.0f, 7.0f, -350.0f, "EXIT \u2191 7 m"}}) {
        EXPECT_EQ(GateIndicator::describe(c.x, c.z, c.heading), c.label)
            << c.x << ", " << c.z << " @ " << c.heading;
    }
}

}  // namespace
}  // namespace stampede
