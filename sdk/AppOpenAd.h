#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/FullScreenAd.h"

namespace stampede::sdk {

// Loaded app-open ads stay showable for four hours (other kinds: one hour).
class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error)>;

    static void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback onLoaded);

    void Show();

    explicit AppOpenAd(std::shared_ptr<FullScreenAdHandle> handle) : FullScreenAd(std::move(handle)) {}
};

}  // namespace stampede::sdk
