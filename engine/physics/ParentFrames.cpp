#include "engine/physics/ParentFrames.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/RememberedPath.h"

namespace engine::physics {

const ParentFrames::Frame* ParentFrames::frameOf(const Transform& parent) {
    const Transform* chain[kDeepest];
    int count = 0;
    const int kept = climbToPath(parent, path_, depth_, chain, count);
    if (kept < 0) {
        begin();
        return nullptr;
    }
    // Composed down as Transform::rotation composes them.
    depth_ = kept;
    while (count > 0) {
        const Transform& t = *chain[--count];
        Frame& frame = path_[depth_];
        frame.node = &t;
        frame.rotation = depth_ == 0 ? t.localRotation : path_[depth_ - 1].rotation * t.localRotation;
        ++depth_;
    }
    return &path_[depth_ - 1];
}

void ParentFrames::place(Transform& transform, const Pose& pose) {
    transform.setPosition(pose.position);
    const Transform* parent = transform.parent();
    if (parent != nullptr && parent != inverted_) {
        const Frame* frame = frameOf(*parent);
        inverted_ = frame != nullptr ? parent : nullptr;
        if (frame != nullptr) inverseRotation_ = glm::inverse(frame->rotation);
    }
    if (parent != nullptr && parent == inverted_) {
        transform.localRotation = glm::normalize(inverseRotation_ * pose.rotation);
    } else {
        transform.setRotation(pose.rotation);
    }
    // Whatever was composed through this transform is out of date now.
    for (int i = 0; i < depth_; ++i) {
        if (path_[i].node == &transform) {
            depth_ = i;
            inverted_ = nullptr;
            break;
        }
    }
}

}  // namespace engine::physics
