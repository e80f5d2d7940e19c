#pragma once

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace stampede {

// A timed interstitial: counts down adGapSeconds, shows the whole seconds
// left on its canvas during the last five, and asks for an interstitial each
// time the period runs out. Only runs while enableInterstitialTimerAd is set;
// switching it off freezes the count and the canvas as they are.
// instance() is the newest counter (or the first found in the loaded scenes).
class InterstitialCounterAd : public engine::SingleInstance<InterstitialCounterAd> {
public:
    // ---- configuration (editor)
    bool enableInterstitialTimerAd = false;
    engine::Ref<engine::Text> counterText;
    // Length of one period in seconds; meant to be positive (at 0 or below an
    // interstitial is asked for every frame).
    float adGapSeconds = 30.0f;

    float tempSeconds() const { return tempSeconds_; }

    // Kept for screen controls; the count-down follows enableInterstitialTimerAd alone.
    void EnableCounterAd();
    void DisableCounterAd();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Canvas> canvas_;
    float tempSeconds_ = 0.0f;
};

}  // namespace stampede
