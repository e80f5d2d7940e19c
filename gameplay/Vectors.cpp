#include "gameplay/Vectors.h"

#include <glm/glm.hpp>

#include "engine/physics/Rigidbody.h"

namespace stampede {
namespace {

void collect(const engine::GameObject& node, std::vector<engine::physics::Rigidbody*>& out) {
    for (auto* body : node.GetComponents<engine::physics::Rigidbody>()) out.push_back(body);
    for (const auto& child : node.children()) {
        if (child->activeSelf()) collect(*child, out);
    }
}

}  // namespace

glm::vec3 normalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : glm::vec3(0.0f);
}

std::vector<engine::physics::Rigidbody*> bodiesOf(const engine::GameObject& root) {
    std::vector<engine::physics::Rigidbody*> bodies;
    collect(root, bodies);
    return bodies;
}

std::vector<engine::Ref<engine::physics::Rigidbody>> freezeBodies(const engine::GameObject& root) {
    std::vector<engine::Ref<engine::physics::Rigidbody>> frozen;
    for (auto* body : bodiesOf(root)) {
        body->setIsKinematic(true);
        frozen.emplace_back(body);
    }
    return frozen;
}

void releaseBodies(const std::vector<engine::Ref<engine::physics::Rigidbody>>& bodies) {
    for (const auto& body : bodies) {
        if (body) body->setIsKinematic(false);
    }
}

}  // namespace stampede
