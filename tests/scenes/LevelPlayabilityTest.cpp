#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "gameplay/Autopilot.h"
#include "gameplay/BullMotion.h"
#include "gameplay/LevelObstacles.h"
#include "scenes/LevelCatalogue.h"
#include "scenes/LevelGeometry.h"

namespace stampede {
namespace {

constexpr float kStep = 0.02f;
constexpr float kBullRadius = 1.2f;
// How far ahead of the bull's centre its head reaches, and how wide it hits.
constexpr float kHeadAhead = 1.6f;
constexpr float kHitReach = 1.4f;

// Someone walking a polyline at a steady pace; loops wrap round, routes stop at the end.
struct Walker {
    std::vector<glm::vec2> points;
    bool loop = true;
    float speed = 1.4f;
    float travelled = 0.0f;
    bool runner = false;

    glm::vec2 position() const {
        float left = travelled;
        const std::size_t legs = loop ? points.size() : points.size() - 1;
        float total = 0.0f;
        for (std::size_t i = 0; i < legs; ++i)
            total += glm::length(points[(i + 1) % points.size()] - points[i]);
        if (loop) left = std::fmod(left, total);
        for (std::size_t i = 0; i < legs; ++i) {
            const glm::vec2 a = points[i];
            const glm::vec2 b = points[(i + 1) % points.size()];
            const float leg = glm::length(b - a);
            if (left <= leg) return a + (b - a) * (leg > 0.0f ? left / leg : 0.0f);
            left -= leg;
        }
        return points.back();
    }
};

std::vector<Walker> crowdOf(const levels::LevelPlan& plan) {
    std::vector<Walker> crowd;
    for (const levels::Walk& walk : plan.walks) {
        for (int k = 0; k < walk.people; ++k) {
            crowd.push_back({walk.loop, true, walk.speed, levels::startDistance(walk, k)});
        }
    }
    levels::RunnerRoutes routes(plan);
    for (glm::vec2 from : plan.runners)
        crowd.push_back({routes.from(from), false, plan.runnerSpeed, 0.0f, true});
    return crowd;
}

// Plays a plan with the autopilot on the walking model of the level: the
// seconds until everyone was hit, or a negative number when time ran out or
// a runner got to the gate.
float playWithAutopilot(const levels::LevelPlan& plan, float limit) {
    LevelObstacles obstacles;
    levels::fillObstacles(plan, obstacles);
    std::vector<Walker> crowd = crowdOf(plan);
    BullMotion bull;
    bull.position = plan.start;
    bull.yaw = plan.startYaw;
    Autopilot pilot;
    for (float t = 0.0f; t < limit; t += kStep) {
        std::vector<Quarry> quarries;
        for (const Walker& w : crowd) quarries.push_back({w.position(), w.runner});
        bull.stepAmong(pilot.decide(obstacles, bull, kBullRadius, quarries, kStep), kStep, obstacles,
                       kBullRadius);
        const glm::vec2 head = bull.position + bull.forward() * kHeadAhead;
        std::erase_if(crowd, [&](const Walker& w) { return glm::length(w.position() - head) < kHitReach; });
        for (Walker& w : crowd) {
            w.travelled += w.speed * kStep;
            if (w.runner && glm::length(w.position() - *plan.gate) < 0.5f) {
                std::printf("  a runner got out at %.1f s with %zu left\n", t, crowd.size());
                return -1.0f;
            }
        }
        if (crowd.empty()) return t;
    }
    std::printf("  %zu left at the end\n", crowd.size());
    return -1.0f;
}

TEST(LevelPlayabilityTest, TheAutopilotClearsEveryLevelWellInsideTwoMinutes) {
    for (const levels::LevelPlan& plan : levels::catalogue()) {
        const float seconds = playWithAutopilot(plan, 100.0f);
        std::printf("%-16s %2d people: %5.1f s\n", plan.name.c_str(), plan.peopleCount(), seconds);
        // The last hit leaves 6 s for the removal and up to 5 s for the counter's tick.
        EXPECT_GT(seconds, 0.0f) << plan.name;
        EXPECT_LT(seconds, 100.0f) << plan.name;
    }
}

}  // namespace
}  // namespace stampede
