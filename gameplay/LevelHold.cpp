#include "gameplay/LevelHold.h"

#include "core/GameController.h"
#include "engine/Registry.h"
#include "engine/physics/Physics.h"

namespace stampede {

// The first fixed step of a frame, or its Update when no step runs.
void LevelHold::FixedUpdate() { follow(); }
void LevelHold::Update() { follow(); }

void LevelHold::OnDisable() {
    // A scene left while paused must not leave the physics world stopped.
    if (holding_) hold(false);
}

// docs/decisions.md, "A paused level stands still".
void LevelHold::follow() {
    const bool paused = GameController::gameStatus() == GameStatus::PAUSED;
    if (paused != holding_) hold(paused);
}

void LevelHold::hold(bool on) {
    holding_ = on;
    for (const auto& object : objects) {
        if (object) object->setHeld(on);
    }
    engine::physics::Physics::setAutoSimulation(!on);
}

ENGINE_REGISTER_AS(LevelHold, "LevelHold") {
    cls.base<engine::Behaviour>().property("holding", &LevelHold::holding);
}

}  // namespace stampede
