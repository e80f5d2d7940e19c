#pragma once

#include <functional>

namespace platform::web {

// The page as a phone's app: a hidden tab (another tab, the home screen, a
// locked phone) is the player leaving, and the application pauses; coming
// back resumes it unless `keepPaused` says something else holds the pause
// (a full-screen ad). A phone held upright plays on: every screen lays
// itself out for that shape too.
class PageLifecycle {
public:
    explicit PageLifecycle(std::function<bool()> keepPaused);
    ~PageLifecycle();
    PageLifecycle(const PageLifecycle&) = delete;
    PageLifecycle& operator=(const PageLifecycle&) = delete;

    // Reads the page's visibility again.
    void update();

    bool hidden() const { return hidden_; }

private:
    void changed(bool hidden);

    std::function<bool()> keepPaused_;
    bool hidden_ = false;
};

}  // namespace platform::web
