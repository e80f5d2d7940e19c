#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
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

}  // namespace

PhysicsWorld::PhysicsWorld(std::unique_ptr<PhysicsBackend> backend) : backend_(std::move(backend)) {
    if (backend_) backend_->setGravity(gravity_);
}

PhysicsWorld::~PhysicsWorld() {
    for (Joint* joint : joints_) joint->registered_ = false;
    for (Collider* collider : colliders_) collider->registered_ = false;
    for (Rigidbody* body : bodies_) body->registered_ = false;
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
    for (const Rigidbody* body : bodies_) stats.bodies += body->id_ != kNoBody ? 1 : 0;
    stats.colliders = static_cast<int>(colliders_.size());
    stats.contacts = backend_ ? backend_->contactCount() : 0;
    stats.triggerContacts = static_cast<int>(previous_.size());
    return stats;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::add(Rigidbody& body) {
    if (body.registered_) return;
    if (registeredBodyOn(body.gameObject()) != nullptr) {
        Debug::LogError("'" + body.gameObject().path() +
                        "' already has a Rigidbody; the second one is left out of the physics step");
        return;
    }
    if (!ready()) return;
    body.registered_ = true;
    body.shapesDirty_ = true;
    body.serial_ = nextSerial_++;
    bodies_.push_back(&body);
    structureDirty_ = true;
    orderDirty_ = true;
}

void PhysicsWorld::remove(Rigidbody& body) {
    if (!body.registered_) return;
    dropBody(body);
    // Its colliders stay in the world, now static or on a body further up;
    // its triggers get entries of their own again.
    for (Collider* collider : colliders_) {
        if (collider->attached_ != &body) continue;
        collider->attached_ = nullptr;
        if (collider->isTrigger_) collider->dirty_ = true;
    }
    body.solids_.clear();
    body.triggers_.clear();
    std::erase(bodies_, &body);
    std::erase(writeOrder_, &body);
    body.registered_ = false;
    structureDirty_ = true;
}

void PhysicsWorld::settingsChanged(Rigidbody& body) {
    if (body.id_ == kNoBody) return;
    backend_->setMass(body.id_, body.mass_);
    backend_->setGravityEnabled(body.id_, body.useGravity_);
    backend_->setFreezeRotation(body.id_, body.freezeRotation_);
    backend_->setCollidesWhileKinematic(body.id_, body.collidesWhileKinematic_);
    backend_->setDamping(body.id_, dampingOf(body.drag_), dampingOf(body.angularDrag_));
}

void PhysicsWorld::kindChanged(Rigidbody& body) {
    body.pendingForce_ = body.pendingAcceleration_ = body.pendingImpulse_ = body.pendingVelocityChange_ =
        glm::vec3(0.0f);
    orderDirty_ = true;
    if (body.id_ == kNoBody) return;
    // Where the transform has the body now, the next step takes from it;
    // until then the backend keeps the poses it knows the speed from.
    backend_->setKind(body.id_, body.kind());
    for (Collider* trigger : body.triggers_) {
        if (trigger->entry_ != kNoBody) backend_->setKind(trigger->entry_, body.kind());
    }
}

void PhysicsWorld::add(Collider& collider) {
    if (collider.registered_ || !ready()) return;
    collider.registered_ = true;
    collider.dirty_ = true;
    collider.serial_ = nextSerial_++;
    collider.attached_ = nullptr;
    colliders_.push_back(&collider);
    structureDirty_ = true;
}

void PhysicsWorld::remove(Collider& collider) {
    if (!collider.registered_) return;
    // Whatever it overlapped is forgotten without a message.
    forgetPairsOf(collider);
    if (collider.entry_ != kNoBody) dropEntry(collider);
    if (Rigidbody* body = collider.attached_) {
        body->shapesDirty_ = true;
        std::erase(body->solids_, &collider);
        std::erase(body->triggers_, &collider);
    }
    collider.attached_ = nullptr;
    std::erase(colliders_, &collider);
    collider.registered_ = false;
    structureDirty_ = true;
}

void PhysicsWorld::shapeChanged(Collider& collider) {
    collider.dirty_ = true;
    structureDirty_ = true;
}

void PhysicsWorld::add(Joint& joint) {
    if (joint.registered_ || !ready()) return;
    if (joint.gameObject().GetComponent<Rigidbody>() == nullptr) {
        Debug::LogError("joint on '" + joint.gameObject().path() +
                        "' needs a Rigidbody on the same object; it holds nothing until it has one");
    }
    joint.registered_ = true;
    joints_.push_back(&joint);
    structureDirty_ = true;  // finds the joint's own body
    settingsChanged(joint);
}

void PhysicsWorld::remove(Joint& joint) {
    if (!joint.registered_) return;
    dropJoint(joint);
    std::erase(joints_, &joint);
    joint.registered_ = false;
    joint.own_ = nullptr;
}

void PhysicsWorld::settingsChanged(Joint& joint) {
    dropJoint(joint);
    // The limits are measured from the pose the two bodies have now.
    const Transform& own = joint.transform();
    const glm::vec3 x = glm::normalize(joint.axis_);
    glm::vec3 y = joint.secondaryAxis();
    y -= x * glm::dot(x, y);
    if (glm::dot(y, y) < 1e-8f)
        y = std::abs(x.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
    y = glm::normalize(y - x * glm::dot(x, y));
    const glm::vec3 z = glm::cross(x, y);
    const glm::quat localRotation = glm::quat_cast(glm::mat3(x, y, z));

    joint.frameA_ = {joint.anchor_ * own.lossyScale(), localRotation};
    const Pose world{own.TransformPoint(joint.anchor_), own.rotation() * localRotation};
    if (Rigidbody* other = joint.connected_.get()) {
        const Pose otherPose = worldPose(other->transform());
        const glm::quat inverse = glm::inverse(otherPose.rotation);
        joint.frameB_ = {inverse * (world.position - otherPose.position),
                         glm::normalize(inverse * world.rotation)};
    } else {
        joint.frameB_ = world;
    }
}

// ---------------------------------------------------------------- structure

Rigidbody* PhysicsWorld::registeredBodyOn(const GameObject& object) {
    for (const auto& component : object.components()) {
        auto* body = dynamic_cast<Rigidbody*>(component.get());
        if (body != nullptr && body->registered_) return body;
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::bodyAbove(const GameObject& object) {
    for (const GameObject* node = &object; node != nullptr; node = node->parent()) {
        if (Rigidbody* body = registeredBodyOn(*node)) return body;
    }
    return nullptr;
}

void PhysicsWorld::rebuild() {
    structureDirty_ = false;
    for (Collider* collider : colliders_) {
        Rigidbody* attached = bodyAbove(collider->gameObject());
        if (attached != collider->attached_) {
            if (collider->attached_ != nullptr) collider->attached_->shapesDirty_ = true;
            if (attached != nullptr) attached->shapesDirty_ = true;
            collider->attached_ = attached;
            collider->dirty_ = true;
        }
        if (collider->dirty_ && attached != nullptr) attached->shapesDirty_ = true;
    }
    for (Rigidbody* body : bodies_) {
        if (body->shapesDirty_ || body->id_ == kNoBody) {
            body->shapesDirty_ = true;
            body->solids_.clear();
            body->triggers_.clear();
        }
    }
    for (Collider* collider : colliders_) {
        Rigidbody* body = collider->attached_;
        if (body == nullptr || !body->shapesDirty_) continue;
        (collider->isTrigger_ ? body->triggers_ : body->solids_).push_back(collider);
    }
    for (Rigidbody* body : bodies_) {
        if (body->shapesDirty_) rebuildBody(*body);
    }
    for (Joint* joint : joints_) joint->own_ = registeredBodyOn(joint->gameObject());
    for (Collider* collider : colliders_) {
        const bool ownEntry = collider->isTrigger_ || collider->attached_ == nullptr;
        if (ownEntry && (collider->entry_ == kNoBody || collider->dirty_)) {
            rebuildEntry(*collider);
        } else if (!ownEntry && collider->entry_ != kNoBody) {
            dropEntry(*collider);
        }
        collider->dirty_ = false;
    }
}

void PhysicsWorld::rebuildBody(Rigidbody& body) {
    glm::vec3 velocity = body.velocity_;
    glm::vec3 angular = body.angularVelocity_;
    if (body.id_ != kNoBody) {
        velocity = backend_->velocity(body.id_);
        angular = backend_->angularVelocity(body.id_);
        dropBody(body);
    }
    const Pose pose = worldPose(body.transform());
    const glm::quat inverse = glm::inverse(pose.rotation);
    shapeScratch_.clear();
    std::erase_if(body.solids_, [&](Collider* collider) {
        ShapeDesc shape;
        if (!collider->describe(collider->transform().lossyScale(), shape)) {
            Debug::LogError("collider on '" + collider->gameObject().path() +
                            "' has no size at its scale; it is left out of the physics step");
            return true;
        }
        if (&collider->gameObject() != &body.gameObject()) {
            const Pose own = worldPose(collider->transform());
            shape.center = inverse * (own.position + own.rotation * shape.center - pose.position);
            shape.rotation = glm::normalize(inverse * own.rotation * shape.rotation);
        }
        collider->shapeIndex_ = static_cast<int>(shapeScratch_.size());
        shapeScratch_.push_back(shape);
        return false;
    });

    BodyDesc desc;
    desc.kind = body.kind();
    desc.mass = body.mass_;
    desc.pose = pose;
    desc.useGravity = body.useGravity_;
    desc.freezeRotation = body.freezeRotation_;
    desc.collidesWhileKinematic = body.collidesWhileKinematic_;
    desc.linearDamping = dampingOf(body.drag_);
    desc.angularDamping = dampingOf(body.angularDrag_);
    desc.shapes = shapeScratch_;
    desc.group = body.serial_;
    body.id_ = backend_->createBody(desc);
    setOwner(body.id_, {&body, nullptr});
    body.written_ = pose;
    body.shapesDirty_ = false;
    if (!body.isKinematic_) {
        backend_->setVelocity(body.id_, velocity);
        backend_->setAngularVelocity(body.id_, angular);
    }
    orderDirty_ = true;
    // Triggers riding on the body take its kind.
    for (Collider* trigger : body.triggers_) trigger->dirty_ = true;
}

void PhysicsWorld::rebuildEntry(Collider& collider) {
    if (collider.entry_ != kNoBody) dropEntry(collider);
    ShapeDesc shape;
    if (!collider.describe(collider.transform().lossyScale(), shape)) {
        Debug::LogError("collider on '" + collider.gameObject().path() +
                        "' has no size at its scale; it is left out of the physics step");
        return;
    }
    BodyDesc desc;
    Rigidbody* body = collider.attached_;
    desc.kind = body != nullptr ? body->kind() : BodyKind::Static;
    desc.trigger = collider.isTrigger_;
    desc.mass = 0.0f;
    desc.pose = worldPose(collider.transform());
    desc.shapes = std::span<const ShapeDesc>(&shape, 1);
    desc.group = body != nullptr ? body->serial_ : 0;
    collider.entry_ = backend_->createBody(desc);
    collider.shapeIndex_ = 0;
    collider.written_ = desc.pose;
    setOwner(collider.entry_, {nullptr, &collider});
}

void PhysicsWorld::setOwner(BodyId id, Owner owner) {
    if (id >= owners_.size()) owners_.resize(id + 1);
    owners_[id] = owner;
}

void PhysicsWorld::dropBody(Rigidbody& body) {
    if (body.id_ == kNoBody) return;
    dropJointsOf(body.id_);
    backend_->destroyBody(body.id_);
    owners_[body.id_] = {};
    body.id_ = kNoBody;
    orderDirty_ = true;
}

void PhysicsWorld::dropEntry(Collider& collider) {
    backend_->destroyBody(collider.entry_);
    owners_[collider.entry_] = {};
    collider.entry_ = kNoBody;
}

void PhysicsWorld::dropJointsOf(BodyId id) {
    for (Joint* joint : joints_) {
        if (joint->built_ && (joint->builtA_ == id || joint->builtB_ == id)) dropJoint(*joint);
    }
}

void PhysicsWorld::dropJoint(Joint& joint) {
    if (!joint.built_) return;
    backend_->destroyJoint(joint.id_);
    joint.built_ = false;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::step(float seconds) {
    begun_.clear();
    if (!backend_ || !autoSimulation_) return;
    if (structureDirty_) rebuild();
    syncIn(seconds);
    syncJoints();
    backend_->step(seconds);
    writeBack();
    collectContacts();
}

void PhysicsWorld::syncIn(float seconds) {
    poses_.begin();
    for (Rigidbody* body : bodies_) {
        if (body->id_ == kNoBody) continue;
        const Pose pose = poses_.of(body->transform());
        if (body->isKinematic_) {
            backend_->setPose(body->id_, pose);
            body->written_ = pose;
            continue;
        }
        // A script moved the body (or its parent did): it jumps there.
        if (!samePose(pose, body->written_)) {
            backend_->setPose(body->id_, pose);
            body->written_ = pose;
        }
        const glm::vec3 change = (body->pendingForce_ / body->mass_ + body->pendingAcceleration_) * seconds +
                                 body->pendingImpulse_ / body->mass_ + body->pendingVelocityChange_;
        if (change != glm::vec3(0.0f)) {
            backend_->setVelocity(body->id_, backend_->velocity(body->id_) + change);
            body->pendingForce_ = body->pendingAcceleration_ = body->pendingImpulse_ =
                body->pendingVelocityChange_ = glm::vec3(0.0f);
        }
    }
    for (Collider* collider : colliders_) {
        if (collider->entry_ == kNoBody) continue;
        const Pose pose = poses_.of(collider->transform());
        if (!samePose(pose, collider->written_)) {
            backend_->setPose(collider->entry_, pose);
            collider->written_ = pose;
        }
    }
}

void PhysicsWorld::syncJoints() {
    for (Joint* joint : joints_) {
        Rigidbody* own = joint->own_ != nullptr && joint->own_->id_ != kNoBody ? joint->own_ : nullptr;
        Rigidbody* other = joint->connected_.get();
        const bool otherReady = other != nullptr ? other->id_ != kNoBody : !joint->connectedGiven_;
        const bool wanted = own != nullptr && otherReady && own != other &&
                            (!own->isKinematic_ || (other != nullptr && !other->isKinematic_));
        const BodyId a = own != nullptr ? own->id_ : kNoBody;
        const BodyId b = other != nullptr ? other->id_ : kNoBody;
        if (joint->built_ && (!wanted || joint->builtA_ != a || joint->builtB_ != b)) dropJoint(*joint);
        if (!wanted || joint->built_) continue;
        JointDesc desc;
        joint->describe(desc);
        desc.a = a;
        desc.b = b;
        desc.frameA = joint->frameA_;
        desc.frameB = joint->frameB_;
        joint->id_ = backend_->createJoint(desc);
        joint->built_ = true;
        joint->builtA_ = a;
        joint->builtB_ = b;
    }
}

void PhysicsWorld::writeBack() {
    if (orderDirty_) {
        writeOrder_.clear();
        for (Rigidbody* body : bodies_) {
            if (body->id_ == kNoBody || body->isKinematic_) continue;
            body->depth_ = depthOf(body->gameObject());
            writeOrder_.push_back(body);
        }
        // Parents first: a child's world pose is set against its parent's new one.
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
        orderDirty_ = false;
    }
    for (Rigidbody* body : writeOrder_) {
        if (backend_->isSleeping(body->id_)) continue;
        const Pose pose = backend_->pose(body->id_);
        Transform& transform = body->transform();
        transform.setPosition(pose.position);
        transform.setRotation(pose.rotation);
        body->written_ = pose;
    }
}

Collider* PhysicsWorld::colliderAt(BodyId id, int shape) const {
    if (id >= owners_.size()) return nullptr;
    const Owner& owner = owners_[id];
    if (owner.collider != nullptr) return owner.collider;
    if (owner.body == nullptr) return nullptr;
    for (Collider* collider : owner.body->solids_) {
        if (collider->shapeIndex_ == shape) return collider;
    }
    return owner.body->solids_.size() == 1 ? owner.body->solids_.front() : nullptr;
}

void PhysicsWorld::collectContacts() {
    backend_->overlaps(overlaps_);
    current_.clear();
    for (const Overlap& overlap : overlaps_) {
        Collider* a = colliderAt(overlap.a, overlap.shapeA);
        Collider* b = colliderAt(overlap.b, overlap.shapeB);
        if (a == nullptr || b == nullptr || a == b) continue;
        if (a->serial_ > b->serial_) std::swap(a, b);
        current_.push_back({(static_cast<std::uint64_t>(a->serial_) << 32) | b->serial_, a, b});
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
