#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/FullScreenAd.h"

namespace stampede::sdk {

class RewardedInterstitialAd : public FullScreenAd {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<LoadAdError> error)>;

    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);

    void Show(std::function<void(Reward)> onReward);

    explicit RewardedInterstitialAd(std::shared_ptr<FullScreenAdHandle> handle)
        : FullScreenAd(std::move(handle)) {}
};

}  // namespace stampede::sdk
