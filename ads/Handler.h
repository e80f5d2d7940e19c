#pragma once

#include <functional>

#include "ads/ADMobID.h"
#include "ads/AdsLoadingStatus.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

// The ad contract every screen talks to. The operations are kept in their
// fixed order: the layout of the contract is part of what implementations
// rely on.
class Handler : public engine::Behaviour {
public:
    // Whether this build requests test units unless a scene says otherwise.
    static bool testAdsByDefault();

    using RewardUserDelegate = std::function<void()>;
    using AfterLoading = std::function<void()>;

    // Test mode picks the test configuration and starts Pelora in test mode.
    // On unless the build asks for production ads (STAMPEDE_PRODUCTION_ADS).
    bool EnableTestModeAds = testAdsByDefault();
    bool DisableDebugLogs = true;
    // The loading curtain shown before an interstitial: an object with a
    // LoadingAds, inactive until raised.
    engine::Ref<engine::GameObject> Loading;

    // One loading state per ad kind, shared by every handler.
    static inline AdsLoadingStatus rAdStatus = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus riAdStatus = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus iAdStatus = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus smallBannerStatus = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus small2ndBannerStatus = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus loadingLeftBannerStatus = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus loadingRightBannerStatus = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus mediumBannerStatus = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus mediumBanner2Status = AdsLoadingStatus::NotLoaded;

    virtual bool IsInterstitialAdReady() = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual void LoadInterstitialAd() = 0;
    virtual bool IsSmallFirstBannerReady() = 0;
    virtual void Load_Left_SmallBanner() = 0;
    virtual void Show_Left_SmallBanner() = 0;
    virtual void Hide_Left_SmallBannerEvent() = 0;
    virtual bool IsSecondBannerReady() = 0;
    virtual void Load_Right_SmallBanner() = 0;
    virtual void Show_Right_SmallBanner() = 0;
    virtual void Hide_Right_SmallBannerEvent() = 0;
    virtual bool IsLoadingFirstBannerReady() = 0;
    virtual void Load_Left_LoadingBanner() = 0;
    virtual void Show_Left_LoadingBanner() = 0;
    virtual void Hide_Left_LoadingBannerEvent() = 0;
    virtual bool IsLoadingSecondBannerReady() = 0;
    virtual void Load_Right_LoadingBanner() = 0;
    virtual void Show_Right_LoadingBanner() = 0;
    virtual void Hide_Right_LoadingBannerEvent() = 0;
    virtual bool IsMediumBannerReady() = 0;
    virtual bool IsMediumBanner2Ready() = 0;
    virtual void LoadMediumBanner() = 0;
    virtual void LoadMediumBanner2() = 0;
    virtual void ShowMediumBanner(AdPosition pos) = 0;
    virtual void ShowMediumBanner2(AdPosition pos) = 0;
    virtual void HideMediumBannerEvent() = 0;
    virtual void HideMediumBanner2Event() = 0;
    virtual bool IsRewardedAdReady() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void LoadRewardedInterstitial() = 0;
    virtual void ShowRewardedInterstitialAd() = 0;
    virtual bool IsRewardedInterstitialAdReady() = 0;

    // Raises the loading curtain (the LoadingAds on `Loading`), which asks for
    // an interstitial behind it and then runs `afterLoading`. Without a
    // curtain nothing happens.
    void ShowInt(AfterLoading afterLoading, bool IsTimeScaled);
    void GiveReward();
};

}  // namespace stampede
