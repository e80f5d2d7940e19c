#pragma once

#include <glm/glm.hpp>

#include "engine/physics/PhysicsBackend.h"

namespace engine {
class Transform;
}

namespace engine::physics {

// World poses of many transforms at one moment, read in hierarchy order
// (a rig's parts after their parents). Poses are composed from the root down
// with quaternions, a fraction of the matrix product's cost (skew from a
// rotated parent's uneven scale has no meaning for a body). The path from the
// root to the last transform read is remembered until the next begin(), so
// the next one only composes the part of its own path that differs. Never
// allocates.
class WorldPoses {
public:
    // Forgets the remembered path: transforms may have moved since.
    void begin() { depth_ = 0; }
    Pose of(const Transform& transform);

private:
    // Deeper hierarchies are read straight from the transform.
    static constexpr int kDeepest = 32;

    struct Partial {
        const Transform* node = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // not yet normalised
        glm::vec3 scale{1.0f};
    };
    Partial path_[kDeepest];  // root first
    int depth_ = 0;
};

// The world pose of a transform, without its scale, on its own.
Pose worldPose(const Transform& transform);

}  // namespace engine::physics
