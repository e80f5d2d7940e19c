#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace engine {

glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    const GameObject* parent = owner_.parent();
    return parent != nullptr ? parent->transform().localToWorld() * local : local;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

void Transform::setPosition(const glm::vec3& world) {
    const GameObject* parent = owner_.parent();
    localPosition = parent != nullptr
                        ? glm::vec3(glm::inverse(parent->transform().localToWorld()) * glm::vec4(world, 1.0f))
                        : world;
}

glm::quat Transform::rotation() const {
    const GameObject* parent = owner_.parent();
    return parent != nullptr ? parent->transform().rotation() * localRotation : localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    const GameObject* parent = owner_.parent();
    localRotation = parent != nullptr ? glm::inverse(parent->transform().rotation()) * world : world;
}

}  // namespace engine
