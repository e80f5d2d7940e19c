#include "ads/BannerAreas.h"

#include "ads/AdmobAdsManager.h"
#include "ads/BannerSlot.h"

namespace stampede {

std::vector<sdk::ScreenRect> bannerAreas(std::initializer_list<BannerGroup> groups, float screenWidth,
                                         float screenHeight) {
    // Positions come from the production asset also when test ads are on, as the slots' shows do.
    static const ADMobID kDefaults;
    const AdmobAdsManager* manager = AdmobAdsManager::_instance.get();
    const ADMobID& positions = manager != nullptr ? manager->AndroidAdmob_ID : kDefaults;
    std::vector<sdk::ScreenRect> areas;
    auto add = [&](const BannerFormat& format, AdPosition position) {
        areas.push_back(
            sdk::bannerRect(format.size, position, screenWidth, screenHeight, sdk::kReferencePixelsPerDp));
    };
    for (BannerGroup group : groups) {
        switch (group) {
            case BannerGroup::SideBanners:
                add(kSideBanner, positions.bannerLeftPosition);
                add(kSideBanner, positions.bannerRightPosition);
                break;
            case BannerGroup::MediumBanner:
                add(kMediumRectangle, positions.mediumBannerPosition);
                break;
        }
    }
    return areas;
}

}  // namespace stampede
