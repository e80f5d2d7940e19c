#pragma once

#include "engine/GameObject.h"

namespace engine::ui {

// Product of the alphas of the enabled canvas groups above and on the object.
float effectiveAlpha(const GameObject& object);
// Active, below only enabled canvases, and not faded out.
bool isVisible(const GameObject& object);
// A canvas group above or on the object is not interactable or lets no presses through.
bool lockedByGroup(const GameObject& object);
// The showing input-blocking overlay canvas drawn above the object's canvas, if any.
const GameObject* coveringOverlay(const GameObject& object);

}  // namespace engine::ui
