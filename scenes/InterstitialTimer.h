#pragma once

#include "ads/InterstitialCounterAd.h"

namespace stampede {

// The timed interstitial's count-down: a small canvas near the top of the
// screen, hidden until the last five seconds of each period. Off unless
// `enabled` (a designer's choice per scene). Objects: "InterstitialTimer"
// (Canvas, InterstitialCounterAd) and its label "InterstitialTimer/Count".
InterstitialCounterAd& buildInterstitialTimer(float gapSeconds, bool enabled);

}  // namespace stampede
