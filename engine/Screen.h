#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/RectLayout.h"

namespace engine {

// The screen the game is drawn on: its size in pixels, as the platform last
// reported it (the window, the picture being taken, or the headless run's
// chosen size), and the same screen in the UI's reference pixels. Game code
// that places things over the 3D view asks here, so it follows the real
// shape of the screen rather than assuming 16:9.
struct Screen {
    static int width();
    static int height();
    static float aspect();
    static void setSize(glm::ivec2 pixels);

    // How many window pixels one reference pixel covers on a screen of this
    // size: the geometric mean of the two ratios to 1920 x 1080, so a wider
    // screen grows the layout's width, a taller one its height, and neither
    // squeezes the text.
    static float uiScaleFor(glm::ivec2 pixels);
    // The whole screen in reference pixels.
    static RectLayout::Rect referenceRect();
};

}  // namespace engine
