#pragma once

#include <functional>
#include <set>
#include <vector>

#include "platform/sdl/UiPointer.h"
#include "platform/sdl/UiSnapshot.h"

union SDL_Event;

namespace engine {
class InputState;
}

namespace platform::sdl {

// Turns SDL's events into the game's input: the left mouse button and the
// first finger are pointer button 0, the right button is 1; "Mouse X" and
// "Mouse Y" follow the pointer (y up), "Mouse ScrollWheel" the wheel;
// A/D and the arrows drive "Horizontal", W/S and the arrows "Vertical"; keys
// go by SDL's names ("A", "Space", "Escape", "Left Shift").
// Presses land on the UI first; the game sees only those on the play area,
// so a drag there steers and a click on a button does not.
class InputRouter {
public:
    // Something drawn over the UI that takes the pointer first (the
    // full-screen test ad): given window pixels (y down) and press/release,
    // true when it took the event.
    using Overlay = std::function<bool(float x, float y, bool down)>;

    explicit InputRouter(engine::InputState& input) : input_(input) {}

    void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
    // The UI as drawn this frame; presses are tested against it.
    void setUi(const std::vector<UiElement>* elements) { elements_ = elements; }
    // Window pixels: pointer positions go up from the bottom, touches are
    // given as fractions of the window.
    void setWindowSize(int width, int height) {
        windowWidth_ = width;
        windowHeight_ = height;
    }

    void handle(const SDL_Event& event);

    const UiPointer& pointer() const { return pointer_; }

    // Pointer motion is scaled as a mouse axis: a tenth per pixel.
    static constexpr float kMotionPerPixel = 0.1f;
    static constexpr float kScrollPerNotch = 0.1f;

private:
    void pointerDown(float x, float y);
    void pointerUp(float x, float y);
    void pointerMoved(float x, float y, float dx, float dy);
    void keyChanged(int keycode, bool down);
    const std::vector<UiElement>& ui() const;

    engine::InputState& input_;
    Overlay overlay_;
    const std::vector<UiElement>* elements_ = nullptr;
    int windowWidth_ = 1280;
    int windowHeight_ = 720;
    UiPointer pointer_;
    bool pressTakenAbove_ = false;  // by the overlay or the UI
    bool fingerDown_ = false;
    long long finger_ = 0;
    std::set<int> held_;
};

}  // namespace platform::sdl
