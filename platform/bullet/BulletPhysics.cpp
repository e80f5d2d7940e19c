#include "platform/bullet/BulletPhysics.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

using engine::physics::BodyDesc;
using engine::physics::BodyId;
using engine::physics::BodyKind;
using engine::physics::JointDesc;
using engine::physics::JointId;
using engine::physics::Overlap;
using engine::physics::Pose;
using engine::physics::ShapeDesc;

btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform toBt(const Pose& pose) { return btTransform(toBt(pose.rotation), toBt(pose.position)); }
btTransform shift(const btVector3& offset) { return btTransform(btQuaternion::getIdentity(), offset); }

struct Entry {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;  // a compound, or empty for a body without colliders
    std::vector<std::unique_ptr<btCollisionShape>> children;
    // Where the centre of mass sits in the transform's frame; Bullet keeps
    // bodies at their centre of mass.
    btVector3 centerOfMass{0, 0, 0};
    btVector3 inertia{0, 0, 0};
    float mass = 0.0f;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    bool rotationFrozen = false;
    bool collidesWhileKinematic = true;
    std::uint32_t group = 0;
    // Out of Bullet's world while nothing that could touch it is near; its
    // last two poses wait here, as setting Bullet's transform costs more
    // than the whole crowd's other work.
    bool parked = false;
    int quietSteps = 0;
    Pose parkedBefore;
    Pose parkedNow;
};

bool parkable(const Entry& entry) { return entry.kind == BodyKind::Kinematic && !entry.trigger; }
// Out of the world for as long as it stays kinematic, whatever comes near.
bool keptOut(const Entry& entry) { return parkable(entry) && !entry.collidesWhileKinematic; }

// Which pairs the broadphase hands on: a dynamic body meets everything; a
// trigger meets whatever is not static when it is static itself; a body's
// own triggers and colliders never meet. Static and kinematic solids skip
// each other, so a walking crowd costs no contact work.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const std::vector<Entry>& entries) : entries_(entries) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const Entry& a = entryOf(proxy0);
        const Entry& b = entryOf(proxy1);
        if (a.group != 0 && a.group == b.group) return false;
        if (a.trigger || b.trigger) return a.kind != BodyKind::Static || b.kind != BodyKind::Static;
        return a.kind == BodyKind::Dynamic || b.kind == BodyKind::Dynamic;
    }

private:
    const Entry& entryOf(const btBroadphaseProxy* proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return entries_[static_cast<std::size_t>(object->getUserIndex())];
    }
    const std::vector<Entry>& entries_;
};

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& desc) {
    switch (desc.type) {
        case ShapeDesc::Type::Sphere:
            return std::make_unique<btSphereShape>(desc.radius);
        case ShapeDesc::Type::Capsule: {
            const float cylinder = std::max(0.0f, desc.height - 2.0f * desc.radius);
            if (desc.axis == 0) return std::make_unique<btCapsuleShapeX>(desc.radius, cylinder);
            if (desc.axis == 2) return std::make_unique<btCapsuleShapeZ>(desc.radius, cylinder);
            return std::make_unique<btCapsuleShape>(desc.radius, cylinder);
        }
        case ShapeDesc::Type::Box:
            break;
    }
    return std::make_unique<btBoxShape>(toBt(desc.halfExtents));
}

float volumeOf(const ShapeDesc& desc) {
    const float r = desc.radius;
    switch (desc.type) {
        case ShapeDesc::Type::Sphere:
            return 4.18879f * r * r * r;
        case ShapeDesc::Type::Capsule:
            return 4.18879f * r * r * r + 3.14159f * r * r * std::max(0.0f, desc.height - 2.0f * r);
        case ShapeDesc::Type::Box:
            break;
    }
    return 8.0f * desc.halfExtents.x * desc.halfExtents.y * desc.halfExtents.z;
}

float smallestExtent(const ShapeDesc& desc) {
    if (desc.type == ShapeDesc::Type::Box)
        return std::min({desc.halfExtents.x, desc.halfExtents.y, desc.halfExtents.z});
    return desc.radius;
}

