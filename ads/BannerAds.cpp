// Side banner slots and medium rectangles. They come with the banner issue;
// until then no banner is requested, shown or ready.
#include "ads/AdmobAdsManager.h"

namespace stampede {

bool AdmobAdsManager::IsSmallFirstBannerReady() { return false; }
void AdmobAdsManager::Load_Left_SmallBanner() {}
void AdmobAdsManager::Show_Left_SmallBanner() {}
void AdmobAdsManager::Hide_Left_SmallBannerEvent() {}
bool AdmobAdsManager::IsSecondBannerReady() { return false; }
void AdmobAdsManager::Load_Right_SmallBanner() {}
void AdmobAdsManager::Show_Right_SmallBanner() {}
void AdmobAdsManager::Hide_Right_SmallBannerEvent() {}
bool AdmobAdsManager::IsLoadingFirstBannerReady() { return false; }
void AdmobAdsManager::Load_Left_LoadingBanner() {}
void AdmobAdsManager::Show_Left_LoadingBanner() {}
void AdmobAdsManager::Hide_Left_LoadingBannerEvent() {}
bool AdmobAdsManager::IsLoadingSecondBannerReady() { return false; }
void AdmobAdsManager::Load_Right_LoadingBanner() {}
void AdmobAdsManager::Show_Right_LoadingBanner() {}
void AdmobAdsManager::Hide_Right_LoadingBannerEvent() {}
bool AdmobAdsManager::IsMediumBannerReady() { return false; }
bool AdmobAdsManager::IsMediumBanner2Ready() { return false; }
void AdmobAdsManager::LoadMediumBanner() {}
void AdmobAdsManager::LoadMediumBanner2() {}
void AdmobAdsManager::ShowMediumBanner(AdPosition) {}
void AdmobAdsManager::ShowMediumBanner2(AdPosition) {}
void AdmobAdsManager::HideMediumBannerEvent() {}
void AdmobAdsManager::HideMediumBanner2Event() {}

void AdmobAdsManager::ShowLeftRightBanners() {}
void AdmobAdsManager::HideLeftRightBanners() {}
void AdmobAdsManager::ShowLeftRightLoadingBanners() {}
void AdmobAdsManager::HideLeftRightLoadingBanners() {}
void AdmobAdsManager::ShowLargeBanner() {}
void AdmobAdsManager::HideLargeBanner() {}
void AdmobAdsManager::ShowLargeBanner2() {}
void AdmobAdsManager::HideLargeBanner2() {}

}  // namespace stampede
