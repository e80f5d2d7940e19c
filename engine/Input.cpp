#include "engine/Input.h"

#include "engine/KeyNames.h"
#include "engine/Runtime.h"

namespace engine {

namespace {
// The array slot of a button index already checked to be in range.
std::size_t slot(int button) { return static_cast<std::size_t>(button); }
}  // namespace

void InputState::setPointerButton(int button, bool down) {
    if (button >= 0 && button < kButtons) pendingButtons_[slot(button)] = down;
}

void InputState::setKey(const std::string& key, bool down) {
    if (down) {
        if (key == keys::kDebugView && pendingKeys_.count(key) == 0) debugView_ = !debugView_;
        pendingKeys_.insert(key);
    } else {
        pendingKeys_.erase(key);
    }
}

void InputState::setAxis(const std::string& axis, float value) { heldAxes_[axis] = value; }

void InputState::addPointerMotion(float dx, float dy) {
    pendingMotionX_ += dx;
    pendingMotionY_ += dy;
}

void InputState::addScroll(float amount) { pendingScroll_ += amount; }

void InputState::setPointerPosition(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
}

void InputState::beginFrame() {
    previousButtons_ = buttons_;
    buttons_ = pendingButtons_;
    previousKeys_ = keys_;
    keys_ = pendingKeys_;
    motionX_ = std::exchange(pendingMotionX_, 0.0f);
    motionY_ = std::exchange(pendingMotionY_, 0.0f);
    scroll_ = std::exchange(pendingScroll_, 0.0f);
}

bool InputState::button(int index) const { return index >= 0 && index < kButtons && buttons_[slot(index)]; }
bool InputState::buttonDown(int index) const { return button(index) && !previousButtons_[slot(index)]; }
bool InputState::buttonUp(int index) const {
    return index >= 0 && index < kButtons && !buttons_[slot(index)] && previousButtons_[slot(index)];
}
bool InputState::key(const std::string& name) const { return keys_.count(name) != 0; }
bool InputState::keyDown(const std::string& name) const {
    return key(name) && previousKeys_.count(name) == 0;
}
bool InputState::keyUp(const std::string& name) const { return !key(name) && previousKeys_.count(name) != 0; }

float InputState::axis(const std::string& name) const {
    // Pointer axes are this frame's motion; the others hold their value.
    if (name == "Mouse X") return motionX_;
    if (name == "Mouse Y") return motionY_;
    if (name == "Mouse ScrollWheel") return scroll_;
    auto it = heldAxes_.find(name);
    return it == heldAxes_.end() ? 0.0f : it->second;
}

namespace {
InputState& state() { return Runtime::current().input(); }
}  // namespace

bool Input::GetMouseButton(int button) { return state().button(button); }
bool Input::GetMouseButtonDown(int button) { return state().buttonDown(button); }
bool Input::GetMouseButtonUp(int button) { return state().buttonUp(button); }
bool Input::GetKey(const std::string& key) { return state().key(key); }
bool Input::GetKeyDown(const std::string& key) { return state().keyDown(key); }
bool Input::GetKeyUp(const std::string& key) { return state().keyUp(key); }
float Input::GetAxis(const std::string& axis) { return state().axis(axis); }
float Input::pointerX() { return state().pointerX(); }
float Input::pointerY() { return state().pointerY(); }
bool Input::debugView() { return state().debugView(); }

CursorLockMode Cursor::lockState() { return state().lockState; }
void Cursor::setLockState(CursorLockMode mode) { state().lockState = mode; }
bool Cursor::visible() { return state().cursorVisible; }
void Cursor::setVisible(bool visible) { state().cursorVisible = visible; }

}  // namespace engine
