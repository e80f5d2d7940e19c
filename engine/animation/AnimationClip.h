#pragma once

#include <memory>

namespace engine {
class GameObject;
}

namespace engine::animation {

// A clip bound to one animated object: it poses that object's parts for a
// time since the clip began. Bindings find their parts once, so playing
// allocates nothing per frame.
class ClipBinding {
public:
    virtual ~ClipBinding() = default;
    virtual void apply(float seconds) = 0;
};

// A motion written in code (a walk cycle, a UI slide). One clip can be
// shared by any number of animators.
class AnimationClip {
public:
    virtual ~AnimationClip() = default;
    virtual std::unique_ptr<ClipBinding> bind(GameObject& root) const = 0;
    // A looping clip repeats; another stops on its last pose after `length`.
    virtual bool loops() const = 0;
    virtual float length() const = 0;
};

}  // namespace engine::animation
