#pragma once

// What the Bullet backend keeps for each body and joint it was asked for, and
// the rules that follow from a body's kind: its collision flags, whether Bullet
// simulates it as dynamic, whether it may be parked out of the world.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ObjectMemory.h"
#include "engine/physics/HandleTable.h"
#include "engine/physics/PhysicsBackend.h"
#include "platform/bullet/BulletMath.h"

namespace platform::bullet {

using engine::physics::BodyKind;
using engine::physics::Pose;

struct BodyEntry {
    std::unique_ptr<btRigidBody> body;
    // A compound, or empty for a body without colliders; shared with the
    // bodies made of the same shapes (see ShapeLibrary.h).
    std::shared_ptr<btCollisionShape> shape;
    // Where the centre of mass sits in the transform's frame; Bullet keeps
    // bodies at their centre of mass.
    btVector3 centerOfMass{0, 0, 0};
    btVector3 inertia{0, 0, 0};
    float thinnest = 0.0f;  // the smallest half-extent of its shapes
    float mass = 0.0f;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    bool rotationFrozen = false;
    bool collidesWhileKinematic = true;
    bool pushesWhileKinematic = true;
    std::uint32_t group = 0;
    // The joints holding it, so dropping the body drops them without a search.
    engine::ObjectVector<engine::physics::JointId> joints;
    // Out of Bullet's world while nothing that could touch it is near; its
    // last two poses wait here, as setting Bullet's transform costs more
    // than the whole crowd's other work (see KinematicParking.h).
    bool parked = false;
    int quietSteps = 0;
    Pose parkedBefore;
    Pose parkedNow;
};

using BodyTable = engine::physics::HandleTable<BodyEntry, engine::physics::BackendBodyTag>;

struct JointEntry {
    std::unique_ptr<btTypedConstraint> constraint;
    engine::physics::BodyId a;
    engine::physics::BodyId b;  // empty: held to the world
};

using JointTable = engine::physics::HandleTable<JointEntry, engine::physics::BackendJointTag>;

inline bool parkable(const BodyEntry& entry) { return entry.kind == BodyKind::Kinematic && !entry.trigger; }
// Out of the world for as long as it stays kinematic, whatever comes near.
inline bool keptOut(const BodyEntry& entry) { return parkable(entry) && !entry.collidesWhileKinematic; }
// A kinematic solid that only triggers may meet.
inline bool seenOnlyByTriggers(const BodyEntry& entry) {
    return entry.kind == BodyKind::Kinematic && !entry.trigger && !entry.pushesWhileKinematic;
}
inline bool simulatedAsDynamic(const BodyEntry& entry) {
    return entry.kind == BodyKind::Dynamic && !entry.trigger;
}

inline int collisionFlagsFor(const BodyEntry& entry) {
    int flags = entry.trigger || seenOnlyByTriggers(entry) ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (entry.kind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    // Triggers on a body are moved to it before every step.
    if (entry.kind == BodyKind::Kinematic || (entry.trigger && entry.kind == BodyKind::Dynamic))
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    return flags;
}

// Kinematic bodies and triggers never sleep (nothing would wake them when
// they are moved); a dynamic body starts awake.
inline void settleActivation(BodyEntry& entry) {
    btRigidBody& body = *entry.body;
    if (entry.kind == BodyKind::Kinematic || entry.trigger) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (entry.kind == BodyKind::Dynamic) {
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
}

// The body's pose as the engine sees it: at its transform, not its centre of mass.
inline Pose poseOf(const BodyEntry& entry) {
    if (entry.parked) return entry.parkedNow;
    const btTransform transform = entry.body->getWorldTransform() * shift(-entry.centerOfMass);
    return {toGlm(transform.getOrigin()), glm::normalize(toGlm(transform.getRotation()))};
}

// The entry behind a Bullet object: its user index is the entry's slot.
inline const BodyEntry& entryOf(const BodyTable& bodies, const btCollisionObject& object) {
    return bodies.at(static_cast<std::size_t>(object.getUserIndex()));
}

}  // namespace platform::bullet
