#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

#include "engine/physics/Handle.h"

namespace engine::physics {

// What a physics library must offer the engine. The engine keeps the
// components, the bookkeeping and the trigger rules; a backend (Bullet in
// platform/bullet/) owns the simulated bodies. Everything here is plain data,
// so no library type ever reaches a game header.

enum class BodyKind { Static, Kinematic, Dynamic };

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct ShapeDesc {
    enum class Type { Box, Sphere, Capsule };
    Type type = Type::Box;
    // In the body's frame, already scaled.
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere and capsule
    float height = 2.0f;          // capsule, end to end
    int axis = 1;                 // capsule: 0 x, 1 y, 2 z
};

// `shape`, described in the frame of its collider standing at `collider`,
// as it lies in the frame of the body standing at `body`.
inline ShapeDesc inBodyFrame(ShapeDesc shape, const Pose& collider, const Pose& body) {
    const glm::quat inverse = glm::inverse(body.rotation);
    shape.center = inverse * (collider.position + collider.rotation * shape.center - body.position);
    shape.rotation = glm::normalize(inverse * collider.rotation * shape.rotation);
    return shape;
}

// A backend's bodies and joints are named by generation handles: a call with
// one whose entry is gone is reported in the error log and changes nothing.
using BodyId = Handle<struct BackendBodyTag>;
inline constexpr BodyId kNoBody{};

struct BodyDesc {
    BodyKind kind = BodyKind::Static;
    // A trigger reports overlaps and pushes nothing. For pair rules it counts
    // as the kind of the body it is attached to (Static when none).
    bool trigger = false;
    float mass = 1.0f;
    Pose pose;
    bool useGravity = true;
    bool freezeRotation = false;
    // Off: a kinematic solid touches nothing until it is made dynamic.
    bool collidesWhileKinematic = true;
    // Off: a kinematic solid pushes nothing and nothing rests on it, while
    // triggers still find it (a walker's hit box).
    bool pushesWhileKinematic = true;
    float linearDamping = 0.0f;  // fraction of speed lost per second, 0..1
    float angularDamping = 0.05f;
    std::span<const ShapeDesc> shapes;
    // Objects with the same non-zero group never meet (a body and its own triggers).
    std::uint32_t group = 0;
};

// Two objects whose shapes overlap where at least one is a trigger.
struct Overlap {
    BodyId a = kNoBody;
    int shapeA = 0;
    BodyId b = kNoBody;
    int shapeB = 0;
};

using JointId = Handle<struct BackendJointTag>;

struct JointDesc {
    enum class Type { Hinge, Cone };
    Type type = Type::Hinge;
    BodyId a = kNoBody;
    BodyId b = kNoBody;  // kNoBody: fixed to the world
    // The joint's frame in each body's frame (in world space when b is the world).
    // Hinge: turns about the frame's x axis. Cone: twist about x, swing about y and z.
    Pose frameA;
    Pose frameB;
    // Radians.
    float lowerTwist = 0.0f;
    float upperTwist = 0.0f;
    float swing1 = 0.0f;  // about y
    float swing2 = 0.0f;  // about z
};

class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;

    virtual BodyId createBody(const BodyDesc& desc) = 0;
    virtual void destroyBody(BodyId body) = 0;
    // Keeps the pose; a body made kinematic stops, one made dynamic keeps the
    // speed it was moved at.
    virtual void setKind(BodyId body, BodyKind kind) = 0;
    virtual void setMass(BodyId body, float mass) = 0;
    virtual void setGravityEnabled(BodyId body, bool enabled) = 0;
    virtual void setFreezeRotation(BodyId body, bool frozen) = 0;
    virtual void setCollidesWhileKinematic(BodyId body, bool collides) = 0;
    virtual void setPushesWhileKinematic(BodyId body, bool pushes) = 0;
    virtual void setDamping(BodyId body, float linear, float angular) = 0;

    // Kinematic bodies move there during the next step; others jump there.
    virtual void setPose(BodyId body, const Pose& pose) = 0;
    virtual Pose pose(BodyId body) const = 0;
    virtual glm::vec3 velocity(BodyId body) const = 0;
    virtual void setVelocity(BodyId body, const glm::vec3& velocity) = 0;
    virtual glm::vec3 angularVelocity(BodyId body) const = 0;
    virtual void setAngularVelocity(BodyId body, const glm::vec3& velocity) = 0;
    virtual bool isSleeping(BodyId body) const = 0;
    virtual void setSleeping(BodyId body, bool sleeping) = 0;

    virtual JointId createJoint(const JointDesc& desc) = 0;
    virtual void destroyJoint(JointId joint) = 0;

    virtual void setGravity(const glm::vec3& gravity) = 0;
    virtual void step(float seconds) = 0;
    // The trigger overlaps found by the last step, replacing `out`'s content.
    virtual void overlaps(std::vector<Overlap>& out) const = 0;
    // Touching pairs of the last step (solid and trigger).
    virtual int contactCount() const = 0;
};

}  // namespace engine::physics
