#pragma once

#include <functional>
#include <utility>

#include "engine/MainThreadQueue.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "sdk/FullScreenAd.h"

namespace stampede::detail {

// Runs an SDK callback for `target` on the main thread. The SDKs are set up
// to deliver there already; a callback that still comes from another thread
// is handed to the main thread instead of touching the ad state without a
// lock. A target destroyed meanwhile gets nothing.
template <class T, class Work>
void onMainThread(const engine::Ref<T>& target, Work&& work) {
    engine::Runtime* runtime = engine::Runtime::tryCurrent();
    if (runtime == nullptr) return;
    if (runtime->queue().onMainThread()) {
        if (T* live = target.get()) work(*live);
        return;
    }
    runtime->queue().enqueue([target, work = std::forward<Work>(work)]() mutable {
        if (T* live = target.get()) work(*live);
    });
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
