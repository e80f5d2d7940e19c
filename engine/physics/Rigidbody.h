#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine::physics {

class Collider;

// How AddForce's vector changes a body's velocity at the next step.
enum class ForceMode {
    Force,           // newtons, over one step: dv = F * dt / m
    Acceleration,    // over one step, whatever the mass: dv = a * dt
    Impulse,         // at once: dv = J / m
    VelocityChange,  // at once, whatever the mass: dv = v
};

// Puts its object under the physics step. Dynamic bodies are moved by
// gravity, forces, contacts and joints, and their poses are written back to
// the transform after every step; kinematic bodies follow their transform
// (scripts and animation move them) and push dynamic bodies out of the way.
// The colliders on the object and on children without a body of their own
// make its shape.
class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Off: while kinematic the body's colliders touch nothing, as a frozen
    // ragdoll part being animated needs; made dynamic it collides as usual.
    // Its triggers still report.
    bool collidesWhileKinematic() const { return collidesWhileKinematic_; }
    void setCollidesWhileKinematic(bool collides);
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
    bool isSimulated() const { return id_ != kNoBody; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    BodyKind kind() const { return isKinematic_ ? BodyKind::Kinematic : BodyKind::Dynamic; }
    bool validNumber(float value, float least, const char* what, float kept) const;

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    bool collidesWhileKinematic_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    glm::vec3 velocity_{0.0f};  // while outside the step
    glm::vec3 angularVelocity_{0.0f};

    // Kept by the physics world.
    BodyId id_ = kNoBody;
    bool registered_ = false;
    bool shapesDirty_ = true;
    std::uint32_t serial_ = 0;
    int depth_ = 0;  // in the hierarchy, taken when the write-back order is sorted
    std::vector<Collider*> solids_;
    std::vector<Collider*> triggers_;
    Pose written_;
    glm::vec3 pendingForce_{0.0f};
    glm::vec3 pendingAcceleration_{0.0f};
    glm::vec3 pendingImpulse_{0.0f};
    glm::vec3 pendingVelocityChange_{0.0f};
};

}  // namespace engine::physics
