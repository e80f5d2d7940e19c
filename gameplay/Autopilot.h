#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <vector>

#include "gameplay/BullMotion.h"

namespace stampede {

class LevelObstacles;
class NavGrid;

// Someone the autopilot may go for.
struct Quarry {
    glm::vec2 position{0.0f};
    // Heading for the exit gate: chased first, before the level is lost.
    bool runner = false;
};

// Drives the bull for demos, soak runs and the win scripts: to the nearest
// standing person by the path around obstacles, runners first, re-planning
// a few times a second and backing off when wedged.
class Autopilot {
public:
    // Switched by --autopilot and the scripts' "autopilot on|off".
    static inline bool enabled = false;

    static constexpr float kReplanInterval = 0.2f;
    static constexpr float kCellSize = 1.0f;

    Autopilot();
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // The controls for this step. `bullRadius` is how wide a gap the bull needs.
    Steering decide(const LevelObstacles& level, const BullMotion& bull, float bullRadius,
                    std::span<const Quarry> quarries, float dt);

    // Whether the next decide() of `dt` re-plans, the only one that reads the quarries.
    bool replansAfter(const LevelObstacles& level, float dt) const {
        return sinceReplan_ + dt >= kReplanInterval || gridLevel_ != &level;
    }

    // Where it is heading now (for the debug view and tests).
    glm::vec2 waypoint() const { return waypoint_; }

private:
    void replan(const LevelObstacles& level, const BullMotion& bull, float bullRadius,
                std::span<const Quarry> quarries);

    const LevelObstacles* gridLevel_ = nullptr;
    std::unique_ptr<NavGrid> grid_;
    // The quarries it may go for and their head starts, kept from replan to replan.
    std::vector<glm::vec2> targets_;
    std::vector<float> headStarts_;
    float sinceReplan_ = kReplanInterval;
    bool hasWaypoint_ = false;
    glm::vec2 waypoint_{0.0f};
    float stuckFor_ = 0.0f;
    float reversingFor_ = 0.0f;
    float reverseSteer_ = 1.0f;
};

}  // namespace stampede