int collisionFlagsFor(const Entry& entry) {
    int flags = entry.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (entry.kind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    // Triggers on a body are moved to it before every step.
    if (entry.kind == BodyKind::Kinematic || (entry.trigger && entry.kind == BodyKind::Dynamic))
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    return flags;
}

bool simulatedAsDynamic(const Entry& entry) { return entry.kind == BodyKind::Dynamic && !entry.trigger; }

// Solid bodies held together by joints, directly or through others, never
// meet: a ragdoll's resting limbs touch each other all the time, and those
// contacts would fight the joints and cost most of a fallen crowd's step.
class ChainDispatcher final : public btCollisionDispatcher {
public:
    ChainDispatcher(btCollisionConfiguration* configuration, const std::vector<Entry>& entries,
                    const std::vector<BodyId>& chains)
        : btCollisionDispatcher(configuration), entries_(entries), chains_(chains) {
        setNearCallback(&nearCallback);
    }

    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override {
        const auto a = static_cast<std::size_t>(body0->getUserIndex());
        const auto b = static_cast<std::size_t>(body1->getUserIndex());
        if (a < chains_.size() && b < chains_.size() && chains_[a] == chains_[b] && !entries_[a].trigger &&
            !entries_[b].trigger)
            return false;
        return btCollisionDispatcher::needsCollision(body0, body1);
    }

private:
    // The broadphase pairs bodies whose boxes come within its slack; only
    // those whose own boxes touch get contact work. A pair
    // that has drifted apart drops its contact cache as well: Bullet wakes a
    // sleeping body whenever a kinematic one has a cache with it, so a
    // walker passing a fallen person would otherwise keep them awake.
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        const btBroadphaseProxy& a = *pair.m_pProxy0;
        const btBroadphaseProxy& b = *pair.m_pProxy1;
        if (!TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax)) {
            if (pair.m_algorithm != nullptr) {
                pair.m_algorithm->~btCollisionAlgorithm();
                dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
        defaultNearCallback(pair, dispatcher, info);
    }

    const std::vector<Entry>& entries_;
    const std::vector<BodyId>& chains_;  // by body: the first body of its jointed chain
};

class BulletPhysics final : public engine::physics::PhysicsBackend {
public:
    BulletPhysics() {
        world_.getPairCache()->setOverlapFilterCallback(&filter_);
        world_.setGravity(btVector3(0, -9.81f, 0));
        // Ragdolls of loosely limited joints settle as well with six solver
        // passes as with Bullet's ten, and the solver is most of a crowd's step.
        world_.getSolverInfo().m_numIterations = 6;
        // A body slower than Bullet's thresholds for half a second sleeps
        // (Bullet waits two): a knocked-over person lies still at once and
        // then costs nothing. (A setting of the whole library.)
        gDeactivationTime = 0.5f;
    }

    ~BulletPhysics() override {
        for (auto& joint : joints_) {
            if (joint) world_.removeConstraint(joint.get());
        }
        for (auto& entry : entries_) {
            if (entry.body && !entry.parked) world_.removeRigidBody(entry.body.get());
        }
    }

    BodyId createBody(const BodyDesc& desc) override {
        BodyId id;
        if (!free_.empty()) {
            id = free_.back();
            free_.pop_back();
        } else {
            id = static_cast<BodyId>(entries_.size());
            entries_.emplace_back();
        }
        Entry& entry = entries_[id];
        entry = Entry{};
        entry.kind = desc.kind;
        entry.trigger = desc.trigger;
        entry.group = desc.group;
        entry.mass = desc.mass;

        float volume = 0.0f;
        btVector3 weighted(0, 0, 0);
        float thinnest = 1e9f;
        for (const ShapeDesc& shape : desc.shapes) {
            const float v = volumeOf(shape);
            volume += v;
            weighted += toBt(shape.center) * v;
            thinnest = std::min(thinnest, smallestExtent(shape));
        }
        if (volume > 0.0f) entry.centerOfMass = weighted / volume;

        // One shape around the centre of mass goes in as it is: most bodies
        // (limbs, triggers, walls) are one shape, and a compound around a
        // single child only costs contact work.
        const bool single = desc.shapes.size() == 1 &&
                            (toBt(desc.shapes[0].center) - entry.centerOfMass).length2() < 1e-12f &&
                            std::abs(desc.shapes[0].rotation.w) > 1.0f - 1e-7f;
        if (desc.shapes.empty()) {
            entry.shape = std::make_unique<btEmptyShape>();
        } else if (single) {
            entry.shape = makeShape(desc.shapes[0]);
        } else {
            auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(desc.shapes.size()));
            for (const ShapeDesc& shape : desc.shapes) {
                entry.children.push_back(makeShape(shape));
                compound->addChildShape(
                    btTransform(toBt(shape.rotation), toBt(shape.center) - entry.centerOfMass),
                    entry.children.back().get());
            }
            entry.shape = std::move(compound);
        }
        entry.inertia = inertiaOf(entry, desc.mass);

        const bool dynamic = simulatedAsDynamic(entry);
        btRigidBody::btRigidBodyConstructionInfo info(dynamic ? desc.mass : 0.0f, nullptr, entry.shape.get(),
                                                      dynamic ? entry.inertia : btVector3(0, 0, 0));
        info.m_startWorldTransform = toBt(desc.pose) * shift(entry.centerOfMass);
        info.m_linearDamping = desc.linearDamping;
        info.m_angularDamping = desc.angularDamping;
        info.m_friction = 0.7f;
        info.m_rollingFriction = 0.02f;
        info.m_restitution = 0.0f;
        entry.body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *entry.body;
        body.setUserIndex(static_cast<int>(id));
        body.setCollisionFlags(collisionFlagsFor(entry));
        if (!desc.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        entry.rotationFrozen = desc.freezeRotation;
        entry.collidesWhileKinematic = desc.collidesWhileKinematic;
        if (desc.freezeRotation) body.setAngularFactor(0.0f);
        if (!desc.trigger && !desc.shapes.empty()) {
            // A body moving more than its own thickness in a step is swept,
            // so it cannot pass through a thin wall or the ground.
            body.setCcdMotionThreshold(thinnest * 2.0f);
            body.setCcdSweptSphereRadius(thinnest * 0.8f);
        }
        // A kinematic solid only ever meets dynamic bodies and triggers; it
        // joins the world when one comes near (see wakeNearby).
        entry.parked = parkable(entry);
        entry.parkedBefore = entry.parkedNow = desc.pose;
        if (!entry.parked) world_.addRigidBody(&body);
        settleActivation(entry);
        return id;
    }

    void destroyBody(BodyId id) override {
        Entry& entry = entries_.at(id);
        if (!entry.body) return;
        // A joint must never outlive a body it holds.
        for (auto& joint : joints_) {
            if (joint && (&joint->getRigidBodyA() == entry.body.get() ||
                          &joint->getRigidBodyB() == entry.body.get())) {
                world_.removeConstraint(joint.get());
                joint.reset();
            }
        }
        if (!entry.parked) world_.removeRigidBody(entry.body.get());
        entry = Entry{};
        free_.push_back(id);
        chainsDirty_ = true;
    }

    void setKind(BodyId id, BodyKind kind) override {
        Entry& entry = entries_.at(id);
        if (entry.kind == kind) return;
        btRigidBody& body = *entry.body;
        if (entry.parked) {
            // Bullet never saw it move: its speed comes from its last two poses.
            takeParkedPoses(entry);
            btVector3 linear, angular;
            btTransformUtil::calculateVelocity(body.getInterpolationWorldTransform(),
                                               body.getWorldTransform(), lastStep_, linear, angular);
            body.setLinearVelocity(linear);
            body.setAngularVelocity(angular);
        } else {
            world_.removeRigidBody(&body);
        }
        entry.parked = false;
        entry.quietSteps = 0;
        entry.kind = kind;
        if (simulatedAsDynamic(entry)) {
            body.setMassProps(entry.mass, entry.inertia);
        } else {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        body.setCollisionFlags(collisionFlagsFor(entry));
        body.updateInertiaTensor();
        body.setInterpolationWorldTransform(body.getWorldTransform());
        world_.addRigidBody(&body);
        settleActivation(entry);
    }

    void setMass(BodyId id, float mass) override {
        Entry& entry = entries_.at(id);
        entry.mass = mass;
        entry.inertia = inertiaOf(entry, mass);
        if (!simulatedAsDynamic(entry)) return;
        entry.body->setMassProps(mass, entry.inertia);
        entry.body->setCollisionFlags(collisionFlagsFor(entry));
        entry.body->updateInertiaTensor();
    }

    void setGravityEnabled(BodyId id, bool enabled) override {
        btRigidBody& body = *entries_.at(id).body;
        const int flags = body.getFlags();
        body.setFlags(enabled ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(enabled ? world_.getGravity() : btVector3(0, 0, 0));
        body.activate(true);
    }

    void setFreezeRotation(BodyId id, bool frozen) override {
        Entry& entry = entries_.at(id);
        entry.rotationFrozen = frozen;
        btRigidBody& body = *entry.body;
        body.setAngularFactor(frozen ? 0.0f : 1.0f);
        if (frozen) body.setAngularVelocity(btVector3(0, 0, 0));
    }

    void setCollidesWhileKinematic(BodyId id, bool collides) override {
        // Takes effect at the next step, where wakeNearby parks or unparks.
        entries_.at(id).collidesWhileKinematic = collides;
    }

    void setDamping(BodyId id, float linear, float angular) override {
        entries_.at(id).body->setDamping(linear, angular);
    }

    void setPose(BodyId id, const Pose& pose) override {
        Entry& entry = entries_.at(id);
        if (entry.parked) {
            entry.parkedBefore = entry.parkedNow;
            entry.parkedNow = pose;
            return;
        }
        const btTransform transform = toBt(pose) * shift(entry.centerOfMass);
        btRigidBody& body = *entry.body;
        body.setWorldTransform(transform);
        // A kinematic body keeps its last pose as "before", so the step
        // knows how fast it moved.
        if (entry.kind != BodyKind::Kinematic) body.setInterpolationWorldTransform(transform);
        if (simulatedAsDynamic(entry)) body.activate(true);
    }

    Pose pose(BodyId id) const override {
        const Entry& entry = entries_.at(id);
        if (entry.parked) return entry.parkedNow;
        const btTransform transform = entry.body->getWorldTransform() * shift(-entry.centerOfMass);
        return {toGlm(transform.getOrigin()), glm::normalize(toGlm(transform.getRotation()))};
    }

    glm::vec3 velocity(BodyId id) const override { return toGlm(entries_.at(id).body->getLinearVelocity()); }

    void setVelocity(BodyId id, const glm::vec3& velocity) override {
        btRigidBody& body = *entries_.at(id).body;
        body.setLinearVelocity(toBt(velocity));
        if (simulatedAsDynamic(entries_[id])) body.activate(true);
    }

    glm::vec3 angularVelocity(BodyId id) const override {
        return toGlm(entries_.at(id).body->getAngularVelocity());
    }

    void setAngularVelocity(BodyId id, const glm::vec3& velocity) override {
        Entry& entry = entries_.at(id);
        // Bullet would still turn a frozen body at a speed it is given.
        if (entry.rotationFrozen) return;
        entry.body->setAngularVelocity(toBt(velocity));
        if (simulatedAsDynamic(entry)) entry.body->activate(true);
    }

    bool isSleeping(BodyId id) const override {
        const Entry& entry = entries_.at(id);
        return simulatedAsDynamic(entry) && entry.body->getActivationState() == ISLAND_SLEEPING;
    }

    void setSleeping(BodyId id, bool sleeping) override {
        Entry& entry = entries_.at(id);
        if (!simulatedAsDynamic(entry)) return;
        btRigidBody& body = *entry.body;
        if (sleeping) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.setActivationState(ISLAND_SLEEPING);
        } else {
            body.activate(true);
        }
    }

    JointId createJoint(const JointDesc& desc) override {
        Entry& a = entries_.at(desc.a);
        btRigidBody& bodyA = *a.body;
        btRigidBody& bodyB = desc.b == engine::physics::kNoBody ? btTypedConstraint::getFixedBody()
                                                                : *entries_.at(desc.b).body;
        const btVector3 offsetB =
            desc.b == engine::physics::kNoBody ? btVector3(0, 0, 0) : entries_[desc.b].centerOfMass;
        btTransform frameA = shift(-a.centerOfMass) * toBt(desc.frameA);
        btTransform frameB = shift(-offsetB) * toBt(desc.frameB);

        std::unique_ptr<btTypedConstraint> constraint;
        if (desc.type == JointDesc::Type::Hinge) {
            // Bullet's hinge turns about the frame's z axis; ours about x.
            const btTransform zToX(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
            auto hinge =
                std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA * zToX, frameB * zToX, false);
            hinge->setLimit(desc.lowerTwist, desc.upperTwist, 0.9f, 0.3f, 1.0f);
            constraint = std::move(hinge);
        } else {
            // Bullet's cone-twist, the joint its own ragdolls use: fewer rows
            // for the solver than a six-way joint. Its twist range is centred,
            // so frame A is turned to the middle of ours.
            const float middle = 0.5f * (desc.lowerTwist + desc.upperTwist);
            const btTransform centred = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), -middle));
            auto cone = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, centred, frameB);
            // Its first swing turns about z, its second about y.
            cone->setLimit(desc.swing2, desc.swing1, 0.5f * (desc.upperTwist - desc.lowerTwist));
            constraint = std::move(cone);
        }
        world_.addConstraint(constraint.get(), true);
        JointId id;
        if (!freeJoints_.empty()) {
            id = freeJoints_.back();
            freeJoints_.pop_back();
            joints_[id] = std::move(constraint);
        } else {
            id = static_cast<JointId>(joints_.size());
            joints_.push_back(std::move(constraint));
        }
        bodyA.activate(true);
        chainsDirty_ = true;
        return id;
    }

    void destroyJoint(JointId id) override {
        if (id >= joints_.size()) return;
        if (joints_[id]) {
            world_.removeConstraint(joints_[id].get());
            joints_[id].reset();
            chainsDirty_ = true;
        }
        freeJoints_.push_back(id);
    }

    void setGravity(const glm::vec3& gravity) override { world_.setGravity(toBt(gravity)); }

    void step(float seconds) override {
        if (seconds > 0.0f) lastStep_ = seconds;
        wakeNearby(seconds);
        if (chainsDirty_) findChains();
        world_.stepSimulation(seconds, 0);
        collect();
    }

    void overlaps(std::vector<Overlap>& out) const override {
        out.assign(overlaps_.begin(), overlaps_.end());
    }
    int contactCount() const override { return contacts_; }

