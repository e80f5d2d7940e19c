#include "ui/MenuCurtain.h"

#include "ads/AdmobAdsManager.h"
#include "ui/MainMenuController.h"

namespace stampede {

engine::Coroutine curtainSequence(engine::Ref<MainMenuController> menu, CurtainAdCalls adCalls) {
    menu->setCurtainShown(true);
    co_await engine::WaitForSeconds{1.0f};
    if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) adCalls(*ads);
    co_await engine::WaitForSeconds{4.0f};
    if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->HideMediumBannerEvent();
    menu->setCurtainShown(false);
}

void askForLargeBanner(AdmobAdsManager& ads) { ads.ShowLargeBanner(); }

void askForLargeBannerAndInterstitial(AdmobAdsManager& ads) {
    ads.ShowLargeBanner();
    ads.ShowInterstitialAd();
}

}  // namespace stampede
