#pragma once

// Shapes and mass: a body's collision shape made from the engine's shape
// list, where its centre of mass lies, and how it turns (its inertia).

#include <span>

#include "engine/physics/PhysicsBackend.h"
#include "platform/bullet/BodyEntry.h"
#include "platform/bullet/ShapeLibrary.h"

namespace platform::bullet {

// Fills the entry's shape (the library's, for an equal list), centre of mass
// and thinnest extent. Shapes weigh by their volume; a body with no shapes
// gets an empty one.
void buildShape(std::span<const engine::physics::ShapeDesc> shapes, ShapeLibrary& library, BodyEntry& entry);

// The inertia of the entry's shape at `mass`; a body without colliders still
// turns like a small ball.
btVector3 inertiaOf(const BodyEntry& entry, float mass);

}  // namespace platform::bullet
