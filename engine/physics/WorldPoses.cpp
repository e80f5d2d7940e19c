#include "engine/physics/WorldPoses.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine::physics {

Pose worldPose(const Transform& transform) { return WorldPoses().of(transform); }

Pose WorldPoses::of(const Transform& transform) {
    // Up from the transform until a node of the remembered path is met.
    const Transform* chain[kDeepest];
    int count = 0;
    int kept = 0;
    const GameObject* node = &transform.gameObject();
    for (; node != nullptr && count < kDeepest; node = node->parent()) {
        const Transform* t = &node->transform();
        int found = depth_ - 1;
        while (found >= 0 && path_[found].node != t) --found;
        if (found >= 0) {
            kept = found + 1;
            break;
        }
        chain[count++] = t;
    }
    if ((kept == 0 && node != nullptr) || kept + count > kDeepest) {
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
