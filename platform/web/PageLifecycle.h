#pragma once

#include <functional>

namespace platform::web {

// The page as a phone's app: a hidden tab (another tab, the home screen, a
// locked phone) is the player leaving, and the application pauses; coming
// back resumes it unless `keepPaused` says something else holds the pause
// (a full-screen ad). A phone held upright shows "turn your phone" over the
// game, which stands paused until it is turned.
class PageLifecycle {
public:
    explicit PageLifecycle(std::function<bool()> keepPaused);
    ~PageLifecycle();
    PageLifecycle(const PageLifecycle&) = delete;
    PageLifecycle& operator=(const PageLifecycle&) = delete;

    // Once a frame: notices the phone turning.
    void update();

    bool hidden() const { return hidden_; }
    bool upright() const { return upright_; }

private:
    void changed(bool hidden, bool upright);

    std::function<bool()> keepPaused_;
    bool hidden_ = false;
    bool upright_ = false;
};

}  // namespace platform::web
