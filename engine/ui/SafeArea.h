#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/RectLayout.h"

namespace engine {

// The part of the screen a canvas's controls may use: the largest free
// rectangle that keeps `margin` clear of every area `keepOut` names (things
// drawn over the game that must not cover a control, such as ads). Elements
// with RectLayout::inSafeArea are laid out in a frame of `designSize`
// placed in that rectangle, centred and shrunk to fit when the rectangle is
// smaller, so a layout that is clear of overlaps at its design size stays
// clear on every screen.
class SafeArea : public Component {
public:
    using Rect = RectLayout::Rect;

    glm::vec2 designSize{1920.0f, 1080.0f};
    float margin = 0.0f;
    // Where a shrunk frame sits in the free rectangle: (0.5, 0.5) centres it,
    // (0.5, 0) keeps it at the top, as a heads-up display wants.
    glm::vec2 alignment{0.5f, 0.5f};
    // The areas to keep clear of, in the screen's reference pixels.
    std::function<std::vector<Rect>(const Rect& screen)> keepOut;

    // The free rectangle on `screen`, before the frame is fitted into it.
    Rect freeRectIn(const Rect& screen) const;
    RectLayout::Placement frameIn(const Rect& screen) const;

private:
    struct Cached {
        Rect screen;
        std::vector<Rect> zones;
        Rect free;
    };
    mutable std::vector<Cached> cache_;  // one entry: the last screen asked about
};

}  // namespace engine
