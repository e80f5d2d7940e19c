#pragma once

#include <memory>

#include "engine/physics/PhysicsBackend.h"

namespace platform {

// The physics backend the game runs on: Bullet 3's discrete dynamics world,
// stepped once per fixed step.
std::unique_ptr<engine::physics::PhysicsBackend> makeBulletPhysics();

}  // namespace platform
