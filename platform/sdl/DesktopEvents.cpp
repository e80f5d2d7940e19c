#include "platform/sdl/DesktopEvents.h"

#include <SDL.h>

#include "engine/Application.h"
#include "engine/Input.h"
#include "platform/sdl/InputRouter.h"
#include "platform/sdl/Window.h"

namespace platform::sdl {
namespace {

bool isFullscreenKey(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0);
}

void windowEvent(Window& window, const SDL_WindowEvent& event, const std::function<bool()>& keepPaused) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            window.refreshSize();
            break;
        // docs/decisions.md, "Only a window out of sight counts as leaving the game".
        // Out of sight is what leaving the app is on a phone; a window that only
        // lost the focus (alt-tab to another beside it) is still being watched.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            engine::Application::requestPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (!keepPaused || !keepPaused()) engine::Application::requestPause(false);
            break;
        default:
            break;
    }
}

}  // namespace

WindowRequests pumpEvents(Window& window, InputRouter& router, const std::function<bool()>& keepPaused) {
    WindowRequests requests;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            requests.quit = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            windowEvent(window, event.window, keepPaused);
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && isFullscreenKey(event.key)) {
            window.toggleFullscreen();
        } else {
            router.handle(event);
        }
    }
    return requests;
}

void applyCursor(const engine::InputState& input) {
    SDL_SetRelativeMouseMode(input.lockState == engine::CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(input.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
}

RealClock::RealClock()
    : last_(SDL_GetPerformanceCounter()), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double RealClock::lap() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - last_) / frequency_;
    last_ = now;
    return seconds;
}

}  // namespace platform::sdl
