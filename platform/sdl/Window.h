#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform::sdl {

struct WindowOptions {
    std::string title = "Stampede";
    int width = 1280;  // 16:9 by default
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // No display needed: SDL's offscreen driver over EGL (Mesa's software
    // renderer on a machine without a GPU). Screenshots and render tests.
    bool offscreen = false;
    // The drawable at the screen's own pixels where it has more than the
    // window's size says (a browser's device pixel ratio).
    bool highDpi = false;

    // A picture of `width` x `height` without a display, as fast as it draws.
    static WindowOptions offscreenOf(int width, int height) {
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.offscreen = true;
        options.vsync = false;
        return options;
    }
};

// An SDL window with a current OpenGL ES 3 context. Opening fails with one
// line a player can act on (no display, no OpenGL ES 3).
class Window {
public:
    struct Opened {
        std::unique_ptr<Window> window;
        std::string error;
    };
    static Opened open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void swap();
    void toggleFullscreen();
    // In the window system's units (CSS pixels in a browser).
    void resize(int width, int height);
    glm::ivec2 size() const;
    // The size of the picture the window shows, in pixels, as of the last
    // refresh: after opening, each full-screen change and each size change.
    glm::ivec2 drawableSize() const { return size_; }
    // Asks the window system again; call on every resize.
    void refreshSize();
    const std::string& rendererName() const { return renderer_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string renderer_;
    glm::ivec2 size_{0, 0};
    void* frameInFlight_ = nullptr;  // the fence of the last swapped frame
};

}  // namespace platform::sdl
