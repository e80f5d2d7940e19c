#include "platform/sdl/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <string_view>

#include "platform/sdl/GlDriverResidency.h"
#include "platform/sdl/Icon.h"

namespace platform::sdl {
namespace {

std::string glString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

// A frame that takes longer than this to finish is not waited for any more.
constexpr GLuint64 kFrameWaitLimit = 1'000'000'000;  // nanoseconds

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

// A display to show a window on, or a video driver the player chose; a
// browser page always has its canvas.
bool displayNamed() {
    return kInBrowser || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER");
}

bool isInvisible(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

}  // namespace

Window::Opened Window::open(const WindowOptions& options) {
    Opened result;
    if (options.offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // a picture taken earlier in this process set it
    }
    if (!options.offscreen && !displayNamed()) {
        // Asked anyway, SDL's Wayland probe prints its own complaint before falling back.
        result.error =
            "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run "
            "with --headless, or take a --screenshot";
        return result;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        result.error = std::string("no display to open a window on (") + SDL_GetError() +
                       "); run with --headless, or take a --screenshot";
        return result;
    }
    // With no display SDL falls back to drivers that draw nowhere: a window
    // nobody can see is refused, as pictures are what those drivers are for.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!options.offscreen && driver != nullptr && isInvisible(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        result.error = std::string("no display to open a window on (only SDL's ") + driver +
                       " driver is left); run with --headless, or take a --screenshot";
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
    window->refreshSize();
    result.window = std::move(window);
    return result;
}

Window::~Window() {
    if (frameInFlight_ != nullptr) glDeleteSync(static_cast<GLsync>(frameInFlight_));
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
    // The browser shows a frame once the frame function returns; WebGL waits on no fence.
    if (kInBrowser) return;
    // At most one frame queued behind the one being drawn. A shown window's
    // swap holds the loop back by itself; a surface nobody sees (SDL's
    // offscreen driver) swaps nothing, and the driver would queue every
    // frame's work, and its memory, for as long as the loop outruns it.
    if (frameInFlight_ != nullptr) {
        auto* previous = static_cast<GLsync>(frameInFlight_);
        glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitLimit);
        glDeleteSync(previous);
    }
    frameInFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

void Window::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    refreshSize();
}

void Window::resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    refreshSize();
}

glm::ivec2 Window::size() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

void Window::refreshSize() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    size_ = {width, height};
#if defined(SDL_VIDEO_DRIVER_X11) && defined(STAMPEDE_X11)
    // SDL takes a full-screen change for done; with no window manager to carry
    // it out the X window keeps its size, so ask the X server what it has.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0 &&
            attributes.width > 0 && attributes.height > 0) {
            size_ = {attributes.width, attributes.height};
        }
    }
#endif
}

}  // namespace platform::sdl
