#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace stampede::app {

// The least room an ad network allows between a banner and a control, in dp.
inline constexpr float kBannerGapDp = 8.0f;

// Paths of what a visible banner overlaps or comes within kBannerGapDp of, on
// a window of `windowSize`, in drawing order: every control a player can use
// now, and every element its canvas lays out clear of the banners (the
// heads-up display's readouts) unless an overlay covers it.
std::vector<std::string> elementsNearBanners(glm::ivec2 windowSize);

}  // namespace stampede::app
