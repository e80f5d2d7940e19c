#include "engine/physics/WorldPoses.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/RememberedPath.h"

namespace engine::physics {

Pose worldPose(const Transform& transform) { return WorldPoses().of(transform); }

Pose WorldPoses::of(const Transform& transform) {
    const Transform* chain[kDeepest];
    int count = 0;
    const int kept = climbToPath(transform, path_, depth_, chain, count);
    if (kept < 0) {
        depth_ = 0;
        return {transform.position(), transform.rotation()};
    }
    // Composed down from where the remembered part ends.
    depth_ = kept;
    Partial partial = depth_ > 0 ? path_[depth_ - 1] : Partial{};
    while (count > 0) {
        const Transform& t = *chain[--count];
        partial.node = &t;
        partial.position += partial.rotation * (partial.scale * t.localPosition);
        partial.rotation = partial.rotation * t.localRotation;
        partial.scale *= t.localScale;
        path_[depth_++] = partial;
    }
    return {partial.position, glm::normalize(partial.rotation)};
}

}  // namespace engine::physics
