#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

class Rigidbody;

// Holds the rigid body on its object to `connectedBody` (or to its place in
// the world when there is none) at `anchor`, within limits measured from the
// pose the two had when the joint was first enabled or connected. Jointed
// bodies do not collide with each other. Only acts while one of the two is
// dynamic.
class Joint : public Behaviour {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connected_.get(); }
    void setConnectedBody(Rigidbody* body);
    // A connected body was given: once it is gone the joint holds nothing
    // (rather than holding its body to the world).
    bool connectionGiven() const { return connectedGiven_; }
    // In the object's own frame.
    glm::vec3 anchor() const { return anchor_; }
    void setAnchor(const glm::vec3& anchor);
    // The hinge's axis, or the twist axis of a character joint, in the object's frame.
    glm::vec3 axis() const { return axis_; }
    void setAxis(const glm::vec3& axis);
    // Its entry in the physics world; empty while it is not in the step.
    JointHandle handle() const { return handle_; }

    // Fills in the type and the limits.
    virtual void describe(JointDesc& out) const = 0;
    // The axis the joint's second frame axis leans towards.
    virtual glm::vec3 secondaryAxis() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void settingsChanged();

private:
    PhysicsWorld* world() const;

    Ref<Rigidbody> connected_;
    bool connectedGiven_ = false;  // a connected body that is gone holds nothing
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    JointHandle handle_;
};

// Turns about one axis, between two angles in degrees.
class HingeJoint final : public Joint {
public:
    float lowerLimit() const { return lower_; }
    float upperLimit() const { return upper_; }
    void setLimits(float lowerDegrees, float upperDegrees);
    void describe(JointDesc& out) const override;

private:
    float lower_ = -45.0f;
    float upper_ = 45.0f;
};

// A shoulder or hip: twists about `axis` between two angles and swings away
// from it within two angles (degrees), about `swingAxis` and about the
// axis perpendicular to both.
class CharacterJoint final : public Joint {
public:
    glm::vec3 swingAxis() const { return swingAxis_; }
    void setSwingAxis(const glm::vec3& axis);
    float lowTwistLimit() const { return lowTwist_; }
    float highTwistLimit() const { return highTwist_; }
    float swing1Limit() const { return swing1_; }
    float swing2Limit() const { return swing2_; }
    void setLimits(float lowTwist, float highTwist, float swing1, float swing2);
    void describe(JointDesc& out) const override;
    glm::vec3 secondaryAxis() const override { return swingAxis_; }

private:
    glm::vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    float lowTwist_ = -20.0f;
    float highTwist_ = 20.0f;
    float swing1_ = 30.0f;
    float swing2_ = 30.0f;
};

}  // namespace engine::physics
