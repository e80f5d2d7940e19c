#pragma once

// Conversions between the engine's plain vectors and Bullet's.

#include <LinearMath/btTransform.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsBackend.h"

namespace platform::bullet {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const engine::physics::Pose& pose) {
    return btTransform(toBt(pose.rotation), toBt(pose.position));
}
inline btTransform shift(const btVector3& offset) { return btTransform(btQuaternion::getIdentity(), offset); }

}  // namespace platform::bullet
