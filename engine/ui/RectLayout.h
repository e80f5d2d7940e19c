#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"

namespace engine {

// Where a UI element sits: a rectangle anchored in its parent's rectangle
// (0..1 on both axes, y down), offset and sized in reference pixels of a
// 1920 x 1080 screen.
class RectLayout : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};
    // Anchored in the frame of the nearest SafeArea above it instead of the
    // parent's rectangle: the element then keeps clear of what the safe
    // area avoids, and shrinks with the frame when the screen is short of room.
    bool inSafeArea = false;

    static constexpr glm::vec2 kReferenceScreen{1920.0f, 1080.0f};

    // The rectangle on a reference screen: x, y of the top-left corner, then width, height.
    struct Rect {
        float x, y, width, height;
    };
    // A rectangle and the factor its frame shrank the reference sizes by
    // (1 outside a shrunk safe area); text and strokes follow the factor.
    struct Placement {
        Rect rect;
        float scale = 1.0f;
    };
    Rect screenRect() const;
    // The same layout on a screen of another shape: `screen` is the root
    // rectangle in reference pixels (the window's size divided by its UI scale).
    Rect screenRectIn(const Rect& screen) const;
    Placement placementIn(const Rect& screen) const;
};

}  // namespace engine
