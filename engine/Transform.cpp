#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/EulerAngles.h"
#include "engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* parent = owner_.parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_.setParent(parent != nullptr ? &parent->gameObject() : nullptr, worldPositionStays);
}

glm::mat4 Transform::localMatrix() const {
    return glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
           glm::scale(glm::mat4(1.0f), localScale);
}

glm::mat4 Transform::localToWorld() const {
    const glm::mat4 local = localMatrix();
    const GameObject* parent = owner_.parent();
    return parent != nullptr ? parent->transform().localToWorld() * local : local;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
    const GameObject* parent = owner_.parent();
    return parent != nullptr ? parent->transform().TransformPoint(localPosition) : localPosition;
}

void Transform::setPosition(const glm::vec3& world) {
    const GameObject* parent = owner_.parent();
    localPosition = parent != nullptr ? parent->transform().InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    const GameObject* parent = owner_.parent();
    return parent != nullptr ? parent->transform().rotation() * localRotation : localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    const GameObject* parent = owner_.parent();
    localRotation =
        glm::normalize(parent != nullptr ? glm::inverse(parent->transform().rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return engine::eulerAngles(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(eulerRotation(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return engine::eulerAngles(localRotation); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { localRotation = eulerRotation(degrees); }

glm::vec3 Transform::lossyScale() const {
    const GameObject* parent = owner_.parent();
    return parent != nullptr ? parent->transform().lossyScale() * localScale : localScale;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat turn = eulerRotation(eulerDegrees);
    if (relativeTo == Space::Self) {
        localRotation = glm::normalize(localRotation * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::Rotate(const glm::vec3& axis, float angleDegrees, Space relativeTo) {
    if (glm::dot(axis, axis) <= 0.0f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(angleDegrees), glm::normalize(axis));
    if (relativeTo == Space::Self) {
        localRotation = glm::normalize(localRotation * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::Translate(const glm::vec3& translation, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPoint - position();
    if (glm::dot(direction, direction) <= 1e-12f) return;
    const glm::vec3 f = glm::normalize(direction);
    glm::vec3 r = glm::cross(worldUp, f);
    // Looking straight along `worldUp`: any right-hand side will do.
    if (glm::dot(r, r) <= 1e-12f) r = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), f);
    if (glm::dot(r, r) <= 1e-12f) r = glm::vec3(1.0f, 0.0f, 0.0f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    const glm::vec3 inParent = localPosition + localRotation * (localScale * local);
    const GameObject* parent = owner_.parent();
    return parent != nullptr ? parent->transform().TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const GameObject* parent = owner_.parent();
    return fromParentSpace(parent != nullptr ? parent->transform().InverseTransformPoint(world) : world);
}

}  // namespace engine
