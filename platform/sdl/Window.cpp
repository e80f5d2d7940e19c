#include "platform/sdl/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <string_view>

#include "platform/sdl/GlDriverResidency.h"
#include "platform/sdl/Icon.h"

namespace platform::sdl {
namespace {

std::string glString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

}  // namespace

Window::Opened Window::open(const WindowOptions& options) {
    Opened result;
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        result.error = std::string("no display to open a window on (") + SDL_GetError() +
                       "); run with --headless, or take a --screenshot";
        return result;
    }
    std::unique_ptr<Window> window(new Window());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (window->window_ == nullptr) {
        result.error = std::string("cannot open a window: ") + SDL_GetError();
        return result;
    }
    setWindowIcon(window->window_);
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        result.error = std::string("no OpenGL ES 3 on this machine (") + SDL_GetError() +
                       "); install Mesa's drivers (libgles2, libegl-mesa0)";
        return result;
    }
    const std::string version = glString(GL_VERSION);
    if (!std::string_view(version).starts_with("OpenGL ES 3")) {
        result.error = "no OpenGL ES 3 on this machine (the driver offers \"" + version + "\")";
        return result;
    }
    window->renderer_ = version + " on " + glString(GL_RENDERER);
    keepGlDriverLoaded();
    // Adaptive sync first, plain vsync next; without either the loop still runs.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    result.window = std::move(window);
    return result;
}

Window::~Window() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

glm::ivec2 Window::size() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

glm::ivec2 Window::drawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

}  // namespace platform::sdl
