#pragma once

#include <array>
#include <map>
#include <set>
#include <string>

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

// Input as the platform reports it; a frame sees a stable snapshot with the
// presses and releases since the previous frame.
class InputState {
public:
    // Platform side.
    void setPointerButton(int button, bool down);
    void setKey(const std::string& key, bool down);
    void setAxis(const std::string& axis, float value);
    void addPointerMotion(float dx, float dy);
    void addScroll(float amount);
    void setPointerPosition(float x, float y);
    // Called by the frame loop at the start of each frame.
    void beginFrame();

    // Game side.
    bool button(int index) const;
    bool buttonDown(int index) const;
    bool buttonUp(int index) const;
    bool key(const std::string& name) const;
    bool keyDown(const std::string& name) const;
    bool keyUp(const std::string& name) const;
    float axis(const std::string& name) const;
    float pointerX() const { return pointerX_; }
    float pointerY() const { return pointerY_; }
    // The debug view (the desktop's overlay, a level's free-look camera):
    // one switch for the whole run, flipped by each press of its key.
    bool debugView() const { return debugView_; }

    CursorLockMode lockState = CursorLockMode::None;
    bool cursorVisible = true;

private:
    static constexpr int kButtons = 3;
    std::array<bool, kButtons> pendingButtons_{};
    std::array<bool, kButtons> buttons_{};
    std::array<bool, kButtons> previousButtons_{};
    std::set<std::string> pendingKeys_, keys_, previousKeys_;
    std::map<std::string, float> heldAxes_;
    float pendingMotionX_ = 0, pendingMotionY_ = 0, pendingScroll_ = 0;
    float motionX_ = 0, motionY_ = 0, scroll_ = 0;
    float pointerX_ = 0, pointerY_ = 0;
    bool debugView_ = false;
};

// The game's view of input: pointer buttons (a touch is button 0), keys by
// name, and the named axes "Mouse X", "Mouse Y", "Mouse ScrollWheel",
// "Horizontal" and "Vertical".
struct Input {
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    static bool GetKeyUp(const std::string& key);
    static float GetAxis(const std::string& axis);
    static float pointerX();
    static float pointerY();
    static bool debugView();
};

struct Cursor {
    static CursorLockMode lockState();
    static void setLockState(CursorLockMode mode);
    static bool visible();
    static void setVisible(bool visible);
};

}  // namespace engine
