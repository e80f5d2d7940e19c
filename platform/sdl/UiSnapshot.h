#pragma once

#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class Selectable;
}  // namespace engine

namespace platform::sdl {

// How the reference layout (1920 x 1080) maps onto a window of another size:
// one uniform scale that balances width and height, so text keeps its shape
// and anchored elements keep to their edges on any aspect ratio.
struct UiScale {
    float scale = 1.0f;
    float referenceWidth = 1920.0f;  // the window's size in reference pixels
    float referenceHeight = 1080.0f;
};
UiScale uiScaleFor(int windowWidth, int windowHeight);

// A rectangle in window pixels, y down.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// One drawable UI element of the loaded scenes, in drawing order.
struct UiElement {
    const engine::GameObject* object = nullptr;
    UiRect rect;
    float alpha = 1.0f;  // the canvas groups' product
    // How much its safe area shrank the element's reference sizes (text, strokes).
    float layoutScale = 1.0f;
    const engine::Image* image = nullptr;
    const engine::Text* text = nullptr;
    // The control the element belongs to (itself or an ancestor), if any.
    engine::Selectable* control = nullptr;
    // Takes pointer presses: images, controls and showing input-blocking
    // overlays, unless a canvas group lets presses through.
    bool catchesPointer = false;
};

// Every element of every enabled canvas, canvases in their layer order
// (lower sorting orders first, ties in scene order), each canvas's objects in
// hierarchy order, so later elements are drawn over earlier ones.
std::vector<UiElement> collectUi(const UiScale& scale);

// The element a press at (x, y) lands on: the topmost one that catches the
// pointer, or null over the play area.
const UiElement* topmostAt(const std::vector<UiElement>& elements, float x, float y);

}  // namespace platform::sdl
