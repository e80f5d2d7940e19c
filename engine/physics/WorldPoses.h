#pragma once

#include <glm/glm.hpp>

#include "engine/physics/PhysicsBackend.h"

namespace engine {
class Transform;
}

namespace engine::physics {

// World poses of many transforms at one moment, read in hierarchy order
// (a rig's parts after their parents). The path from the root to the last
// transform read is remembered until the next begin(), so the next one only
// composes the part of its own path that differs instead of walking up to
// the root. Gives the same numbers as worldPose() and never allocates.
class WorldPoses {
public:
    // Forgets the remembered path: transforms may have moved since.
    void begin() { depth_ = 0; }
    Pose of(const Transform& transform);

    static constexpr int kDeepest = 32;

private:
    struct Partial {
        const Transform* node = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // not yet normalised
        glm::vec3 scale{1.0f};
    };
    Partial path_[kDeepest];  // root first
    int depth_ = 0;
};

// The world pose of a transform, without its scale.
Pose worldPose(const Transform& transform);

}  // namespace engine::physics
