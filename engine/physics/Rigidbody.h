#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

// Puts its object under the physics step. Dynamic bodies are moved by
// gravity, forces, contacts and joints, and their poses are written back to
// the transform after every step; kinematic bodies follow their transform
// (scripts and animation move them) and push dynamic bodies out of the way.
// The colliders on the object and on children without a body of their own
// make its shape. The physics world keeps the body's state; the component
// keeps its settings and its handle into the world.
class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // docs/decisions.md, "A crowd's physics costs only what can touch".
    // Off: while kinematic the body's colliders touch nothing, as a frozen
    // ragdoll part being animated needs; made dynamic it collides as usual.
    // Its triggers still report.
    bool collidesWhileKinematic() const { return collidesWhileKinematic_; }
    void setCollidesWhileKinematic(bool collides);
    // Off: while kinematic the body's solid colliders push nothing and carry
    // nothing, yet triggers still find them, as a walker's hit box needs: the
    // bull's trigger must meet it, a fallen body must not ride it or be
    // pressed by it into a wall.
    bool pushesWhileKinematic() const { return pushesWhileKinematic_; }
    void setPushesWhileKinematic(bool pushes);
    // Keeps physics from turning the body; scripts still can.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool frozen);
    // Slowing per second, 0 for none.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const glm::vec3& velocity);

    // Accumulates until the next physics step; ignored while kinematic.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // Whether the physics step is simulating this body now.
    bool isSimulated() const;
    // Its entry in the physics world; empty while it is not in the step.
    BodyHandle handle() const { return handle_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool validNumber(float value, float least, const char* what, float kept) const;
    // The world when the body is in it.
    PhysicsWorld* world() const;
    void tellSettings();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    bool collidesWhileKinematic_ = true;
    bool pushesWhileKinematic_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    glm::vec3 velocity_{0.0f};  // while outside the step
    glm::vec3 angularVelocity_{0.0f};
    BodyHandle handle_;
};

}  // namespace engine::physics
