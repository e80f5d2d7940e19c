#pragma once

#include "engine/Component.h"

namespace stampede {

// The exit gate: an object tagged "Man" reaching this volume loses the level.
class GameFail : public engine::Behaviour {
protected:
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

}  // namespace stampede
