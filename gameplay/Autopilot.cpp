#include "gameplay/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "gameplay/LevelObstacles.h"
#include "gameplay/NavGrid.h"

namespace stampede {
namespace {

// How many path cells ahead a waypoint may be picked when in sight.
constexpr std::size_t kLookAheadCells = 14;
constexpr float kStuckSpeed = 0.6f;
constexpr float kStuckTime = 0.7f;
constexpr float kReverseTime = 0.8f;
constexpr float kCrowdReach = 4.0f;
constexpr float kCrowdBonus = 3.0f;

// Signed angle in degrees from `from` to `to`; positive when `to` is to the right.
float angleRight(glm::vec2 from, glm::vec2 to) {
    // With +z forward and +y up, the right-hand side is +x.
    const float cross = from.y * to.x - from.x * to.y;
    return glm::degrees(std::atan2(cross, glm::dot(from, to)));
}

}  // namespace

Autopilot::Autopilot() = default;
Autopilot::~Autopilot() = default;

void Autopilot::replan(const LevelObstacles& level, const BullMotion& bull, float bullRadius,
                       std::span<const Quarry> quarries) {
    if (gridLevel_ != &level || !grid_) {
        grid_ = std::make_unique<NavGrid>(level, kCellSize, bullRadius * 0.8f);
        gridLevel_ = &level;
    }
    hasWaypoint_ = false;
    // Runners first: while anyone heads for the gate, only runners count.
    const bool anyRunner =
        std::any_of(quarries.begin(), quarries.end(), [](const Quarry& q) { return q.runner; });
    targets_.clear();
    headStarts_.clear();
    for (const Quarry& q : quarries) {
        if (anyRunner && !q.runner) continue;
        targets_.push_back(q.position);
        // A knot of people is worth a longer way: one charge knocks them all over.
        float headStart = 0.0f;
        if (!anyRunner) {
            for (const Quarry& other : quarries) {
                if (&other != &q && glm::length(other.position - q.position) < kCrowdReach)
                    headStart += kCrowdBonus;
            }
        }
        headStarts_.push_back(headStart);
    }
    if (targets_.empty()) return;
    int pick = grid_->nearest(bull.position, targets_, headStarts_);
    if (pick < 0) {
        // The grid reaches no one (all pressed into corners): judge by the straight line.
        float bestScore = 0.0f;
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            const float score = glm::length(targets_[i] - bull.position) - headStarts_[i];
            if (pick < 0 || score < bestScore) {
                pick = static_cast<int>(i);
                bestScore = score;
            }
        }
    }
    const glm::vec2 goal = targets_[static_cast<std::size_t>(pick)];
    hasWaypoint_ = true;
    if (level.clearPath(bull.position, goal, bullRadius * 0.8f)) {
        waypoint_ = goal;
        return;
    }
    const std::vector<glm::vec2> path = grid_->pathTo(goal);
    waypoint_ = path.empty() ? goal : path.back();
    // The farthest point of the path's next stretch that is in sight.
    for (std::size_t i = std::min(path.size(), kLookAheadCells); i-- > 1;) {
        if (level.clearPath(bull.position, path[i], bullRadius * 0.8f)) {
            waypoint_ = path[i];
            break;
        }
    }
}

Steering Autopilot::decide(const LevelObstacles& level, const BullMotion& bull, float bullRadius,
                           std::span<const Quarry> quarries, float dt) {
    sinceReplan_ += dt;
    if (sinceReplan_ >= kReplanInterval || gridLevel_ != &level) {
        sinceReplan_ = 0.0f;
        replan(level, bull, bullRadius, quarries);
    }
    if (!hasWaypoint_) return {-1.0f * (bull.speed > 0.5f ? 1.0f : 0.0f), 0.0f};

    if (reversingFor_ > 0.0f) {
        reversingFor_ -= dt;
        return {-1.0f, reverseSteer_};
    }
    const glm::vec2 toWaypoint = waypoint_ - bull.position;
    const float error = angleRight(bull.forward(), toWaypoint);
    Steering out;
    out.steer = std::clamp(error / 25.0f, -1.0f, 1.0f);
    const float absError = std::abs(error);
    if (absError < 45.0f) {
        out.throttle = 1.0f;
    } else if (bull.speed > 7.0f) {
        out.throttle = -0.6f;  // too fast to make the turn: brake into it
    } else {
        out.throttle = 0.5f;
    }

    // Wedged against something: back off, turning the other way.
    if (out.throttle > 0.0f && std::abs(bull.speed) < kStuckSpeed) {
        stuckFor_ += dt;
        if (stuckFor_ > kStuckTime) {
            stuckFor_ = 0.0f;
            reversingFor_ = kReverseTime;
            reverseSteer_ = out.steer >= 0.0f ? -1.0f : 1.0f;
        }
    } else {
        stuckFor_ = 0.0f;
    }
    return out;
}

}  // namespace stampede
