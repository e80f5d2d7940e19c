#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine::physics {
class Rigidbody;
}

namespace stampede {

// Vectors shorter than this normalise to zero: there is no direction to keep.
inline constexpr float kNormalizeEpsilon = 1e-5f;

// `v` divided by its length, or the zero vector when it is not longer than
// kNormalizeEpsilon.
glm::vec3 normalizedOrZero(const glm::vec3& v);

// Every rigid body on `root` and its active children, the root's first.
std::vector<engine::physics::Rigidbody*> bodiesOf(const engine::GameObject& root);

// A ragdoll frozen for its animation: every body of bodiesOf(root) made
// kinematic, and the list of them.
std::vector<engine::Ref<engine::physics::Rigidbody>> freezeBodies(const engine::GameObject& root);
// The ragdoll set free: the bodies still alive made dynamic.
void releaseBodies(const std::vector<engine::Ref<engine::physics::Rigidbody>>& bodies);

}  // namespace stampede
