#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/detail/ComponentCast.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FiniteVector.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {
namespace {

bool samePose(const Pose& a, const Pose& b) {
    const glm::vec3 d = a.position - b.position;
    return glm::dot(d, d) < 1e-8f && std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-6f;
}

int depthOf(const GameObject& object) {
    int depth = 0;
    for (const GameObject* node = object.parent(); node != nullptr; node = node->parent()) ++depth;
    return depth;
}

// Drag as the scenes give it (slowing per second) as the fraction of speed
// lost per second that the backend takes.
float dampingOf(float drag) { return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f); }

BodyKind kindOf(const Rigidbody& body) {
    return body.isKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
}

}  // namespace

PhysicsWorld::PhysicsWorld(std::unique_ptr<PhysicsBackend> backend) : backend_(std::move(backend)) {
    if (backend_) backend_->setGravity(gravity_);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::running() {
    Runtime* runtime = Runtime::tryCurrent();
    return runtime != nullptr ? &runtime->physics() : nullptr;
}

bool PhysicsWorld::ready() {
    if (backend_) return true;
    if (!warned_) {
        warned_ = true;
        Debug::LogError(
            "no physics backend was given to the runtime: rigid bodies and colliders stay where they are and "
            "report no contacts");
    }
    return false;
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    if (!isFinite(gravity)) {
        Debug::LogError("gravity must be a finite vector; ignored");
        return;
    }
    gravity_ = gravity;
    if (backend_) backend_->setGravity(gravity);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats stats;
    bodies_.forEach([&](BodyHandle, const BodyRecord& body) { stats.bodies += body.id.empty() ? 0 : 1; });
    stats.colliders = static_cast<int>(colliders_.size());
    stats.contacts = backend_ ? backend_->contactCount() : 0;
    stats.triggerContacts = static_cast<int>(previous_.size());
    return stats;
}

PhysicsWorld::BodyRecord* PhysicsWorld::bodyRecord(BodyHandle body, const char* where) {
    BodyRecord* record = bodies_.find(body);
    if (record == nullptr) reportStale("rigid body", where, body);
    return record;
}

const PhysicsWorld::BodyRecord* PhysicsWorld::bodyRecord(BodyHandle body, const char* where) const {
    return const_cast<PhysicsWorld*>(this)->bodyRecord(body, where);
}

PhysicsWorld::ColliderRecord* PhysicsWorld::colliderRecord(ColliderHandle collider, const char* where) {
    ColliderRecord* record = colliders_.find(collider);
    if (record == nullptr) reportStale("collider", where, collider);
    return record;
}

PhysicsWorld::JointRecord* PhysicsWorld::jointRecord(JointHandle joint, const char* where) {
    JointRecord* record = joints_.find(joint);
    if (record == nullptr) reportStale("joint", where, joint);
    return record;
}

// ---------------------------------------------------------------- bodies

BodyHandle PhysicsWorld::add(Rigidbody& body) {
    if (!bodyOn(body.gameObject()).empty()) {
        Debug::LogError("'" + body.gameObject().path() +
                        "' already has a Rigidbody; the second one is left out of the physics step");
        return {};
    }
    if (!ready()) return {};
    BodyRecord record;
    record.component = &body;
    record.serial = nextSerial_++;
    structureDirty_ = true;
    orderDirty_ = true;
    return bodies_.insert(std::move(record));
}

std::optional<BodyMotion> PhysicsWorld::remove(BodyHandle handle) {
    BodyRecord* body = bodyRecord(handle, "removing a Rigidbody");
    if (body == nullptr) return std::nullopt;
    std::optional<BodyMotion> motion;
    if (!body->id.empty())
        motion = BodyMotion{backend_->velocity(body->id), backend_->angularVelocity(body->id)};
    dropBody(*body);
    // Its colliders stay in the world, now static or on a body further up;
    // its triggers get entries of their own again.
    for (const auto* list : {&body->solids, &body->triggers}) {
        for (const ColliderHandle c : *list) {
            ColliderRecord* collider = colliders_.find(c);
            if (collider == nullptr || collider->attached != handle) continue;
            collider->attached = {};
            collider->dirty = true;
        }
    }
    bodies_.erase(handle);
    structureDirty_ = true;
    orderDirty_ = true;
    jointsDirty_ = true;
    syncDirty_ = true;
    return motion;
}

void PhysicsWorld::settingsChanged(BodyHandle handle) {
    BodyRecord* body = bodyRecord(handle, "a Rigidbody setting");
    if (body == nullptr || body->id.empty()) return;
    const Rigidbody& view = *body->component;
    backend_->setMass(body->id, view.mass());
    backend_->setGravityEnabled(body->id, view.useGravity());
    backend_->setFreezeRotation(body->id, view.freezeRotation());
    if (body->leftOut && needsSync(*body)) syncPose(*body);
    syncDirty_ = true;
    backend_->setCollidesWhileKinematic(body->id, view.collidesWhileKinematic());
    backend_->setPushesWhileKinematic(body->id, view.pushesWhileKinematic());
    backend_->setDamping(body->id, dampingOf(view.drag()), dampingOf(view.angularDrag()));
}

void PhysicsWorld::kindChanged(BodyHandle handle) {
    BodyRecord* body = bodyRecord(handle, "isKinematic");
    if (body == nullptr) return;
    body->pendingForce = body->pendingAcceleration = body->pendingImpulse = body->pendingVelocityChange =
        glm::vec3(0.0f);
    orderDirty_ = true;
    jointsDirty_ = true;
    syncDirty_ = true;
    if (body->id.empty()) return;
    // A walking limb left out of the sync is put where its transform has it
    // before it starts to fall.
    if (body->leftOut && needsSync(*body)) syncPose(*body);
    // Where the transform has the body now, the next step takes from it;
    // until then the backend keeps the poses it knows the speed from.
    const BodyKind kind = kindOf(*body->component);
    backend_->setKind(body->id, kind);
    for (const ColliderHandle t : body->triggers) {
        const ColliderRecord* trigger = colliders_.find(t);
        if (trigger != nullptr && !trigger->entry.empty()) backend_->setKind(trigger->entry, kind);
    }
}

bool PhysicsWorld::isSimulated(BodyHandle handle) const {
    const BodyRecord* body = bodies_.find(handle);
    return body != nullptr && !body->id.empty();
}

glm::vec3 PhysicsWorld::velocity(BodyHandle handle) const {
    const BodyRecord* body = bodyRecord(handle, "velocity");
    return body != nullptr && !body->id.empty() ? backend_->velocity(body->id) : glm::vec3(0.0f);
}

void PhysicsWorld::setVelocity(BodyHandle handle, const glm::vec3& velocity) {
    const BodyRecord* body = bodyRecord(handle, "setVelocity");
    if (body != nullptr && !body->id.empty()) backend_->setVelocity(body->id, velocity);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyHandle handle) const {
    const BodyRecord* body = bodyRecord(handle, "angularVelocity");
    return body != nullptr && !body->id.empty() ? backend_->angularVelocity(body->id) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyHandle handle, const glm::vec3& velocity) {
    const BodyRecord* body = bodyRecord(handle, "setAngularVelocity");
    if (body != nullptr && !body->id.empty()) backend_->setAngularVelocity(body->id, velocity);
}

void PhysicsWorld::addForce(BodyHandle handle, const glm::vec3& force, ForceMode mode) {
    BodyRecord* body = bodyRecord(handle, "AddForce");
    if (body == nullptr) return;
    switch (mode) {
        case ForceMode::Force:
            body->pendingForce += force;
            break;
        case ForceMode::Acceleration:
            body->pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            body->pendingImpulse += force;
            break;
        case ForceMode::VelocityChange:
            body->pendingVelocityChange += force;
            break;
    }
}

bool PhysicsWorld::isSleeping(BodyHandle handle) const {
    const BodyRecord* body = bodyRecord(handle, "IsSleeping");
    return body != nullptr && !body->id.empty() && backend_->isSleeping(body->id);
}

void PhysicsWorld::setSleeping(BodyHandle handle, bool sleeping) {
    const BodyRecord* body = bodyRecord(handle, sleeping ? "Sleep" : "WakeUp");
    if (body != nullptr && !body->id.empty()) backend_->setSleeping(body->id, sleeping);
}

// ---------------------------------------------------------------- colliders

ColliderHandle PhysicsWorld::add(Collider& collider) {
    if (!ready()) return {};
    ColliderRecord record;
    record.component = &collider;
    record.serial = nextSerial_++;
    structureDirty_ = true;
    return colliders_.insert(std::move(record));
}

void PhysicsWorld::remove(ColliderHandle handle) {
    ColliderRecord* collider = colliderRecord(handle, "removing a collider");
    if (collider == nullptr) return;
    // Whatever it overlapped is forgotten without a message.
    forgetPairsOf(*collider->component);
    if (!collider->entry.empty()) dropEntry(*collider);
    if (BodyRecord* body = bodies_.find(collider->attached)) {
        body->shapesDirty = true;
        std::erase(body->solids, handle);
        std::erase(body->triggers, handle);
    }
    colliders_.erase(handle);
    structureDirty_ = true;
}

void PhysicsWorld::shapeChanged(ColliderHandle handle) {
    ColliderRecord* collider = colliderRecord(handle, "a collider's shape");
    if (collider == nullptr) return;
    collider->dirty = true;
    structureDirty_ = true;
}

Rigidbody* PhysicsWorld::attachedBody(ColliderHandle handle) const {
    const ColliderRecord* collider = colliders_.find(handle);
    if (collider == nullptr) return nullptr;
    const BodyRecord* body = bodies_.find(collider->attached);
    return body != nullptr ? body->component : nullptr;
}

// ---------------------------------------------------------------- joints

JointHandle PhysicsWorld::add(Joint& joint) {
    if (!ready()) return {};
    if (joint.gameObject().GetComponent<Rigidbody>() == nullptr) {
        Debug::LogError("joint on '" + joint.gameObject().path() +
                        "' needs a Rigidbody on the same object; it holds nothing until it has one");
    }
    JointRecord record;
    record.component = &joint;
    const JointHandle handle = joints_.insert(std::move(record));
    structureDirty_ = true;  // finds the joint's own body
    settingsChanged(handle);
    return handle;
}

void PhysicsWorld::remove(JointHandle handle) {
    JointRecord* joint = jointRecord(handle, "removing a joint");
    if (joint == nullptr) return;
    dropJoint(handle, *joint);
    joints_.erase(handle);
    jointsDirty_ = true;
}

void PhysicsWorld::settingsChanged(JointHandle handle) {
    JointRecord* joint = jointRecord(handle, "a joint setting");
    if (joint == nullptr) return;
    dropJoint(handle, *joint);
    jointsDirty_ = true;
    // The limits are measured from the pose the two bodies have now.
    const Joint& view = *joint->component;
    const Transform& own = view.transform();
    const glm::vec3 x = glm::normalize(view.axis());
    glm::vec3 y = view.secondaryAxis();
    y -= x * glm::dot(x, y);
    if (glm::dot(y, y) < 1e-8f)
        y = std::abs(x.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
    y = glm::normalize(y - x * glm::dot(x, y));
    const glm::vec3 z = glm::cross(x, y);
    const glm::quat localRotation = glm::quat_cast(glm::mat3(x, y, z));

    joint->frameA = {view.anchor() * own.lossyScale(), localRotation};
    const Pose world{own.TransformPoint(view.anchor()), own.rotation() * localRotation};
    if (const Rigidbody* other = view.connectedBody()) {
        const Pose otherPose = worldPose(other->transform());
        const glm::quat inverse = glm::inverse(otherPose.rotation);
        joint->frameB = {inverse * (world.position - otherPose.position),
                         glm::normalize(inverse * world.rotation)};
    } else {
        joint->frameB = world;
    }
}

// ---------------------------------------------------------------- structure

BodyHandle PhysicsWorld::bodyOn(const GameObject& object) const {
    // Asked for every collider and joint each time the world's structure
    // changes: the cast remembers which component types are bodies.
    for (const auto& component : object.components()) {
        const auto* body = detail::componentCast<const Rigidbody>(component.get());
        if (body != nullptr && bodies_.contains(body->handle())) return body->handle();
    }
    return {};
}

BodyHandle PhysicsWorld::bodyAbove(const GameObject& object) const {
    for (const GameObject* node = &object; node != nullptr; node = node->parent()) {
        const BodyHandle body = bodyOn(*node);
        if (!body.empty()) return body;
    }
    return {};
}

void PhysicsWorld::rebuild() {
    structureDirty_ = false;
    jointsDirty_ = true;
    syncDirty_ = true;
    colliders_.forEach([&](ColliderHandle, ColliderRecord& collider) {
        const BodyHandle attached = bodyAbove(collider.component->gameObject());
        if (attached != collider.attached) {
            if (BodyRecord* before = bodies_.find(collider.attached)) before->shapesDirty = true;
            if (BodyRecord* after = bodies_.find(attached)) after->shapesDirty = true;
            collider.attached = attached;
            collider.dirty = true;
        }
        if (BodyRecord* body = bodies_.find(attached); collider.dirty && body != nullptr)
            body->shapesDirty = true;
    });
    bodies_.forEach([&](BodyHandle, BodyRecord& body) {
        if (body.shapesDirty || body.id.empty()) {
            body.shapesDirty = true;
            body.solids.clear();
            body.triggers.clear();
        }
    });
    colliders_.forEach([&](ColliderHandle handle, ColliderRecord& collider) {
        BodyRecord* body = bodies_.find(collider.attached);
        if (body == nullptr || !body->shapesDirty) return;
        (collider.component->isTrigger() ? body->triggers : body->solids).push_back(handle);
    });
    bodies_.forEach([&](BodyHandle handle, BodyRecord& body) {
        if (body.shapesDirty) rebuildBody(handle, body);
    });
    joints_.forEach(
        [&](JointHandle, JointRecord& joint) { joint.own = bodyOn(joint.component->gameObject()); });
    colliders_.forEach([&](ColliderHandle handle, ColliderRecord& collider) {
        const bool ownEntry = collider.component->isTrigger() || collider.attached.empty();
        if (ownEntry && (collider.entry.empty() || collider.dirty)) {
            rebuildEntry(handle, collider);
        } else if (!ownEntry && !collider.entry.empty()) {
            dropEntry(collider);
        }
        collider.dirty = false;
    });
}

void PhysicsWorld::rebuildBody(BodyHandle handle, BodyRecord& body) {
    const Rigidbody& view = *body.component;
    glm::vec3 velocity = view.velocity();
    glm::vec3 angular = view.angularVelocity();
    if (!body.id.empty()) {
        velocity = backend_->velocity(body.id);
        angular = backend_->angularVelocity(body.id);
        dropBody(body);
    }
    const Pose pose = worldPose(view.transform());
    shapeScratch_.clear();
    std::erase_if(body.solids, [&](ColliderHandle c) {
        ColliderRecord& collider = *colliders_.find(c);
        const Collider& shapeOf = *collider.component;
        ShapeDesc shape;
        if (!shapeOf.describe(shapeOf.transform().lossyScale(), shape)) {
            Debug::LogError("collider on '" + shapeOf.gameObject().path() +
                            "' has no size at its scale; it is left out of the physics step");
            return true;
        }
        if (&shapeOf.gameObject() != &view.gameObject())
            shape = inBodyFrame(shape, worldPose(shapeOf.transform()), pose);
        collider.shapeIndex = static_cast<int>(shapeScratch_.size());
        shapeScratch_.push_back(shape);
        return false;
    });

    BodyDesc desc;
    desc.kind = kindOf(view);
    desc.mass = view.mass();
    desc.pose = pose;
    desc.useGravity = view.useGravity();
    desc.freezeRotation = view.freezeRotation();
    desc.collidesWhileKinematic = view.collidesWhileKinematic();
    desc.pushesWhileKinematic = view.pushesWhileKinematic();
    desc.linearDamping = dampingOf(view.drag());
    desc.angularDamping = dampingOf(view.angularDrag());
    desc.shapes = shapeScratch_;
    desc.group = body.serial;
    body.id = backend_->createBody(desc);
    setOwner(body.id, {handle, {}});
    body.written = pose;
    body.shapesDirty = false;
    if (!view.isKinematic()) {
        backend_->setVelocity(body.id, velocity);
        backend_->setAngularVelocity(body.id, angular);
    }
    orderDirty_ = true;
    // Triggers riding on the body take its kind.
    for (const ColliderHandle t : body.triggers) colliders_.find(t)->dirty = true;
}

void PhysicsWorld::rebuildEntry(ColliderHandle handle, ColliderRecord& collider) {
    if (!collider.entry.empty()) dropEntry(collider);
    const Collider& view = *collider.component;
    ShapeDesc shape;
    if (!view.describe(view.transform().lossyScale(), shape)) {
        Debug::LogError("collider on '" + view.gameObject().path() +
                        "' has no size at its scale; it is left out of the physics step");
        return;
    }
    BodyDesc desc;
    const BodyRecord* body = bodies_.find(collider.attached);
    desc.kind = body != nullptr ? kindOf(*body->component) : BodyKind::Static;
    desc.trigger = view.isTrigger();
    desc.mass = 0.0f;
    desc.pose = worldPose(view.transform());
    desc.shapes = std::span<const ShapeDesc>(&shape, 1);
    desc.group = body != nullptr ? body->serial : 0;
    collider.entry = backend_->createBody(desc);
    collider.shapeIndex = 0;
    collider.written = desc.pose;
    setOwner(collider.entry, {{}, handle});
}

void PhysicsWorld::setOwner(BodyId id, Owner owner) {
    if (id.index >= owners_.size()) owners_.resize(id.index + 1);
    owners_[id.index] = owner;
}

void PhysicsWorld::dropBody(BodyRecord& body) {
    if (body.id.empty()) return;
    while (!body.joints.empty()) {
        const JointHandle handle = body.joints.back();
        dropJoint(handle, *joints_.find(handle));
    }
    backend_->destroyBody(body.id);
    owners_[body.id.index] = {};
    body.id = {};
    orderDirty_ = true;
}

void PhysicsWorld::dropEntry(ColliderRecord& collider) {
    backend_->destroyBody(collider.entry);
    owners_[collider.entry.index] = {};
    collider.entry = {};
}

void PhysicsWorld::dropJoint(JointHandle handle, JointRecord& joint) {
    if (joint.id.empty()) return;
    backend_->destroyJoint(joint.id);
    joint.id = {};
    for (const BodyHandle held : {joint.builtOwn, joint.builtOther}) {
        if (BodyRecord* body = bodies_.find(held)) std::erase(body->joints, handle);
    }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::step(float seconds) {
    begun_.clear();
    if (!backend_ || !autoSimulation_) return;
    if (structureDirty_) rebuild();
    syncIn(seconds);
    if (jointsDirty_) syncJoints();
    backend_->step(seconds);
    writeBack();
    collectContacts();
}

bool PhysicsWorld::needsSync(const BodyRecord& body) const {
    const Rigidbody& view = *body.component;
    return !view.isKinematic() || view.collidesWhileKinematic() || !body.triggers.empty();
}

void PhysicsWorld::syncPose(BodyRecord& body) {
    // Twice: a body that was left out of the sync has no speed to keep.
    const Pose pose = worldPose(body.component->transform());
    backend_->setPose(body.id, pose);
    backend_->setPose(body.id, pose);
    body.written = pose;
    body.leftOut = false;
}

void PhysicsWorld::syncIn(float seconds) {
    if (syncDirty_) {
        syncDirty_ = false;
        synced_.clear();
        bodies_.forEach([&](BodyHandle handle, BodyRecord& body) {
            if (body.id.empty()) return;
            body.leftOut = !needsSync(body);
            if (!body.leftOut) synced_.push_back(handle);
        });
    }
    poses_.begin();
    for (const BodyHandle handle : synced_) {
        BodyRecord& body = *bodies_.find(handle);
        const Rigidbody& view = *body.component;
        const Pose pose = poses_.of(view.transform());
        if (view.isKinematic()) {
            backend_->setPose(body.id, pose);
            body.written = pose;
            continue;
        }
        // A script moved the body (or its parent did): it jumps there.
        if (!samePose(pose, body.written)) {
            backend_->setPose(body.id, pose);
            body.written = pose;
        }
        const float mass = view.mass();
        const glm::vec3 change = (body.pendingForce / mass + body.pendingAcceleration) * seconds +
                                 body.pendingImpulse / mass + body.pendingVelocityChange;
        if (change != glm::vec3(0.0f)) {
            backend_->setVelocity(body.id, backend_->velocity(body.id) + change);
            body.pendingForce = body.pendingAcceleration = body.pendingImpulse = body.pendingVelocityChange =
                glm::vec3(0.0f);
        }
    }
    colliders_.forEach([&](ColliderHandle, ColliderRecord& collider) {
        if (collider.entry.empty()) return;
        const Pose pose = poses_.of(collider.component->transform());
        if (!samePose(pose, collider.written)) {
            backend_->setPose(collider.entry, pose);
            collider.written = pose;
        }
    });
}

void PhysicsWorld::syncJoints() {
    jointsDirty_ = false;
    joints_.forEach([&](JointHandle handle, JointRecord& joint) {
        const Joint& view = *joint.component;
        const BodyRecord* own = bodies_.find(joint.own);
        if (own != nullptr && own->id.empty()) own = nullptr;
        const Rigidbody* otherView = view.connectedBody();
        const BodyHandle otherHandle = otherView != nullptr ? otherView->handle() : BodyHandle{};
        const BodyRecord* other = bodies_.find(otherHandle);
        const bool otherReady =
            otherView != nullptr ? other != nullptr && !other->id.empty() : !view.connectionGiven();
        const bool wanted =
            own != nullptr && otherReady && own != other &&
            (!own->component->isKinematic() || (other != nullptr && !otherView->isKinematic()));
        const BodyId a = own != nullptr ? own->id : kNoBody;
        const BodyId b = other != nullptr ? other->id : kNoBody;
        if (!joint.id.empty() && (!wanted || joint.builtA != a || joint.builtB != b))
            dropJoint(handle, joint);
        if (!wanted || !joint.id.empty()) return;
        JointDesc desc;
        view.describe(desc);
        desc.a = a;
        desc.b = b;
        desc.frameA = joint.frameA;
        desc.frameB = joint.frameB;
        joint.id = backend_->createJoint(desc);
        joint.builtA = a;
        joint.builtB = b;
        joint.builtOwn = joint.own;
        joint.builtOther = otherHandle;
        bodies_.find(joint.own)->joints.push_back(handle);
        if (BodyRecord* held = bodies_.find(otherHandle)) held->joints.push_back(handle);
    });
}

void PhysicsWorld::writeBack() {
    if (orderDirty_) {
        writeOrder_.clear();
        bodies_.forEach([&](BodyHandle handle, BodyRecord& body) {
            if (body.id.empty() || body.component->isKinematic()) return;
            body.depth = depthOf(body.component->gameObject());
            writeOrder_.push_back(handle);
        });
        // Parents first: a child's world pose is set against its parent's new one.
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [&](BodyHandle a, BodyHandle b) {
            return bodies_.find(a)->depth < bodies_.find(b)->depth;
        });
        orderDirty_ = false;
    }
    frames_.begin();
    for (const BodyHandle handle : writeOrder_) {
        BodyRecord& body = *bodies_.find(handle);
        if (backend_->isSleeping(body.id)) continue;
        const Pose pose = backend_->pose(body.id);
        frames_.place(body.component->transform(), pose);
        body.written = pose;
    }
}

Collider* PhysicsWorld::colliderAt(BodyId id, int shape) const {
    if (id.index >= owners_.size()) return nullptr;
    const Owner& owner = owners_[id.index];
    if (const ColliderRecord* collider = colliders_.find(owner.collider)) return collider->component;
    const BodyRecord* body = bodies_.find(owner.body);
    if (body == nullptr) return nullptr;
    for (const ColliderHandle c : body->solids) {
        const ColliderRecord& collider = *colliders_.find(c);
        if (collider.shapeIndex == shape) return collider.component;
    }
    return body->solids.size() == 1 ? colliders_.find(body->solids.front())->component : nullptr;
}

void PhysicsWorld::collectContacts() {
    backend_->overlaps(overlaps_);
    current_.clear();
    for (const Overlap& overlap : overlaps_) {
        Collider* a = colliderAt(overlap.a, overlap.shapeA);
        Collider* b = colliderAt(overlap.b, overlap.shapeB);
        if (a == nullptr || b == nullptr || a == b) continue;
        std::uint32_t serialA = colliders_.find(a->handle())->serial;
        std::uint32_t serialB = colliders_.find(b->handle())->serial;
        if (serialA > serialB) {
            std::swap(a, b);
            std::swap(serialA, serialB);
        }
        current_.push_back({(static_cast<std::uint64_t>(serialA) << 32) | serialB, a, b});
    }
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
    // Contacts that were not there in the step before began now.
    auto before = previous_.begin();
    for (const Pair& pair : current_) {
        while (before != previous_.end() && before->key < pair.key) ++before;
        if (before == previous_.end() || before->key != pair.key) begun_.push_back({pair.a, pair.b});
    }
    std::swap(previous_, current_);
}

void PhysicsWorld::forgetPairsOf(const Collider& collider) {
    std::erase_if(previous_, [&](const Pair& pair) { return pair.a == &collider || pair.b == &collider; });
}

}  // namespace engine::physics
