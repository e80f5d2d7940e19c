#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/FullScreenAd.h"

namespace stampede::sdk {

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error)>;

    // Requests an ad; `onLoaded` runs on the main thread with the ad, or with
    // no ad and the error.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);

    void Show();

    explicit InterstitialAd(std::shared_ptr<FullScreenAdHandle> handle) : FullScreenAd(std::move(handle)) {}
};

}  // namespace stampede::sdk
