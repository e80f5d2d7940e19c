#include "engine/physics/WorldPoses.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine::physics {
namespace {

// Deeper hierarchies than this are read straight from the transform.
constexpr int kDeepest = WorldPoses::kDeepest;

}  // namespace

Pose worldPose(const Transform& transform) {
    // Composed from the root down with quaternions: thousands of bodies are
    // read every step, and this is a fraction of the matrix product's cost.
    // (Skew from a rotated parent's uneven scale has no meaning for a body.)
    const Transform* chain[kDeepest];
    int depth = 0;
    for (const GameObject* node = &transform.gameObject(); node != nullptr; node = node->parent()) {
        if (depth == kDeepest) return {transform.position(), transform.rotation()};
        chain[depth++] = &node->transform();
    }
    Pose pose;
    glm::vec3 scale(1.0f);
    while (depth > 0) {
        const Transform& t = *chain[--depth];
        pose.position += pose.rotation * (scale * t.localPosition);
        pose.rotation = pose.rotation * t.localRotation;
        scale *= t.localScale;
    }
    pose.rotation = glm::normalize(pose.rotation);
    return pose;
}

Pose WorldPoses::of(const Transform& transform) {
    // Up from the transform until a node of the remembered path is met.
    const Transform* chain[kDeepest];
    int count = 0;
    int kept = 0;
    for (const GameObject* node = &transform.gameObject(); node != nullptr; node = node->parent()) {
        const Transform* t = &node->transform();
        int found = depth_ - 1;
        while (found >= 0 && path_[found].node != t) --found;
        if (found >= 0) {
            kept = found + 1;
            break;
        }
        if (count == kDeepest) {
            depth_ = 0;
            return {transform.position(), transform.rotation()};
        }
        chain[count++] = t;
    }
    if (kept + count > kDeepest) {
        depth_ = 0;
        return {transform.position(), transform.rotation()};
    }
    // The same operations in the same order as worldPose(), from where the
    // remembered part ends.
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
