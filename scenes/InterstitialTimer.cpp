#include "scenes/InterstitialTimer.h"

#include "scenes/SceneKit.h"

namespace stampede {

InterstitialCounterAd& buildInterstitialTimer(float gapSeconds, bool enabled) {
    using namespace scenekit;
    // Above the HUD, below the overlays.
    constexpr int kTimerSortingOrder = 5;
    auto& timer = canvas("InterstitialTimer", {.sortingOrder = kTimerSortingOrder, .shown = false});
    auto& root = timer.gameObject();
    image("Background", root, at(0.5f, 0.16f, {0.0f, 0.0f}, {520.0f, 110.0f}), colors::kDim);
    text("Title", root, at(0.5f, 0.14f, {0.0f, 0.0f}, {520.0f, 50.0f}), "Ad in", 36);
    auto& count = text("Count", root, at(0.5f, 0.18f, {0.0f, 0.0f}, {520.0f, 60.0f}), "", 48);
    auto& counter = root.AddComponent<InterstitialCounterAd>();
    counter.adGapSeconds = gapSeconds;
    counter.enableInterstitialTimerAd = enabled;
    counter.counterText = &count;
    return counter;
}

}  // namespace stampede
