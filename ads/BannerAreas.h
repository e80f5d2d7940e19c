#pragma once

#include <initializer_list>
#include <vector>

#include "sdk/BannerPlacement.h"

namespace stampede {

// Banner slots that show together, as a screen's layout plans for them.
enum class BannerGroup {
    SideBanners,   // the left and right small banners, shown from the splash on
    MediumBanner,  // the medium rectangle of pauses, results and the menus' curtain
};

// Where the slots of `groups` show on a screen of `screenWidth` x
// `screenHeight` reference pixels: at the positions the ad manager's
// configuration gives them and the sizes their views are made with, placed by
// sdk::bannerRect as the ads themselves are. Without an ad manager the
// configuration's defaults hold.
std::vector<sdk::ScreenRect> bannerAreas(std::initializer_list<BannerGroup> groups, float screenWidth,
                                         float screenHeight);

}  // namespace stampede
