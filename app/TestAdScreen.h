#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/UiSnapshot.h"

namespace platform::sdl {
class UiRenderer;
}

namespace stampede::app {

// Where the simulated networks' ads appear on the desktop, so a player sees
// where a phone would show them: banners as labelled rectangles of their
// real size at their position, and a full-screen test ad over everything
// with its network, kind and unit and a close button. A rewarded ad counts
// down first; at the end it pays its reward and can be closed. The networks'
// own clock times it, so a scripted screenshot shows the same moment each run.
class TestAdScreen {
public:
    static constexpr double kRewardSeconds = 5.0;

    // Keeps the countdown and pays the reward when it ends.
    void update();
    void draw(platform::sdl::UiRenderer& renderer, const platform::sdl::UiScale& scale) const;
    // A pointer press or release at window pixels; true when it was on an ad.
    bool pointer(float x, float y, bool down, const platform::sdl::UiScale& scale);

    // Seconds of the countdown left on the ad on screen (0 when none runs).
    double countdownLeft() const;
    bool canClose() const;

    static platform::sdl::UiRect closeButton(const platform::sdl::UiScale& scale);

    // The visible banners where they are drawn, in window pixels (placed by
    // sdk::bannerRect, as every layout that keeps clear of them is).
    struct PlacedBanner {
        std::string unit;
        std::string size;  // "320x50"
        platform::sdl::UiRect rect;
    };
    static std::vector<PlacedBanner> placedBanners(const platform::sdl::UiScale& scale);

private:
    std::optional<std::string> shown_;
    double shownSince_ = 0.0;
    bool paid_ = false;
    bool pressedClose_ = false;
    bool pressedAd_ = false;
    bool pressedBanner_ = false;
    std::string pressedBannerUnit_;
};

}  // namespace stampede::app
