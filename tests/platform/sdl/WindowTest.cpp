// The window where no display can show it: refused for play, and frames swapped
// on a surface nobody sees still leave memory flat.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/Window.h"

// Under a sanitizer its allocator knows what is in use; mallinfo2 does not.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define STAMPEDE_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define STAMPEDE_SANITIZED_HEAP 1
#endif
#endif
#ifdef STAMPEDE_SANITIZED_HEAP
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the process holds on its heap now (freed memory not counted, also
// while AddressSanitizer keeps it in quarantine).
std::size_t heapInUse() {
#ifdef STAMPEDE_SANITIZED_HEAP
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
    // emcc's C library has the older form only.
    const struct mallinfo info = mallinfo();
    return static_cast<std::size_t>(info.uordblks);
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

TEST(WindowTest, PlayIsRefusedWhereOnlyADriverThatShowsNothingIsLeft) {
    // What SDL falls back to when DISPLAY and WAYLAND_DISPLAY are unset.
    const ScopedEnvironment fallback("SDL_VIDEODRIVER", "offscreen");
    const auto opened = platform::sdl::Window::open(platform::sdl::WindowOptions{});
    EXPECT_EQ(opened.window, nullptr);
    EXPECT_NE(opened.error.find("no display"), std::string::npos) << opened.error;

    const auto picture = platform::sdl::Window::open(platform::sdl::WindowOptions::offscreenOf(64, 36));
    if (!picture.window) GTEST_SKIP() << "no OpenGL ES 3 context can be made here: " << picture.error;
    EXPECT_TRUE(picture.error.empty());
}

TEST(WindowTest, FramesSwappedOnASurfaceNobodySeesLeaveMemoryFlat) {
    auto opened = platform::sdl::Window::open(platform::sdl::WindowOptions::offscreenOf(320, 180));
    if (!opened.window) GTEST_SKIP() << "no OpenGL ES 3 context can be made here: " << opened.error;
    platform::sdl::UiRenderer renderer(nullptr);
    // A menu's worth of quads; frames this small never fill the driver's bins,
    // so nothing but the window makes it finish them.
    const auto frame = [&] {
        renderer.begin(320, 180);
        for (int i = 0; i < 300; ++i) {
            const glm::vec2 cell{static_cast<float>(i % 30), static_cast<float>(i / 30)};
            renderer.rect({cell.x * 10.0f, cell.y * 18.0f, 9.0f, 17.0f}, {0.2f, 0.4f, 0.8f, 1.0f});
        }
        renderer.end();
        opened.window->swap();
    };
    // The driver fills its pools over the first frames.
    for (int i = 0; i < 300; ++i) frame();
    const std::size_t before = heapInUse();
    for (int i = 0; i < 1000; ++i) frame();
    const std::size_t after = heapInUse();
    // Frames left queued hold tens of megabytes by now.
    EXPECT_LT(after, before + 4 * 1024 * 1024) << "grew by " << (after - before) / 1024 << " KiB";
}

}  // namespace
