#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/FullScreenAd.h"

namespace stampede::sdk {

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> error)>;

    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);

    // `onReward` runs (on the main thread) when the player has earned the reward.
    void Show(std::function<void(Reward)> onReward);

    explicit RewardedAd(std::shared_ptr<FullScreenAdHandle> handle) : FullScreenAd(std::move(handle)) {}
};

}  // namespace stampede::sdk
