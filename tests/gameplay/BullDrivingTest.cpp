#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "gameplay/Autopilot.h"
#include "gameplay/BullController.h"
#include "gameplay/BullMotion.h"
#include "gameplay/GateIndicator.h"
#include "gameplay/LevelObstacles.h"
#include "support/EngineFixture.h"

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

TEST(BullMotionTest, TurnsOnTheSpotAndRightIsTowardsPlusX) {
    BullMotion standing;
    drive(standing, {0.0f, 1.0f}, 1.0f);
    EXPECT_GE(standing.yaw, 90.0f) << "a quarter turn in a second without moving";
    EXPECT_EQ(standing.position, glm::vec2(0.0f));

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

// A wall across +z at z = 5; the bull comes at it at `angle` degrees off square.
struct WallCase {
    float angle;
    float keptSpeed;  // the least fraction of its speed the bull keeps along the wall
    bool turnsAlong;
};

TEST(BullMotionTest, AWallTakesOnlyTheVelocityIntoIt) {
    for (const WallCase& c :
         std::vector<WallCase>{{0.0f, 0.0f, false}, {45.0f, 0.65f, true}, {70.0f, 0.9f, true}}) {
        LevelObstacles level;
        level.halfSize = {40.0f, 40.0f};
        level.blocks.push_back({{0.0f, 5.0f + 0.5f}, {30.0f, 0.5f}, 3.0f});
        BullMotion bull;
        bull.position = {0.0f, 5.0f - kBullRadius - 0.05f};
        bull.yaw = c.angle;
        bull.speed = 10.0f;
        bull.stepAmong({0.0f, 0.0f}, kStep, level, kBullRadius);
        EXPECT_GE(bull.speed, 10.0f * c.keptSpeed - 0.2f) << c.angle;
        EXPECT_LE(bull.speed, 10.0f * std::sin(glm::radians(c.angle)) + 1e-3f) << c.angle;
        EXPECT_EQ(std::abs(std::remainder(bull.yaw, 360.0f) - 90.0f) < 1e-3f, c.turnsAlong) << c.angle;
    }
}

TEST(BullMotionTest, ANoseFirstBullGetsFreeBySteeringWithTheThrottleHeld) {
    LevelObstacles level;
    level.halfSize = {40.0f, 40.0f};
    level.blocks.push_back({{0.0f, 10.5f}, {30.0f, 0.5f}, 3.0f});
    BullMotion bull;
    for (float t = 0.0f; t < 3.0f; t += kStep) bull.stepAmong({1.0f, 0.0f}, kStep, level, kBullRadius);
    const glm::vec2 stuck = bull.position;
    EXPECT_NEAR(stuck.y, 10.0f - kBullRadius, 0.05f) << "pressed against the wall";
    for (float t = 0.0f; t < 1.5f; t += kStep) bull.stepAmong({1.0f, 1.0f}, kStep, level, kBullRadius);
    EXPECT_GE(glm::length(bull.position - stuck), 1.5f);
}

TEST(BullMotionTest, AChargeBurstsPastTheTopSpeedThenRests) {
    BullMotion bull;
    drive(bull, {1.0f, 0.0f}, 3.0f);
    ASSERT_FLOAT_EQ(bull.speed, bull.topSpeed);
    EXPECT_TRUE(bull.charge());
    EXPECT_FALSE(bull.charge()) << "one at a time";
    drive(bull, {0.0f, 0.0f}, bull.chargeSeconds - kStep);
    EXPECT_GT(bull.speed, bull.topSpeed + 5.0f) << "flat out even with the stick let go";
    drive(bull, {1.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(bull.speed, bull.topSpeed) << "back to a gallop";
    EXPECT_FALSE(bull.charge()) << "still resting";
    drive(bull, {1.0f, 0.0f}, bull.chargeCooldown);
    EXPECT_TRUE(bull.charge());
}

// ---- touch steering on the real controller, at two frame rates

class TouchSteeringTest : public test::EngineFixture, public ::testing::WithParamInterface<double> {
protected:
    BullController& spawnBull() {
        BullController* bull = nullptr;
        loadScene("Field", [&](engine::Scene&) {
            bull = &engine::GameObject::Create("Bull").AddComponent<BullController>();
        });
        step(1, GetParam());
        return *bull;
    }
    // A press, a drag of (dx, dy) pointer units spread over a tenth of a
    // second, then the finger held still for `seconds` and lifted.
    void touch(float dx, float dy, double seconds) {
        auto& input = runtime().input();
        input.setPointerButton(0, true);
        step(1, GetParam());
        const int dragFrames = std::max(1, static_cast<int>(0.1 / GetParam()));
        for (int i = 0; i < dragFrames; ++i) {
            input.addPointerMotion(dx / static_cast<float>(dragFrames), dy / static_cast<float>(dragFrames));
            step(1, GetParam());
        }
        advance(seconds, GetParam());
        input.setPointerButton(0, false);
        step(1, GetParam());
    }
    static float heading(const BullController& bull) { return std::remainder(bull.motion.yaw, 360.0f); }
};

TEST_P(TouchSteeringTest, TheBullTurnsTheWayOfTheDragAndANewTouchStartsFromNothing) {
    BullController& bull = spawnBull();
    touch(30.0f, 0.0f, 2.0);  // to the right of the screen
    EXPECT_NEAR(heading(bull), 90.0f, 3.0f);
    EXPECT_GT(bull.speed(), 5.0f) << "a held finger runs";
    const float before = heading(bull);
    touch(0.0f, 0.0f, 1.0);
    EXPECT_NEAR(heading(bull), before, 0.5f) << "a touch without a drag runs straight on";
    touch(-20.0f, -20.0f, 3.0);  // down and to the left: back the way it came, and a bit more
    EXPECT_NEAR(std::remainder(heading(bull) - before, 360.0f), -135.0f, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TouchSteeringTest, ::testing::Values(1.0 / 120.0, 1.0 / 50.0));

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
