#include "engine/physics/Physics.h"

#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

bool Physics::autoSimulation() { return Runtime::current().physics().autoSimulation(); }
void Physics::setAutoSimulation(bool on) { Runtime::current().physics().setAutoSimulation(on); }

}  // namespace engine::physics
