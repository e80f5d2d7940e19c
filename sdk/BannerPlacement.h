#pragma once

#include "sdk/AdTypes.h"

namespace stampede::sdk {

// A rectangle on screen, y down, in whatever unit the caller measures the
// screen in (window pixels, or the UI's reference pixels).
struct ScreenRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// Reference pixels a density-independent pixel covers: the 1080 pixels of the
// UI's 1920 x 1080 reference screen are 411 dp on a common 420 dpi phone held
// sideways.
inline constexpr float kReferencePixelsPerDp = 2.625f;

// Where a banner of `size` (in dp) anchored at `position` sits on a screen of
// `screenWidth` x `screenHeight`, one dp being `unitsPerDp` of the screen's
// units. The drawing of the ads and every layout that keeps clear of them ask
// here, so they agree on every window shape.
ScreenRect bannerRect(AdSize size, AdPosition position, float screenWidth, float screenHeight,
                      float unitsPerDp);

}  // namespace stampede::sdk
