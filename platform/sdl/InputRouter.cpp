#include "platform/sdl/InputRouter.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/Input.h"

namespace platform::sdl {
namespace {

// SDL's names are the ones scenario scripts use: "W", "Space", "Escape".
std::string keyName(int keycode) { return SDL_GetKeyName(static_cast<SDL_Keycode>(keycode)); }

}  // namespace

const std::vector<UiElement>& InputRouter::ui() const {
    static const std::vector<UiElement> none;
    return elements_ != nullptr ? *elements_ : none;
}

void InputRouter::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry touches
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const auto x = static_cast<float>(event.button.x);
            const auto y = static_cast<float>(event.button.y);
            input_.setPointerPosition(x, static_cast<float>(windowHeight_) - y);
            if (event.button.button == SDL_BUTTON_LEFT) {
                down ? pointerDown(x, y) : pointerUp(x, y);
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                input_.setPointerButton(1, down);
            } else if (event.button.button == SDL_BUTTON_MIDDLE) {
                input_.setPointerButton(2, down);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            pointerMoved(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                         static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // One finger steers; the others are ignored, as the game has no gestures.
            if (event.type == SDL_FINGERDOWN && !fingerDown_) {
                fingerDown_ = true;
                finger_ = event.tfinger.fingerId;
            } else if (!fingerDown_ || event.tfinger.fingerId != finger_) {
                return;
            }
            const auto width = static_cast<float>(windowWidth_);
            const auto height = static_cast<float>(windowHeight_);
            const float x = event.tfinger.x * width;
            const float y = event.tfinger.y * height;
            input_.setPointerPosition(x, static_cast<float>(windowHeight_) - y);
            if (event.type == SDL_FINGERDOWN) {
                pointerDown(x, y);
            } else if (event.type == SDL_FINGERUP) {
                fingerDown_ = false;
                pointerUp(x, y);
            } else {
                pointerMoved(x, y, event.tfinger.dx * width, event.tfinger.dy * height);
            }
            return;
        }
        case SDL_MOUSEWHEEL:
            input_.addScroll(event.wheel.preciseY * kScrollPerNotch);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            keyChanged(event.key.keysym.sym, event.type == SDL_KEYDOWN);
            return;
        default:
            return;
    }
}

void InputRouter::pointerDown(float x, float y) {
    pressTakenAbove_ = (overlay_ && overlay_(x, y, true)) || pointer_.press(ui(), x, y);
    if (!pressTakenAbove_) input_.setPointerButton(0, true);
}

void InputRouter::pointerUp(float x, float y) {
    if (!pressTakenAbove_) {
        input_.setPointerButton(0, false);
        return;
    }
    pressTakenAbove_ = false;
    if (overlay_ && overlay_(x, y, false)) return;
    pointer_.release(ui(), x, y);
}

void InputRouter::pointerMoved(float x, float y, float dx, float dy) {
    input_.setPointerPosition(x, static_cast<float>(windowHeight_) - y);
    pointer_.move(ui(), x, y);
    if (pressTakenAbove_) return;  // dragging a scroll bar does not steer
    input_.addPointerMotion(dx * kMotionPerPixel, -dy * kMotionPerPixel);
}

void InputRouter::keyChanged(int keycode, bool down) {
    input_.setKey(keyName(keycode), down);
    if (down) {
        held_.insert(keycode);
    } else {
        held_.erase(keycode);
    }
    auto heldAny = [&](std::initializer_list<int> keys) {
        return std::any_of(keys.begin(), keys.end(), [&](int key) { return held_.count(key) != 0; });
    };
    const float right = heldAny({SDLK_d, SDLK_RIGHT}) ? 1.0f : 0.0f;
    const float left = heldAny({SDLK_a, SDLK_LEFT}) ? 1.0f : 0.0f;
    const float up = heldAny({SDLK_w, SDLK_UP}) ? 1.0f : 0.0f;
    const float back = heldAny({SDLK_s, SDLK_DOWN}) ? 1.0f : 0.0f;
    input_.setAxis("Horizontal", right - left);
    input_.setAxis("Vertical", up - back);
}

}  // namespace platform::sdl
