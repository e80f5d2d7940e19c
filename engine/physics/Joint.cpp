#include "engine/physics/Joint.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/physics/FiniteVector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {
namespace {

bool usableAxis(const glm::vec3& v) { return isFinite(v) && glm::dot(v, v) > 1e-12f; }

}  // namespace

Joint::~Joint() {
    if (PhysicsWorld* physics = world()) physics->remove(handle_);
}

void Joint::OnEnable() {
    if (handle_.empty()) handle_ = Runtime::current().physics().add(*this);
}

void Joint::OnDisable() {
    if (PhysicsWorld* physics = world()) physics->remove(handle_);
    handle_ = {};
}

PhysicsWorld* Joint::world() const { return PhysicsWorld::holding(handle_); }

void Joint::settingsChanged() {
    if (PhysicsWorld* physics = world()) physics->settingsChanged(handle_);
}

glm::vec3 Joint::secondaryAxis() const {
    // Any axis across the main one.
    const glm::vec3 a = glm::normalize(axis_);
    return std::abs(a.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
}

void Joint::setConnectedBody(Rigidbody* body) {
    if (body != nullptr && &body->gameObject() == &gameObject()) {
        Debug::LogError("joint on '" + gameObject().path() +
                        "' can't connect its body to itself; it stays as it was");
        return;
    }
    connected_ = body;
    connectedGiven_ = body != nullptr;
    settingsChanged();
}

void Joint::setAnchor(const glm::vec3& anchor) {
    if (!isFinite(anchor)) {
        Debug::LogError("joint on '" + gameObject().path() + "': the anchor is not a finite vector; ignored");
        return;
    }
    anchor_ = anchor;
    settingsChanged();
}

void Joint::setAxis(const glm::vec3& axis) {
    if (!usableAxis(axis)) {
        Debug::LogError("joint on '" + gameObject().path() +
                        "': the axis must be a non-zero finite vector; ignored");
        return;
    }
    axis_ = axis;
    settingsChanged();
}

void HingeJoint::setLimits(float lowerDegrees, float upperDegrees) {
    if (!std::isfinite(lowerDegrees) || !std::isfinite(upperDegrees) || lowerDegrees > upperDegrees) {
        Debug::LogError("HingeJoint on '" + gameObject().path() + "': limits " +
                        std::to_string(lowerDegrees) + ".." + std::to_string(upperDegrees) +
                        " are not an increasing pair of angles; ignored");
        return;
    }
    lower_ = lowerDegrees;
    upper_ = upperDegrees;
    settingsChanged();
}

void HingeJoint::describe(JointDesc& out) const {
    out.type = JointDesc::Type::Hinge;
    out.lowerTwist = glm::radians(lower_);
    out.upperTwist = glm::radians(upper_);
}

void CharacterJoint::setSwingAxis(const glm::vec3& axis) {
    if (!usableAxis(axis)) {
        Debug::LogError("CharacterJoint on '" + gameObject().path() +
                        "': the swing axis must be a non-zero finite vector; ignored");
        return;
    }
    swingAxis_ = axis;
    settingsChanged();
}

void CharacterJoint::setLimits(float lowTwist, float highTwist, float swing1, float swing2) {
    const bool finiteAll =
        std::isfinite(lowTwist) && std::isfinite(highTwist) && std::isfinite(swing1) && std::isfinite(swing2);
    if (!finiteAll || lowTwist > highTwist || swing1 < 0.0f || swing2 < 0.0f || swing1 > 179.0f ||
        swing2 > 179.0f) {
        Debug::LogError("CharacterJoint on '" + gameObject().path() +
                        "': limits need low twist <= high twist and swings within 0..179 degrees; ignored");
        return;
    }
    lowTwist_ = lowTwist;
    highTwist_ = highTwist;
    swing1_ = swing1;
    swing2_ = swing2;
    settingsChanged();
}

void CharacterJoint::describe(JointDesc& out) const {
    out.type = JointDesc::Type::Cone;
    out.lowerTwist = glm::radians(lowTwist_);
    out.upperTwist = glm::radians(highTwist_);
    out.swing1 = glm::radians(swing1_);
    out.swing2 = glm::radians(swing2_);
}

ENGINE_REGISTER_AS(Joint, "Joint") {}
ENGINE_REGISTER_AS(HingeJoint, "HingeJoint") { cls.base<Joint>(); }
ENGINE_REGISTER_AS(CharacterJoint, "CharacterJoint") { cls.base<Joint>(); }

}  // namespace engine::physics
