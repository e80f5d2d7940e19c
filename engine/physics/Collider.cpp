#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/physics/FiniteVector.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {
Collider::~Collider() {
    if (PhysicsWorld* physics = world()) physics->remove(handle_);
}

void Collider::OnEnable() {
    if (handle_.empty()) handle_ = Runtime::current().physics().add(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* physics = world()) physics->remove(handle_);
    handle_ = {};
}

PhysicsWorld* Collider::world() const { return PhysicsWorld::holding(handle_); }

Rigidbody* Collider::attachedRigidbody() const {
    const PhysicsWorld* physics = world();
    return physics != nullptr ? physics->attachedBody(handle_) : nullptr;
}

void Collider::shapeChanged() {
    if (PhysicsWorld* physics = world()) physics->shapeChanged(handle_);
}

bool Collider::validSize(float value, const char* what) const {
    if (std::isfinite(value) && value > 0.0f) return true;
    const ClassInfo* cls = Registry::classOf(*this);
    Debug::LogError((cls != nullptr ? cls->name : std::string("Collider")) + " on '" + gameObject().path() +
                    "': " + what + " must be a positive number, got " + std::to_string(value) +
                    "; the old size is kept");
    return false;
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    if (!isFinite(center)) {
        Debug::LogError("collider on '" + gameObject().path() +
                        "': the centre is not a finite vector; ignored");
        return;
    }
    center_ = center;
    shapeChanged();
}

void BoxCollider::setSize(const glm::vec3& size) {
    if (!validSize(size.x, "size.x") || !validSize(size.y, "size.y") || !validSize(size.z, "size.z")) return;
    size_ = size;
    shapeChanged();
}

bool BoxCollider::describe(const glm::vec3& scale, ShapeDesc& out) const {
    out.type = ShapeDesc::Type::Box;
    out.center = center() * scale;
    out.halfExtents = glm::abs(size_ * scale) * 0.5f;
    return out.halfExtents.x > 0.0f && out.halfExtents.y > 0.0f && out.halfExtents.z > 0.0f;
}

void SphereCollider::setRadius(float radius) {
    if (!validSize(radius, "radius")) return;
    radius_ = radius;
    shapeChanged();
}

bool SphereCollider::describe(const glm::vec3& scale, ShapeDesc& out) const {
    const glm::vec3 s = glm::abs(scale);
    out.type = ShapeDesc::Type::Sphere;
    out.center = center() * scale;
    out.radius = radius_ * std::max({s.x, s.y, s.z});
    return out.radius > 0.0f;
}

void CapsuleCollider::setRadius(float radius) {
    if (!validSize(radius, "radius")) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!validSize(height, "height")) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis) {
    direction_ = axis;
    shapeChanged();
}

bool CapsuleCollider::describe(const glm::vec3& scale, ShapeDesc& out) const {
    const glm::vec3 s = glm::abs(scale);
    const int axis = static_cast<int>(direction_);
    const float along = s[axis];
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    out.type = ShapeDesc::Type::Capsule;
    out.center = center() * scale;
    out.axis = axis;
    out.radius = radius_ * across;
    // A capsule shorter than its width is a sphere.
    out.height = std::max(height_ * along, 2.0f * out.radius);
    return out.radius > 0.0f;
}

ENGINE_REGISTER_AS(Collider, "Collider") { cls.property("isTrigger", &Collider::isTrigger); }
ENGINE_REGISTER_AS(BoxCollider, "BoxCollider") { cls.base<Collider>(); }
ENGINE_REGISTER_AS(SphereCollider, "SphereCollider") { cls.base<Collider>(); }
ENGINE_REGISTER_AS(CapsuleCollider, "CapsuleCollider") { cls.base<Collider>(); }

}  // namespace engine::physics
