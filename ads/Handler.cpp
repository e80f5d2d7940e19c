#include "ads/Handler.h"

#include "ads/AdEnums.h"
#include "ads/AdmobEvents.h"
#include "ads/LoadingAds.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace stampede {

void Handler::ShowInt(AfterLoading afterLoading, bool IsTimeScaled) {
    engine::GameObject* curtain = Loading.get();
    if (curtain == nullptr) return;
    LoadingAds* sequence = curtain->GetComponent<LoadingAds>();
    if (sequence == nullptr) return;
    sequence->IsTimeScaled = IsTimeScaled;
    LoadingAds::Notify = std::move(afterLoading);
    curtain->SetActive(true);
}

bool Handler::testAdsByDefault() {
#if defined(STAMPEDE_PRODUCTION_ADS) && STAMPEDE_PRODUCTION_ADS
    return false;
#else
    return true;
#endif
}

void Handler::GiveReward() { engine::Debug::Log("RewardGiven"); }

void registerAdEnums() {
    engine::registerEnum<AdsLoadingStatus>(
        "AdsLoadingStatus", {{0, "NotLoaded"}, {1, "Loading"}, {2, "Loaded"}, {3, "NoInventory"}});
    engine::registerEnum<AdPosition>("AdPosition", {{0, "Top"},
                                                    {1, "Bottom"},
                                                    {2, "TopLeft"},
                                                    {3, "TopRight"},
                                                    {4, "BottomLeft"},
                                                    {5, "BottomRight"},
                                                    {6, "Center"}});
    engine::registerEnum<ScreenOrientation>("ScreenOrientation", {{1, "Portrait"},
                                                                  {2, "PortraitUpsideDown"},
                                                                  {3, "LandscapeLeft"},
                                                                  {4, "LandscapeRight"},
                                                                  {5, "AutoRotation"}});
    std::vector<std::pair<int, std::string>> events;
    for (int value = 0; value < kAdmobEventCount; ++value) {
        events.emplace_back(value, std::string(eventName(static_cast<AdmobEvents>(value))));
    }
    engine::registerEnum<AdmobEvents>("AdmobEvents", std::move(events));
}

ENGINE_REGISTER_AS(Handler, "Handler") {
    cls.staticReset([] {
        Handler::rAdStatus = AdsLoadingStatus::NotLoaded;
        Handler::riAdStatus = AdsLoadingStatus::NotLoaded;
        Handler::iAdStatus = AdsLoadingStatus::NotLoaded;
        Handler::smallBannerStatus = AdsLoadingStatus::NotLoaded;
        Handler::small2ndBannerStatus = AdsLoadingStatus::NotLoaded;
        Handler::loadingLeftBannerStatus = AdsLoadingStatus::NotLoaded;
        Handler::loadingRightBannerStatus = AdsLoadingStatus::NotLoaded;
        Handler::mediumBannerStatus = AdsLoadingStatus::NotLoaded;
        Handler::mediumBanner2Status = AdsLoadingStatus::NotLoaded;
    });
    cls.base<engine::Behaviour>()
        .field("EnableTestModeAds", &Handler::EnableTestModeAds)
        .field("DisableDebugLogs", &Handler::DisableDebugLogs)
        .field("Loading", &Handler::Loading)
        .staticField("rAdStatus", &Handler::rAdStatus)
        .staticField("riAdStatus", &Handler::riAdStatus)
        .staticField("iAdStatus", &Handler::iAdStatus)
        .staticField("smallBannerStatus", &Handler::smallBannerStatus)
        .staticField("small2ndBannerStatus", &Handler::small2ndBannerStatus)
        .staticField("loadingLeftBannerStatus", &Handler::loadingLeftBannerStatus)
        .staticField("loadingRightBannerStatus", &Handler::loadingRightBannerStatus)
        .staticField("mediumBannerStatus", &Handler::mediumBannerStatus)
        .staticField("mediumBanner2Status", &Handler::mediumBanner2Status)
        .operation("IsInterstitialAdReady", &Handler::IsInterstitialAdReady)
        .operation("ShowInterstitialAd", &Handler::ShowInterstitialAd)
        .operation("LoadInterstitialAd", &Handler::LoadInterstitialAd)
        .operation("IsSmallFirstBannerReady", &Handler::IsSmallFirstBannerReady)
        .operation("Load_Left_SmallBanner", &Handler::Load_Left_SmallBanner)
        .operation("Show_Left_SmallBanner", &Handler::Show_Left_SmallBanner)
        .operation("Hide_Left_SmallBannerEvent", &Handler::Hide_Left_SmallBannerEvent)
        .operation("IsSecondBannerReady", &Handler::IsSecondBannerReady)
        .operation("Load_Right_SmallBanner", &Handler::Load_Right_SmallBanner)
        .operation("Show_Right_SmallBanner", &Handler::Show_Right_SmallBanner)
        .operation("Hide_Right_SmallBannerEvent", &Handler::Hide_Right_SmallBannerEvent)
        .operation("IsLoadingFirstBannerReady", &Handler::IsLoadingFirstBannerReady)
        .operation("Load_Left_LoadingBanner", &Handler::Load_Left_LoadingBanner)
        .operation("Show_Left_LoadingBanner", &Handler::Show_Left_LoadingBanner)
        .operation("Hide_Left_LoadingBannerEvent", &Handler::Hide_Left_LoadingBannerEvent)
        .operation("IsLoadingSecondBannerReady", &Handler::IsLoadingSecondBannerReady)
        .operation("Load_Right_LoadingBanner", &Handler::Load_Right_LoadingBanner)
        .operation("Show_Right_LoadingBanner", &Handler::Show_Right_LoadingBanner)
        .operation("Hide_Right_LoadingBannerEvent", &Handler::Hide_Right_LoadingBannerEvent)
        .operation("IsMediumBannerReady", &Handler::IsMediumBannerReady)
        .operation("IsMediumBanner2Ready", &Handler::IsMediumBanner2Ready)
        .operation("LoadMediumBanner", &Handler::LoadMediumBanner)
        .operation("LoadMediumBanner2", &Handler::LoadMediumBanner2)
        .operation("ShowMediumBanner", &Handler::ShowMediumBanner)
        .operation("ShowMediumBanner2", &Handler::ShowMediumBanner2)
        .operation("HideMediumBannerEvent", &Handler::HideMediumBannerEvent)
        .operation("HideMediumBanner2Event", &Handler::HideMediumBanner2Event)
        .operation("IsRewardedAdReady", &Handler::IsRewardedAdReady)
        .operation("LoadRewardedVideo", &Handler::LoadRewardedVideo)
        .operation("ShowRewardedVideo", &Handler::ShowRewardedVideo)
        .operation("LoadRewardedInterstitial", &Handler::LoadRewardedInterstitial)
        .operation("ShowRewardedInterstitialAd", &Handler::ShowRewardedInterstitialAd)
        .operation("IsRewardedInterstitialAdReady", &Handler::IsRewardedInterstitialAdReady)
        .operation("GiveReward", &Handler::GiveReward);
}

}  // namespace stampede
