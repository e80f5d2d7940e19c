#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsBackend.h"

namespace engine {
class Transform;
}

namespace engine::physics {

// Puts many transforms at world poses, as Transform::setPosition and
// setRotation do and to the same bits, with each parent's world rotation
// worked out once instead of once per child and per call: rotations are
// composed from the root down along the path to the last parent asked for,
// which is remembered, so a sibling or a child of the last one composes only
// what differs. Positions go through Transform::setPosition, which carries
// them down a level at a time. A placed transform that lies on the path
// cuts it there. Never allocates.
class ParentFrames {
public:
    // Forgets the remembered path: transforms may have moved since.
    void begin() {
        depth_ = 0;
        inverted_ = nullptr;
    }
    void place(Transform& transform, const Pose& pose);

private:
    // Deeper hierarchies are placed by the transform's own calls.
    static constexpr int kDeepest = 32;

    struct Frame {
        const Transform* node = nullptr;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // The frame of `parent`, or null when its hierarchy is too deep.
    const Frame* frameOf(const Transform& parent);

    Frame path_[kDeepest];  // root first
    int depth_ = 0;
    // The inverse of the last parent's rotation, shared by its children.
    const Transform* inverted_ = nullptr;
    glm::quat inverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine::physics
