#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// The frame a rotation or a movement is given in.
enum class Space { World, Self };

// Placement of a game object relative to its parent; the hierarchy itself
// lives on GameObject. +Y is up and +Z is forward.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;
    // Moves the object below `parent` (a root of its scene when null). With
    // `worldPositionStays` the object keeps where it is in the world and its
    // local values change; without it the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Position, rotation and scale against the parent, as one matrix.
    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    // Degrees, each in [0, 360).
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    // The world scale, ignoring any skew a rotated parent's uneven scale adds.
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float angleDegrees, Space relativeTo = Space::Self);
    void Translate(const glm::vec3& translation, Space relativeTo = Space::Self);
    // Turns the object so that its forward points at `worldPoint`.
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0.0f, 1.0f, 0.0f));

    // Points are carried through the hierarchy one level at a time (a
    // scale, a turn and a shift each): the same mapping as the matrices
    // above for far fewer operations.
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

private:
    // One level of InverseTransformPoint: a point in the parent's space
    // into this transform's.
    glm::vec3 fromParentSpace(const glm::vec3& inParent) const {
        return (glm::inverse(localRotation) * (inParent - localPosition)) / localScale;
    }

    GameObject& owner_;
};

}  // namespace engine
