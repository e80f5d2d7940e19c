#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine::animation {

// A looping gait: each listed part swings about an axis of its own frame,
// from its rest pose, as a sine over one stride; one part may bob up and
// down twice a stride (once per step).
class WalkCycle final : public AnimationClip {
public:
    struct Swing {
        std::string part;  // path below the animated object ("Pelvis/UpperLegL")
        glm::vec3 axis{1.0f, 0.0f, 0.0f};
        float amplitude = 30.0f;   // degrees either way
        float phase = 0.0f;        // in strides: 0.5 swings opposite to 0
        float offset = 0.0f;       // degrees added throughout (a knee stays a little bent)
        bool onlyForward = false;  // knees and elbows bend one way only
    };

    float stride = 1.0f;  // seconds
    std::vector<Swing> swings;
    std::string bobPart;
    float bobHeight = 0.0f;

    std::unique_ptr<ClipBinding> bind(GameObject& root) const override;
    bool loops() const override { return true; }
    float length() const override { return stride; }
};

}  // namespace engine::animation
