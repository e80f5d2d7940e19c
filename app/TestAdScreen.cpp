#include "app/TestAdScreen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/UiRenderer.h"
#include "sdk/BannerPlacement.h"
#include "sdk/simulated/Simulation.h"

namespace stampede::app {
namespace {

using platform::sdl::UiRect;
using platform::sdl::UiScale;

struct ShownAd {
    std::string network, kind, unit;
};

ShownAd split(const std::string& label) {
    ShownAd ad;
    const auto first = label.find(':');
    const auto second = first == std::string::npos ? std::string::npos : label.find(':', first + 1);
    ad.network = label.substr(0, first);
    if (first != std::string::npos) ad.kind = label.substr(first + 1, second - first - 1);
    if (second != std::string::npos) ad.unit = label.substr(second + 1);
    return ad;
}

bool hasCountdown(const ShownAd& ad) {
    return ad.kind.find("rewarded") != std::string::npos || ad.network == "pelora";
}

}  // namespace

std::vector<TestAdScreen::PlacedBanner> TestAdScreen::placedBanners(const UiScale& scale) {
    std::vector<PlacedBanner> placed;
    const float screenWidth = scale.referenceWidth * scale.scale;
    const float screenHeight = scale.referenceHeight * scale.scale;
    for (const sdk::BannerInfo& banner : sdk::Networks::admob().banners()) {
        if (!banner.visible()) continue;
        const sdk::ScreenRect r = sdk::bannerRect(banner.size, banner.position, screenWidth, screenHeight,
                                                  sdk::kReferencePixelsPerDp * scale.scale);
        placed.push_back({banner.unit,
                          std::to_string(banner.size.width) + "x" + std::to_string(banner.size.height),
                          UiRect{r.x, r.y, r.width, r.height}});
    }
    return placed;
}

namespace {

constexpr glm::vec4 kBannerFill{0.93f, 0.93f, 0.88f, 1.0f};
constexpr glm::vec4 kBannerEdge{0.2f, 0.5f, 0.9f, 1.0f};
constexpr glm::vec4 kBannerText{0.1f, 0.1f, 0.15f, 1.0f};
constexpr glm::vec4 kAdBackdrop{0.08f, 0.09f, 0.14f, 0.97f};
constexpr glm::vec4 kAdAccent{0.2f, 0.5f, 0.9f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGrey{0.75f, 0.78f, 0.85f, 1.0f};

}  // namespace

UiRect TestAdScreen::closeButton(const UiScale& scale) {
    const float size = 110.0f * scale.scale;
    const float margin = 30.0f * scale.scale;
    return {scale.referenceWidth * scale.scale - size - margin, margin, size, size};
}

void TestAdScreen::update() {
    const auto shown = sdk::Networks::shownAd();
    if (shown != shown_) {
        shown_ = shown;
        shownSince_ = sdk::Networks::now();
        paid_ = false;
    }
    if (!shown_ || paid_ || countdownLeft() > 0.0) return;
    const ShownAd ad = split(*shown_);
    if (ad.network == "admob" && ad.kind.find("rewarded") != std::string::npos)
        sdk::Networks::rewardShownAd();
    paid_ = true;
}

double TestAdScreen::countdownLeft() const {
    if (!shown_ || !hasCountdown(split(*shown_))) return 0.0;
    return std::max(0.0, kRewardSeconds - (sdk::Networks::now() - shownSince_));
}

bool TestAdScreen::canClose() const {
    if (!shown_) return false;
    // A Pelora video can be skipped (and pays nothing); a rewarded AdMob ad
    // closes once its reward is paid.
    const ShownAd ad = split(*shown_);
    return ad.network == "pelora" || countdownLeft() <= 0.0;
}

void TestAdScreen::draw(platform::sdl::UiRenderer& renderer, const UiScale& scale) const {
    const float s = scale.scale;
    for (const PlacedBanner& banner : placedBanners(scale)) {
        renderer.rect(banner.rect, kBannerFill);
        renderer.outline(banner.rect, std::max(1.0f, 3.0f * s), kBannerEdge);
        // The unit's name is one long word that cannot wrap: the size keeps it inside the box
        // (a glyph of this font is at most about 0.62 of its size wide).
        const float fitsWidth =
            banner.rect.width / (0.62f * static_cast<float>(std::max<std::size_t>(banner.unit.size(), 1)));
        renderer.text(banner.rect, "Test banner " + banner.size + "  " + banner.unit,
                      std::min({banner.rect.height * 0.35f, 40.0f * s, fitsWidth}), kBannerText);
    }
    if (!shown_) return;
    const ShownAd ad = split(*shown_);
    const UiRect screen{0.0f, 0.0f, scale.referenceWidth * s, scale.referenceHeight * s};
    renderer.rect(screen, kAdBackdrop);
    const float middle = screen.height / 2.0f;
    renderer.text({0.0f, middle - 300.0f * s, screen.width, 160.0f * s}, "Test ad", 120.0f * s, kWhite);
    renderer.text({0.0f, middle - 110.0f * s, screen.width, 80.0f * s}, ad.network + " · " + ad.kind,
                  60.0f * s, kAdAccent);
    renderer.text({0.0f, middle - 10.0f * s, screen.width, 70.0f * s}, "unit " + ad.unit, 44.0f * s, kGrey);
    const double left = countdownLeft();
    std::string status;
    if (left > 0.0) {
        status = "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    } else if (hasCountdown(ad)) {
        status = "Reward earned";
    } else {
        status = "Close the ad to go back to the game";
    }
    renderer.text({0.0f, middle + 120.0f * s, screen.width, 70.0f * s}, status, 48.0f * s, kWhite);
    if (canClose()) {
        const UiRect close = closeButton(scale);
        renderer.rect(close, pressedClose_ ? kAdAccent * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f) : kAdAccent);
        const bool skip = ad.network == "pelora" && left > 0.0;
        renderer.text(close, skip ? "Skip" : "X", (skip ? 34.0f : 64.0f) * s, kWhite);
    }
}

bool TestAdScreen::pointer(float x, float y, bool down, const UiScale& scale) {
    if (shown_) {
        // A full-screen ad takes every press, as it does on a phone.
        const bool onClose = canClose() && closeButton(scale).contains(x, y);
        if (down) {
            pressedClose_ = onClose;
            pressedAd_ = !onClose;
            return true;
        }
        const ShownAd ad = split(*shown_);
        if (pressedClose_ && onClose) {
            if (ad.network == "pelora" && countdownLeft() <= 0.0) {
                sdk::Networks::completeShownAd(sdk::PeloraShowCompletionState::COMPLETED);
            } else {
                sdk::Networks::closeShownAd();
            }
        } else if (pressedAd_ && !onClose) {
            sdk::Networks::clickShownAd();
        }
        pressedClose_ = pressedAd_ = false;
        return true;
    }
    for (const PlacedBanner& banner : placedBanners(scale)) {
        if (!banner.rect.contains(x, y)) continue;
        if (down) {
            pressedBanner_ = true;
            pressedBannerUnit_ = banner.unit;
        } else if (pressedBanner_ && pressedBannerUnit_ == banner.unit) {
            sdk::Networks::admob().clickBanner(banner.unit);
            pressedBanner_ = false;
        }
        return true;
    }
    const bool had = pressedBanner_ && !down;
    if (!down) pressedBanner_ = false;
    return had;
}

}  // namespace stampede::app
