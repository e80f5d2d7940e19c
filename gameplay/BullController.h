#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "gameplay/Autopilot.h"
#include "gameplay/BullMotion.h"

namespace stampede {

class EnemyCounter;
class LevelObstacles;

// Drives the bull: "Vertical" and "Horizontal" (WASD, arrows) accelerate,
// brake and steer it; on a touch screen, holding a finger on the play area
// runs and dragging sideways steers. With the autopilot on, the autopilot
// holds the controls. The bull only answers while the level is being played.
class BullController : public engine::Behaviour {
public:
    BullMotion motion;
    // How wide the bull is for walls and gaps.
    float radius = 1.2f;
    // Sideways drag, in pointer units, that steers fully.
    float touchSteerSpan = 120.0f;

    float speed() const { return motion.speed; }

    // The people still on their feet in the active level, as the autopilot sees them.
    std::vector<Quarry> standingPeople() const;

protected:
    void FixedUpdate() override;

private:
    Steering playerSteering();
    void findLevel();

    engine::Ref<LevelObstacles> level_;
    engine::Ref<EnemyCounter> people_;
    Autopilot autopilot_;
    glm::vec3 written_{0.0f};
    bool placed_ = false;
    float touchDrag_ = 0.0f;
};

}  // namespace stampede
