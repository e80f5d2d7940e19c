#pragma once

#include <functional>

namespace engine {
class InputState;
}

namespace platform::sdl {

class InputRouter;
class Window;

// What the window asked of the loop since the last frame.
struct WindowRequests {
    bool quit = false;
};

// Takes every pending SDL event: closing the window quits; F11 or Alt+Enter
// switches full screen; a new size is measured again; being minimised or
// hidden pauses the application as a phone does when the player leaves (the
// focus alone does not), and coming back in sight resumes it unless
// `keepPaused` says something else holds the pause (a full-screen ad);
// everything else is the player's input.
WindowRequests pumpEvents(Window& window, InputRouter& router, const std::function<bool()>& keepPaused);

// The cursor as the game asked for it this frame: locked to the window
// (relative motion) or free, shown or hidden.
void applyCursor(const engine::InputState& input);

// Seconds since the previous call (the first call counts from construction).
class RealClock {
public:
    RealClock();
    double lap();

private:
    unsigned long long last_;
    double frequency_;
};

}  // namespace platform::sdl
