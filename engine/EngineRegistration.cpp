#include "engine/EngineRegistration.h"

#include "engine/StaticState.h"
#include "engine/ui/Selectable.h"

// Each is defined by ENGINE_REGISTER_AS in its class's source file.
namespace engine::physics {
void registerRigidbody();
void registerCollider();
void registerBoxCollider();
void registerSphereCollider();
void registerCapsuleCollider();
void registerJoint();
void registerHingeJoint();
void registerCharacterJoint();
}  // namespace engine::physics

namespace engine::animation {
void registerAnimator();
void registerPathFollower();
}  // namespace engine::animation

namespace engine::graphics {
void registerCamera();
void registerLight();
void registerMeshFilter();
void registerMeshRenderer();
void registerParticleSystem();
void registerSky();
}  // namespace engine::graphics

namespace engine {

void registerEngine() {
    physics::registerRigidbody();
    physics::registerCollider();
    physics::registerBoxCollider();
    physics::registerSphereCollider();
    physics::registerCapsuleCollider();
    physics::registerJoint();
    physics::registerHingeJoint();
    physics::registerCharacterJoint();
    animation::registerAnimator();
    animation::registerPathFollower();
    graphics::registerCamera();
    graphics::registerLight();
    graphics::registerMeshFilter();
    graphics::registerMeshRenderer();
    graphics::registerParticleSystem();
    graphics::registerSky();
    StaticState::onReset(&Selectable::clearSelection);
}

}  // namespace engine
