#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/Application.h"
#include "engine/MainThreadQueue.h"
#include "engine/Ref.h"
#include "sdk/AdTypes.h"
#include "sdk/FullScreenAd.h"

namespace stampede::detail {

// Runs an SDK callback for `target` on the main thread. The SDKs are set up
// to deliver there already; a callback that still comes from another thread
// is handed to the main thread instead of touching the ad state without a
// lock. A target destroyed meanwhile gets nothing.
template <class T, class Work>
void onMainThread(const engine::Ref<T>& target, Work&& work) {
    engine::runOnMainThread([target, work = std::forward<Work>(work)]() mutable {
        if (T* live = target.get()) work(*live);
    });
}

// Whether a request can go out: the device reaches a carrier data network or
// a local area network.
inline bool online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// A load error for the error log; empty when the SDK gave none.
inline std::string errorText(const std::optional<sdk::LoadAdError>& error) {
    return error ? error->ToString() : "";
}

// Attaches handlers that do nothing to the life-cycle events a full-screen ad
// kind does not follow (all but opening, which each kind handles itself).
inline void ignoreLifecycleEvents(sdk::FullScreenAd& ad) {
    ad.OnAdPaid += [](sdk::AdValue) {};
    ad.OnAdImpressionRecorded += [] {};
    ad.OnAdClicked += [] {};
    ad.OnAdFullScreenContentClosed += [] {};
    ad.OnAdFullScreenContentFailed += [](sdk::AdError) {};
}

}  // namespace stampede::detail
