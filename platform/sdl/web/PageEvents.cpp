#include "platform/sdl/web/PageEvents.h"

#include <SDL.h>
#include <emscripten.h>

#include <cmath>

#include "platform/sdl/InputRouter.h"
#include "platform/sdl/Window.h"

namespace platform::sdl {
namespace {

// clang-format off
EM_JS(int, pageWidth, (), { return Math.max(1, Math.floor(innerWidth)); });
EM_JS(int, pageHeight, (), { return Math.max(1, Math.floor(innerHeight)); });
// clang-format on

int scaled(int value, float scale) {
    return static_cast<int>(std::lround(static_cast<float>(value) * scale));
}

}  // namespace

void pumpPageEvents(const Window& window, InputRouter& router) {
    const glm::ivec2 size = window.size();
    const glm::ivec2 drawable = window.drawableSize();
    const float scaleX = size.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(size.x) : 1.0f;
    const float scaleY = size.y > 0 ? static_cast<float>(drawable.y) / static_cast<float>(size.y) : 1.0f;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_WINDOWEVENT:
                continue;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                event.button.x = scaled(event.button.x, scaleX);
                event.button.y = scaled(event.button.y, scaleY);
                break;
            case SDL_MOUSEMOTION:
                event.motion.x = scaled(event.motion.x, scaleX);
                event.motion.y = scaled(event.motion.y, scaleY);
                event.motion.xrel = scaled(event.motion.xrel, scaleX);
                event.motion.yrel = scaled(event.motion.yrel, scaleY);
                break;
            default:
                break;
        }
        router.handle(event);
    }
}

void fitCanvasToPage(Window& window) {
    const glm::ivec2 page{pageWidth(), pageHeight()};
    const glm::ivec2 drawable = window.drawableSize();
    const double ratio = emscripten_get_device_pixel_ratio();
    const glm::ivec2 wanted{static_cast<int>(std::lround(page.x * ratio)),
                            static_cast<int>(std::lround(page.y * ratio))};
    if (window.size() != page || drawable != wanted) window.resize(page.x, page.y);
}

}  // namespace platform::sdl
