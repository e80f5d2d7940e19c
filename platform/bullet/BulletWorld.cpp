/*
 * Runs the game's rigid bodies and joints on a Bullet world, addressed through handles that can go
 * stale. Each body has an entry that owns its Bullet body, and a body is either in the Bullet
 * world or parked outside it, so code that adds, removes or poses one must look at the parked flag
 * first. Callers change bodies and joints between steps; a step lets the parking grid decide who
 * is in the world, refreshes the joint chains if they changed, simulates, then gathers trigger
 * overlaps. Poses at the interface are shifted by the centre of mass on their way to Bullet.
 */
#include "platform/bullet/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/bullet/BodyShapes.h"
#include "platform/bullet/BulletMath.h"
#include "platform/bullet/BulletPhysics.h"
#include "platform/bullet/BulletSettings.h"

namespace platform {

std::unique_ptr<engine::physics::PhysicsBackend> makeBulletPhysics() {
    return std::make_unique<bullet::BulletWorld>();
}

}  // namespace platform

namespace platform::bullet {

using engine::physics::kNoBody;
using engine::physics::Overlap;
using engine::physics::ShapeDesc;

BulletWorld::BulletWorld() {
    applyLibrarySettings();
    // The pair filter goes in while the world is still empty, because Bullet consults it as pairs
    // form and would not go back over earlier ones.
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    configureWorld(world_);
}

// Joints leave the world first because their constraints hold references to the bodies. A parked
// body was never added, or has been taken out, so it is not removed again.
BulletWorld::~BulletWorld() {
    joints_.forEach([&](JointId, JointEntry& joint) { world_.removeConstraint(joint.constraint.get()); });
    bodies_.forEach([&](BodyId, BodyEntry& entry) {
        if (!entry.parked) world_.removeRigidBody(entry.body.get());
    });
}

// Turns a handle into its entry, or reports it under the caller's name and returns null. Callers
// must take null as an ordinary result: setters do nothing and getters return a neutral value.
BodyEntry* BulletWorld::live(BodyId id, const char* where) {
    BodyEntry* entry = bodies_.find(id);
    if (entry == nullptr) engine::physics::reportStale("body", where, id);
    return entry;
}

const BodyEntry* BulletWorld::live(BodyId id, const char* where) const {
    return const_cast<BulletWorld*>(this)->live(id, where);
}

BulletWorld::BodyId BulletWorld::createBody(const BodyDesc& desc) {
    const BodyId id = bodies_.insert();
    BodyEntry& entry = *bodies_.find(id);
    entry.kind = desc.kind;
    entry.trigger = desc.trigger;
    entry.group = desc.group;
    entry.mass = desc.mass;
    // The shape is built before anything else is derived: the inertia, the start transform and the
    // sweep sizes below all read the entry it fills.
    buildShape(desc.shapes, shapes_, entry);
    entry.inertia = inertiaOf(entry, desc.mass);

    const bool dynamic = simulatedAsDynamic(entry);
    // Zero mass is Bullet's mark for a body that forces do not move. The real mass stays in the
    // entry, so setKind can restore it when the body becomes dynamic.
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? desc.mass : 0.0f, nullptr, entry.shape.get(),
                                                  dynamic ? entry.inertia : btVector3(0, 0, 0));
    // Bullet places a body by its centre of mass, not by our origin. An unrotated body posed at
    // (0, 2, 0) with its centre at (0, 0.5, 0) starts at (0, 2.5, 0) in Bullet.
    info.m_startWorldTransform = toBt(desc.pose) * shift(entry.centerOfMass);
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    info.m_friction = 0.7f;
    info.m_rollingFriction = 0.02f;
    info.m_restitution = 0.0f;
    entry.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *entry.body;
    // The slot number travels with the Bullet body so that collect() can get from a contact back
    // to the entry.
    body.setUserIndex(static_cast<int>(id.index));
    // This must be set before the body is added, since adding a dynamic body gives it the world's
    // gravity unless the flag is there.
    if (!desc.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    entry.rotationFrozen = desc.freezeRotation;
    entry.collidesWhileKinematic = desc.collidesWhileKinematic;
    entry.pushesWhileKinematic = desc.pushesWhileKinematic;
    body.setCollisionFlags(collisionFlagsFor(entry));
    if (desc.freezeRotation) body.setAngularFactor(0.0f);
    if (!desc.trigger && !desc.shapes.empty()) {
        // A body moving more than its own thickness in a step is swept, so it
        // cannot pass through a thin wall or the ground.
        body.setCcdMotionThreshold(entry.thinnest * 2.0f);
        // With a thinnest of 0.1, sweeping starts once a step's motion passes 0.2, and the swept
        // sphere has radius 0.08, a little smaller than the body so that it does not catch on
        // surfaces the body merely rests on.
        body.setCcdSweptSphereRadius(entry.thinnest * 0.8f);
    }
    // A kinematic solid joins the world only when something may touch it.
    entry.parked = parkable(entry);
    // Both poses start equal, so a body that begins parked has no speed until it is moved.
    entry.parkedBefore = entry.parkedNow = desc.pose;
    if (!entry.parked) world_.addRigidBody(&body);
    settleActivation(entry);
    parking_.bodiesChanged();
    return id;
}

// Each dropJoint takes its id off this entry's list, which is what ends the loop. The body must
// leave the world before its entry is erased, because the entry owns it.
void BulletWorld::destroyBody(BodyId id) {
    BodyEntry* entry = live(id, "destroyBody");
    if (entry == nullptr) return;
    // A joint must never outlive a body it holds.
    while (!entry->joints.empty()) dropJoint(entry->joints.back());
    if (!entry->parked) world_.removeRigidBody(entry->body.get());
    bodies_.erase(id);
    chainsDirty_ = true;
    parking_.bodiesChanged();
}

// The body is taken out and added again because Bullet sorts bodies into moving and non-moving,
// and picks their collision group, when they are added. It comes back unparked whatever its new
// kind.
void BulletWorld::setKind(BodyId id, BodyKind kind) {
    BodyEntry* entry = live(id, "setKind");
    if (entry == nullptr || entry->kind == kind) return;
    btRigidBody& body = *entry->body;
    if (entry->parked) {
        // Bullet never saw it move: its speed comes from its last two poses.
        KinematicParking::takeParkedPoses(*entry);
        btVector3 linear, angular;
        // Speed is the pose difference over the last step's length: 0.1 units moved with a step of
        // 0.02 s gives 5 units per second. A body turned dynamic keeps it, so it flies on from the
        // motion it was carried with.
        btTransformUtil::calculateVelocity(body.getInterpolationWorldTransform(), body.getWorldTransform(),
                                           lastStep_, linear, angular);
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
    } else {
        world_.removeRigidBody(&body);
    }
    entry->parked = false;
    entry->quietSteps = 0;
    entry->kind = kind;
    if (simulatedAsDynamic(*entry)) {
        body.setMassProps(entry->mass, entry->inertia);
    } else {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    // The flags are set after the mass because setMassProps itself switches Bullet's static flag
    // on for zero mass and off otherwise.
    body.setCollisionFlags(collisionFlagsFor(*entry));
    body.updateInertiaTensor();
    // With both transforms equal, the next step does not read an old pose difference as movement.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    world_.addRigidBody(&body);
    settleActivation(*entry);
    parking_.bodiesChanged();
}

void BulletWorld::setMass(BodyId id, float mass) {
    BodyEntry* entry = live(id, "setMass");
    if (entry == nullptr) return;
    entry->mass = mass;
    entry->inertia = inertiaOf(*entry, mass);
    // The new mass is already stored, so a body that is not simulated now gets it when setKind
    // makes it dynamic.
    if (!simulatedAsDynamic(*entry)) return;
    entry->body->setMassProps(mass, entry->inertia);
    entry->body->setCollisionFlags(collisionFlagsFor(*entry));
    entry->body->updateInertiaTensor();
}

void BulletWorld::setGravityEnabled(BodyId id, bool enabled) {
    BodyEntry* entry = live(id, "setGravityEnabled");
    if (entry == nullptr) return;
    btRigidBody& body = *entry->body;
    const int flags = body.getFlags();
    body.setFlags(enabled ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    // The flag only stops the world from handing out its gravity; the acceleration the body
    // already holds has to be replaced here. Waking it matters too, as a sleeping body would stay
    // where it hangs.
    body.setGravity(enabled ? world_.getGravity() : btVector3(0, 0, 0));
    body.activate(true);
}

void BulletWorld::setFreezeRotation(BodyId id, bool frozen) {
    BodyEntry* entry = live(id, "setFreezeRotation");
    if (entry == nullptr) return;
    entry->rotationFrozen = frozen;
    entry->body->setAngularFactor(frozen ? 0.0f : 1.0f);
    // A zero angular factor stops new impulses from turning the body but leaves the spin it
    // already has.
    if (frozen) entry->body->setAngularVelocity(btVector3(0, 0, 0));
}

void BulletWorld::setCollidesWhileKinematic(BodyId id, bool collides) {
    // Takes effect at the next step, where the parking grid parks or unparks.
    BodyEntry* entry = live(id, "setCollidesWhileKinematic");
    if (entry == nullptr || entry->collidesWhileKinematic == collides) return;
    entry->collidesWhileKinematic = collides;
    parking_.bodiesChanged();
}

void BulletWorld::setPushesWhileKinematic(BodyId id, bool pushes) {
    BodyEntry* entry = live(id, "setPushesWhileKinematic");
    if (entry == nullptr || entry->pushesWhileKinematic == pushes) return;
    entry->pushesWhileKinematic = pushes;
    entry->body->setCollisionFlags(collisionFlagsFor(*entry));
    // The pair filter is asked again only for new pairs.
    if (entry->body->getBroadphaseHandle() != nullptr)
        broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(entry->body->getBroadphaseHandle(),
                                                                   &dispatcher_);
}

void BulletWorld::setDamping(BodyId id, float linear, float angular) {
    if (BodyEntry* entry = live(id, "setDamping")) entry->body->setDamping(linear, angular);
}

void BulletWorld::setPose(BodyId id, const Pose& pose) {
    BodyEntry* entry = live(id, "setPose");
    if (entry == nullptr) return;
    // A parked body's Bullet transform is left alone; the last two poses are kept instead, from
    // which setKind works out a speed.
    if (entry->parked) {
        entry->parkedBefore = entry->parkedNow;
        entry->parkedNow = pose;
        return;
    }
    const btTransform transform = toBt(pose) * shift(entry->centerOfMass);
    btRigidBody& body = *entry->body;
    body.setWorldTransform(transform);
    // A kinematic body keeps its last pose as "before", so the step knows how
    // fast it moved.
    if (entry->kind != BodyKind::Kinematic) body.setInterpolationWorldTransform(transform);
    if (simulatedAsDynamic(*entry)) body.activate(true);
    // The step refreshes only awake bodies' AABBs.
    if (!body.isActive()) world_.updateSingleAabb(&body);
}

Pose BulletWorld::pose(BodyId id) const {
    const BodyEntry* entry = live(id, "pose");
    return entry != nullptr ? poseOf(*entry) : Pose{};
}

glm::vec3 BulletWorld::velocity(BodyId id) const {
    const BodyEntry* entry = live(id, "velocity");
    // This is the velocity of the centre of mass, which differs from that of our origin when the
    // body spins.
    return entry != nullptr ? toGlm(entry->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void BulletWorld::setVelocity(BodyId id, const glm::vec3& velocity) {
    BodyEntry* entry = live(id, "setVelocity");
    if (entry == nullptr) return;
    entry->body->setLinearVelocity(toBt(velocity));
    // Bullet does not move a sleeping body, so a speed alone would have no effect until something
    // else woke it.
    if (simulatedAsDynamic(*entry)) entry->body->activate(true);
}

glm::vec3 BulletWorld::angularVelocity(BodyId id) const {
    const BodyEntry* entry = live(id, "angularVelocity");
    return entry != nullptr ? toGlm(entry->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void BulletWorld::setAngularVelocity(BodyId id, const glm::vec3& velocity) {
    BodyEntry* entry = live(id, "setAngularVelocity");
    // Bullet would still turn a frozen body at a speed it is given.
    if (entry == nullptr || entry->rotationFrozen) return;
    entry->body->setAngularVelocity(toBt(velocity));
    if (simulatedAsDynamic(*entry)) entry->body->activate(true);
}

bool BulletWorld::isSleeping(BodyId id) const {
    const BodyEntry* entry = live(id, "isSleeping");
    return entry != nullptr && simulatedAsDynamic(*entry) &&
           entry->body->getActivationState() == ISLAND_SLEEPING;
}

void BulletWorld::setSleeping(BodyId id, bool sleeping) {
    BodyEntry* entry = live(id, "setSleeping");
    if (entry == nullptr || !simulatedAsDynamic(*entry)) return;
    btRigidBody& body = *entry->body;
    if (sleeping) {
        // Speeds are cleared so that the body does not resume its old motion when it wakes.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setActivationState(ISLAND_SLEEPING);
    } else {
        body.activate(true);
    }
}

// Joins two bodies, or one body to the world when b is empty. A stale handle, or the same body on
// both sides, yields an empty id and creates nothing.
BulletWorld::JointId BulletWorld::createJoint(const JointDesc& desc) {
    BodyEntry* a = live(desc.a, "createJoint");
    BodyEntry* b = desc.b.empty() ? nullptr : live(desc.b, "createJoint");
    if (a == nullptr || (!desc.b.empty() && b == nullptr) || a == b) return {};
    btRigidBody& bodyA = *a->body;
    btRigidBody& bodyB = b == nullptr ? btTypedConstraint::getFixedBody() : *b->body;
    const btVector3 offsetB = b == nullptr ? btVector3(0, 0, 0) : b->centerOfMass;
    // Joint frames arrive relative to our origin and Bullet wants them from the centre of mass:
    // with the centre at (0, 0.5, 0), a frame at (0, 1, 0) becomes (0, 0.5, 0). For the fixed body
    // the offset is zero, so frame B is then a world frame.
    const btTransform frameA = shift(-a->centerOfMass) * toBt(desc.frameA);
    const btTransform frameB = shift(-offsetB) * toBt(desc.frameB);

    std::unique_ptr<btTypedConstraint> constraint;
    if (desc.type == JointDesc::Type::Hinge) {
        // Bullet's hinge turns about the frame's z axis; ours about x.
        const btTransform zToX(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
        // A quarter turn about y carries (0, 0, 1) to (1, 0, 0), laying Bullet's hinge axis along
        // our x. Both frames need the same turn or the joint would start out bent.
        auto hinge = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA * zToX, frameB * zToX, false);
        hinge->setLimit(desc.lowerTwist, desc.upperTwist, 0.9f, 0.3f, 1.0f);
        constraint = std::move(hinge);
    } else {
        // Bullet's cone-twist, the joint its own ragdolls use: fewer rows for
        // the solver than a six-way joint. Its twist range is centred, so
        // frame A is turned to the middle of ours.
        const float middle = 0.5f * (desc.lowerTwist + desc.upperTwist);
        // For twist limits of -0.2 and 0.6 the middle is 0.2, so frame A turns by -0.2 about x and
        // the span set below is 0.4 to either side.
        const btTransform centred = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), -middle));
        auto cone = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, centred, frameB);
        // Its first swing turns about z, its second about y.
        cone->setLimit(desc.swing2, desc.swing1, 0.5f * (desc.upperTwist - desc.lowerTwist));
        constraint = std::move(cone);
    }
    // The second argument turns off collision between the two joined bodies, whose shapes often
    // overlap at the joint.
    world_.addConstraint(constraint.get(), true);
    const JointId id = joints_.insert();
    *joints_.find(id) = JointEntry{std::move(constraint), desc.a, desc.b};
    // Both bodies list the joint so that destroyBody can find and drop it from either side.
    a->joints.push_back(id);
    if (b != nullptr) b->joints.push_back(id);
    bodyA.activate(true);
    chainsDirty_ = true;
    return id;
}

void BulletWorld::destroyJoint(JointId id) {
    if (!joints_.contains(id)) {
        engine::physics::reportStale("joint", "destroyJoint", id);
        return;
    }
    dropJoint(id);
}

// The id must be live, as the entry is used unchecked. It is taken by value because destroyBody
// passes an element of the very list that is erased from here. An empty b finds no body and is
// skipped, and the joint entry goes last since it owns the constraint and the loop reads it.
void BulletWorld::dropJoint(JointId id) {
    JointEntry& joint = *joints_.find(id);
    world_.removeConstraint(joint.constraint.get());
    for (const BodyId body : {joint.a, joint.b}) {
        if (BodyEntry* entry = bodies_.find(body)) std::erase(entry->joints, id);
    }
    joints_.erase(id);
    chainsDirty_ = true;
}

void BulletWorld::setGravity(const glm::vec3& gravity) { world_.setGravity(toBt(gravity)); }

void BulletWorld::step(float seconds) {
    // A zero step keeps the previous length, since setKind divides by it.
    if (seconds > 0.0f) lastStep_ = seconds;
    // Parking is settled before the simulation so that bodies brought into the world can collide
    // in this same step.
    parking_.update(bodies_, world_, seconds);
    if (chainsDirty_) {
        chainsDirty_ = false;
        dispatcher_.findChains(joints_, *broadphase_.getOverlappingPairCache());
    }
    // Zero substeps makes Bullet advance by exactly the given time in one go, with no accumulator
    // or interpolation of its own.
    world_.stepSimulation(seconds, 0);
    collect();
}

void BulletWorld::overlaps(std::vector<Overlap>& out) const {
    out.assign(overlaps_.begin(), overlaps_.end());
}

// Rebuilds the overlap list and contact count from the manifolds of the step just run. The count
// covers solid pairs too, while the list takes only pairs with a trigger. It gets one entry per
// touching point, so a pair with four such points appears four times.
void BulletWorld::collect() {
    overlaps_.clear();
    contacts_ = 0;
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        ++contacts_;
        const auto slotA = static_cast<std::size_t>(manifold->getBody0()->getUserIndex());
        const auto slotB = static_cast<std::size_t>(manifold->getBody1()->getUserIndex());
        if (!bodies_.at(slotA).trigger && !bodies_.at(slotB).trigger) continue;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet keeps points for shapes that are near but still apart; a positive distance is
            // such a gap and not an overlap.
            if (point.getDistance() > 0.0f) continue;
            // Bullet leaves the index at -1 when a contact names no child shape, and that is
            // reported as shape 0.
            overlaps_.push_back({bodies_.idAt(slotA), std::max(0, point.m_index0), bodies_.idAt(slotB),
                                 std::max(0, point.m_index1)});
        }
    }
}

}  // namespace platform::bullet