private:
    btVector3 inertiaOf(const Entry& entry, float mass) const {
        if (entry.shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
            // A body without colliders still turns like a small ball.
            return btVector3(1, 1, 1) * (0.4f * mass * 0.01f);
        }
        btVector3 inertia(0, 0, 0);
        entry.shape->calculateLocalInertia(mass, inertia);
        return inertia;
    }

    // Cells of 2 m that something dynamic or a trigger reaches this step,
    // in an open-addressing table reused from step to step.
    static constexpr float kCell = 2.0f;
    static constexpr std::size_t kMostCells = 1 << 14;

    static std::uint64_t cellKey(int x, int y, int z) {
        const auto part = [](int v) {
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) & 0x1fffffu);
        };
        return (part(x) << 42) | (part(y) << 21) | part(z);
    }

    using Cell = std::pair<std::uint64_t, std::uint64_t>;  // (generation, key)

    // The cell holding `key` this step, or the unused one where it would go;
    // the table is never more than half full, so there is always one.
    Cell& slotFor(std::uint64_t key) {
        const std::size_t mask = cells_.size() - 1;
        for (auto slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 50) & mask;;
             slot = (slot + 1) & mask) {
            Cell& cell = cells_[slot];
            if (cell.first != generation_ || cell.second == key) return cell;
        }
    }

    // False once the table is half full: then everything counts as near.
    bool markCell(std::uint64_t key) {
        Cell& cell = slotFor(key);
        if (cell.first == generation_) return true;
        cell = {generation_, key};
        return ++marked_ < cells_.size() / 2;
    }

    bool cellMarked(std::uint64_t key) { return slotFor(key).first == generation_; }

    static int cellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }

    // Brings parked kinematic solids into the world when a dynamic body or a
    // trigger comes within reach, and parks those nothing has neared for a
    // second. A walking crowd then costs Bullet nothing but where its
    // bodies touch something.
    void wakeNearby(float seconds) {
        ++generation_;
        marked_ = 0;
        bool everything = false;
        for (const Entry& entry : entries_) {
            if (!entry.body || entry.parked || (entry.kind != BodyKind::Dynamic && !entry.trigger)) continue;
            // A sleeping body counts too: a kinematic one walking into it
            // must be in the world to wake it.
            btVector3 low, high;
            entry.shape->getAabb(entry.body->getWorldTransform(), low, high);
            const btVector3 reach =
                btVector3(1, 1, 1) * (1.0f + 2.0f * seconds * entry.body->getLinearVelocity().length());
            low -= reach;
            high += reach;
            const int x0 = cellOf(low.x()), x1 = cellOf(high.x());
            const int y0 = cellOf(low.y()), y1 = cellOf(high.y());
            const int z0 = cellOf(low.z()), z1 = cellOf(high.z());
            const long long span = static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1);
            if (span > 4096) {
                everything = true;  // a huge trigger: nothing may sleep out of the world
                break;
            }
            for (int x = x0; x <= x1 && !everything; ++x)
                for (int y = y0; y <= y1 && !everything; ++y)
                    for (int z = z0; z <= z1 && !everything; ++z) everything = !markCell(cellKey(x, y, z));
            if (everything) break;
        }
        for (Entry& entry : entries_) {
            if (!entry.body || !parkable(entry)) continue;
            const glm::vec3 at =
                entry.parked ? entry.parkedNow.position : toGlm(entry.body->getWorldTransform().getOrigin());
            const bool near = !keptOut(entry) &&
                              (everything || cellMarked(cellKey(cellOf(at.x), cellOf(at.y), cellOf(at.z))));
            if (near) {
                entry.quietSteps = 0;
                if (entry.parked) {
                    takeParkedPoses(entry);
                    entry.parked = false;
                    world_.addRigidBody(entry.body.get());
                    settleActivation(entry);
                }
            } else if (!entry.parked && (keptOut(entry) || ++entry.quietSteps > kQuietSteps)) {
                world_.removeRigidBody(entry.body.get());
                entry.parkedBefore = entry.parkedNow = pose(static_cast<BodyId>(&entry - entries_.data()));
                entry.parked = true;
            }
        }
    }
    static constexpr int kQuietSteps = 50;

    // Hands a parked body's last two poses to Bullet, which reads its speed
    // from them.
    static void takeParkedPoses(Entry& entry) {
        entry.body->setInterpolationWorldTransform(toBt(entry.parkedBefore) * shift(entry.centerOfMass));
        entry.body->setWorldTransform(toBt(entry.parkedNow) * shift(entry.centerOfMass));
    }

    // Which jointed chain each body is in, by union-find over the joints.
    // A body whose chain changed forgets the contacts it had, so parts that
    // were touching before they were joined stop pushing each other.
    void findChains() {
        chainsDirty_ = false;
        previousChains_.assign(chains_.begin(), chains_.end());
        chains_.resize(entries_.size());
        for (std::size_t i = 0; i < chains_.size(); ++i) chains_[i] = static_cast<BodyId>(i);
        const auto root = [this](BodyId id) {
            while (chains_[id] != id) id = chains_[id] = chains_[chains_[id]];
            return id;
        };
        for (const auto& joint : joints_) {
            if (!joint) continue;
            const int a = joint->getRigidBodyA().getUserIndex();
            const int b = joint->getRigidBodyB().getUserIndex();
            if (a < 0 || b < 0) continue;  // held to the world
            const BodyId ra = root(static_cast<BodyId>(a));
            const BodyId rb = root(static_cast<BodyId>(b));
            if (ra != rb) chains_[std::max(ra, rb)] = std::min(ra, rb);
        }
        for (std::size_t i = 0; i < chains_.size(); ++i) {
            chains_[i] = root(static_cast<BodyId>(i));
            const bool changed = i >= previousChains_.size() || previousChains_[i] != chains_[i];
            btRigidBody* body = entries_[i].body.get();
            if (changed && body != nullptr && body->getBroadphaseHandle() != nullptr)
                broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(),
                                                                           &dispatcher_);
        }
    }

    void settleActivation(Entry& entry) {
        btRigidBody& body = *entry.body;
        if (entry.kind == BodyKind::Kinematic || entry.trigger) {
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else if (entry.kind == BodyKind::Dynamic) {
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
    }

    void collect() {
        overlaps_.clear();
        contacts_ = 0;
        const int manifolds = dispatcher_.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
            const int points = manifold->getNumContacts();
            if (points == 0) continue;
            ++contacts_;
            const int idA = manifold->getBody0()->getUserIndex();
            const int idB = manifold->getBody1()->getUserIndex();
            if (!entries_[static_cast<std::size_t>(idA)].trigger &&
                !entries_[static_cast<std::size_t>(idB)].trigger)
                continue;
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                if (point.getDistance() > 0.0f) continue;
                overlaps_.push_back({static_cast<BodyId>(idA), std::max(0, point.m_index0),
                                     static_cast<BodyId>(idB), std::max(0, point.m_index1)});
            }
        }
    }

    btDefaultCollisionConfiguration configuration_;
    std::vector<Entry> entries_;
    std::vector<BodyId> chains_;
    std::vector<BodyId> previousChains_;
    bool chainsDirty_ = false;
    ChainDispatcher dispatcher_{&configuration_, entries_, chains_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    PairFilter filter_{entries_};
    std::vector<BodyId> free_;
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
    std::vector<JointId> freeJoints_;
    std::vector<Overlap> overlaps_;
    int contacts_ = 0;
    std::vector<Cell> cells_ = std::vector<Cell>(kMostCells);
    std::uint64_t generation_ = 0;
    std::size_t marked_ = 0;
    float lastStep_ = 0.02f;
};

}  // namespace

std::unique_ptr<engine::physics::PhysicsBackend> makeBulletPhysics() {
    return std::make_unique<BulletPhysics>();
}

}  // namespace platform
