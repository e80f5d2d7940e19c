#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

class Rigidbody;

// A shape in the physics world. Without a rigid body on its object or above
// it, it is static. A trigger pushes nothing; it tells the scripts of both
// objects when another collider starts to overlap it (OnTriggerEnter), as
// long as at least one of the two has a rigid body.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Offset of the shape in the object's own frame.
    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& center);
    // The body whose shape this collider is part of, or that carries this trigger.
    Rigidbody* attachedRigidbody() const;
    // Its entry in the physics world; empty while it is not in the step.
    ColliderHandle handle() const { return handle_; }

    // The shape in the object's frame with the object's world scale applied;
    // false when the scale leaves nothing to collide with.
    virtual bool describe(const glm::vec3& scale, ShapeDesc& out) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void shapeChanged();
    // Logs and returns false for a size that is not a positive finite number.
    bool validSize(float value, const char* what) const;

private:
    PhysicsWorld* world() const;

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    ColliderHandle handle_;
};

class BoxCollider final : public Collider {
public:
    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& size);

    bool describe(const glm::vec3& scale, ShapeDesc& out) const override;

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    bool describe(const glm::vec3& scale, ShapeDesc& out) const override;

private:
    float radius_ = 0.5f;
};

// A cylinder with half-sphere ends along one axis of the object.
class CapsuleCollider final : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };
    float radius() const { return radius_; }
    void setRadius(float radius);
    // End to end, at least twice the radius.
    float height() const { return height_; }
    void setHeight(float height);
    Axis direction() const { return direction_; }
    void setDirection(Axis axis);

    bool describe(const glm::vec3& scale, ShapeDesc& out) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace engine::physics
