#pragma once

#include <functional>

#include "sdk/AdTypes.h"

namespace stampede::sdk {

// Entry point of the AdMob SDK.
class MobileAds {
public:
    // Starts the SDK; `onComplete` runs on the main thread once it is ready
    // (every call gets its own completion). Ads may be loaded before that.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
};

}  // namespace stampede::sdk
