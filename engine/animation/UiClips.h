#pragma once

#include <glm/glm.hpp>

#include "engine/animation/AnimationClip.h"

namespace engine::animation {

// Short one-shot motions of UI elements, eased in and out, holding their
// last frame: a panel sliding in, a curtain fading, a button popping.
class UiClip : public AnimationClip {
public:
    float duration = 0.3f;
    bool loops() const override { return false; }
    float length() const override { return duration; }

protected:
    // 0..1 through the clip, eased.
    float progress(float seconds) const;
};

// Moves the object's RectLayout offset.
class SlideClip final : public UiClip {
public:
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    std::unique_ptr<ClipBinding> bind(GameObject& root) const override;
};

// Changes the object's CanvasGroup alpha.
class FadeClip final : public UiClip {
public:
    float from = 0.0f;
    float to = 1.0f;
    std::unique_ptr<ClipBinding> bind(GameObject& root) const override;
};

// Changes the object's local scale.
class ScaleClip final : public UiClip {
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{1.0f};
    std::unique_ptr<ClipBinding> bind(GameObject& root) const override;
};

}  // namespace engine::animation
