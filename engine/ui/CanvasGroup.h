#pragma once

#include "engine/Component.h"

namespace engine {

// Fades and locks everything below it; nested groups multiply their alphas.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
