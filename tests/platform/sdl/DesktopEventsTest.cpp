// The window's own events: what counts as the player leaving the game.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/DesktopEvents.h"
#include "platform/sdl/InputRouter.h"
#include "platform/sdl/Window.h"
#include "support/EngineFixture.h"

namespace {

// A virtual X screen with no window manager, while it lives; no display when
// Xvfb is not installed.
class VirtualScreen {
public:
    VirtualScreen() {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        server_ = fork();
        if (server_ == 0) {
            close(pipeEnds[0]);
            const std::string fd = std::to_string(pipeEnds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        std::string number;
        char c = 0;
        while (server_ > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
        close(pipeEnds[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~VirtualScreen() {
        if (server_ <= 0) return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    std::optional<std::string> display;

private:
    pid_t server_ = -1;
};

SDL_Event key(SDL_Keycode code) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    return event;
}

class DesktopEventsTest : public stampede::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        open(platform::sdl::WindowOptions::offscreenOf(64, 36));
    }
    void open(const platform::sdl::WindowOptions& options) {
        router_.reset();
        window_.reset();
        auto opened = platform::sdl::Window::open(options);
        if (!opened.window) GTEST_SKIP() << "no window can be made here: " << opened.error;
        window_ = std::move(opened.window);
        router_ = std::make_unique<platform::sdl::InputRouter>(runtime().input());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        router_.reset();
        window_.reset();
        EngineFixture::TearDown();
    }

    bool pausedAfter(const std::vector<SDL_WindowEventID>& events, bool adOnScreen = false) {
        for (SDL_WindowEventID id : events) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = static_cast<Uint8>(id);
            SDL_PushEvent(&event);
        }
        platform::sdl::pumpEvents(*window_, *router_, [adOnScreen] { return adOnScreen; });
        return runtime().application().wantPaused;
    }

    std::unique_ptr<platform::sdl::Window> window_;
    std::unique_ptr<platform::sdl::InputRouter> router_;
};

TEST_F(DesktopEventsTest, OnlyAWindowOutOfSightCountsAsLeavingTheGame) {
    struct Case {
        const char* what;
        std::vector<SDL_WindowEventID> events;
        bool adOnScreen;
        bool paused;
    };
    const Case cases[] = {
        {"alt-tab away", {SDL_WINDOWEVENT_FOCUS_LOST}, false, false},
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, false, true},
        {"hidden", {SDL_WINDOWEVENT_HIDDEN}, false, true},
        {"minimised, then focused from the task bar's preview",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED},
         false,
         true},
        {"minimised and restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false, false},
        {"hidden and shown", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, false, false},
        {"restored under a full-screen ad",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         true,
         true},
    };
    for (const Case& c : cases) {
        runtime().application().wantPaused = false;
        EXPECT_EQ(pausedAfter(c.events, c.adOnScreen), c.paused) << c.what;
    }
}

TEST_F(DesktopEventsTest, FullScreenWithoutAWindowManagerDrawsAtTheSizeTheWindowReallyHas) {
    VirtualScreen screen;
    if (!screen.display) GTEST_SKIP() << "no Xvfb to make a screen with";
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::optional<std::string> restore =
        oldDisplay ? std::optional<std::string>(oldDisplay) : std::nullopt;
    setenv("DISPLAY", screen.display->c_str(), 1);
    platform::sdl::WindowOptions small;
    small.width = 640;
    small.height = 360;
    small.vsync = false;
    open(small);
    if (restore) {
        setenv("DISPLAY", restore->c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    ASSERT_NE(window_, nullptr);
    EXPECT_EQ(window_->drawableSize(), glm::ivec2(640, 360));

    // Nobody carries out the full-screen request, so the window stays as it was.
    for (int press = 0; press < 2; ++press) {
        SDL_Event f11 = key(SDLK_F11);
        SDL_PushEvent(&f11);
        platform::sdl::pumpEvents(*window_, *router_, nullptr);
        SDL_Delay(100);
        platform::sdl::pumpEvents(*window_, *router_, nullptr);
        EXPECT_EQ(window_->drawableSize(), glm::ivec2(640, 360)) << "after press " << press + 1;
    }
    window_.reset();
}

}  // namespace
