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
// brake and steer it, Space charges; on a touch screen, holding a finger on
// the play area runs, dragging it points the bull the way of the drag, and a
// double tap charges. With the autopilot on, the autopilot holds the
// controls. The bull only answers while the level is being played.
class BullController : public engine::Behaviour {
public:
    BullMotion motion;
    // How wide the bull is for walls and gaps.
    float radius = 1.2f;
    // A drag shorter than this, in pointer units, runs straight on.
    float touchDeadZone = 3.0f;
    // The heading error, in degrees, that steers fully.
    float touchFullSteer = 30.0f;
    // Two presses this close together, in seconds, are a double tap.
    float doubleTapSeconds = 0.3f;

    float speed() const { return motion.speed; }
    // Charges started; the sound and the camera follow it.
    int charges() const { return charges_; }

    // The people still on their feet in the active level, as the autopilot sees them.
    std::vector<Quarry> standingPeople() const;

protected:
    // Input comes every frame; the steps may run zero or several times a frame.
    void Update() override;
    void FixedUpdate() override;

private:
    void takeInput();
    Steering playerSteering() const;
    void findLevel();

    engine::Ref<LevelObstacles> level_;
    engine::Ref<EnemyCounter> people_;
    Autopilot autopilot_;
    glm::vec3 written_{0.0f};
    bool placed_ = false;
    // The drag since the finger went down, and the heading it is measured from.
    glm::vec2 touchDrag_{0.0f};
    float touchYaw_ = 0.0f;
    float lastPress_ = -1.0f;
    bool chargeAsked_ = false;
    unsigned long long inputFrame_ = 0;
    int charges_ = 0;
};

}  // namespace stampede
