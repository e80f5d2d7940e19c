#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/AdTypes.h"

namespace stampede::sdk {

class BannerView;
class FullScreenAd;

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen };

// One loaded full-screen ad as the network keeps it; FullScreenAd forwards to it.
class FullScreenAdHandle {
public:
    virtual ~FullScreenAdHandle() = default;
    virtual bool canShow() const = 0;
    virtual void destroy() = 0;
    virtual ResponseInfo responseInfo() const = 0;
    virtual const std::string& unit() const = 0;
    // Shows the ad; the network raises `ad`'s events and calls `onReward`
    // (rewarded kinds), always on the main thread.
    virtual void show(const std::shared_ptr<FullScreenAd>& ad, std::function<void(Reward)> onReward) = 0;
};

// One banner as the network keeps it; BannerView forwards to it. Deleting
// the handle means the view is gone: nothing may reach it any more.
class BannerHandle {
public:
    virtual ~BannerHandle() = default;
    virtual void load() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setPosition(AdPosition position) = 0;
    virtual void destroy() = 0;
    virtual const std::string& unit() const = 0;
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;
    virtual bool visible() const = 0;
    virtual ResponseInfo responseInfo() const = 0;
};

// What the AdMob classes (MobileAds, the full-screen kinds, BannerView) need
// from a binding of the network: the simulated one on desktop
// (sdk/simulated/), the real SDK through JNI on a phone.
class AdmobBackend {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<FullScreenAdHandle> ad, std::optional<LoadAdError> error)>;

    virtual ~AdmobBackend() = default;
    virtual void initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    // `onLoaded` runs on the main thread with the ad, or with none and the error.
    virtual void load(AdFormat format, const std::string& unit, std::optional<ScreenOrientation> orientation,
                      LoadCallback onLoaded) = 0;
    virtual std::unique_ptr<BannerHandle> createBanner(BannerView& view, const std::string& unit, AdSize size,
                                                       AdPosition position) = 0;
};

}  // namespace stampede::sdk
