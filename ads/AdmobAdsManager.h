#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/ADMobID.h"
#include "ads/BannerSlot.h"
#include "ads/Handler.h"
#include "ads/InterstitialWaterfall.h"
#include "ads/RewardedAds.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SingleInstance.h"
#include "sdk/AdTypes.h"
#include "sdk/Pelora.h"

namespace stampede {

namespace sdk {
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
class AppOpenAd;
class BannerView;
}  // namespace sdk

// The one implementation of the ad contract. It lives for the whole run,
// starts AdMob and Pelora, owns the interstitial waterfall and the rewarded
// ads (InterstitialWaterfall, RewardedAds) and listens to every Pelora
// callback. The banner slots run one algorithm over their fields
// (BannerSlot); the app-open ad is AppOpenAds.cpp.
class AdmobAdsManager : public engine::SingleInstance<AdmobAdsManager, Handler>,
                        public sdk::IPeloraInitializationListener,
                        public sdk::IPeloraLoadListener,
                        public sdk::IPeloraShowListener {
public:
    using InterstitialPelora = std::function<void()>;
    using RewardVideoPelora = std::function<void()>;

    AdmobAdsManager();
    ~AdmobAdsManager() override;

    // ---- configuration (editor)
    ADMobID AndroidAdmob_ID;
    ADMobID IosAndroid_ID;
    ADMobID TestAdmob_ID;
    int bannerCounterIntervals = 0;

    // ---- run time
    ADMobID ADMOB_ID;
    std::shared_ptr<sdk::InterstitialAd> Interstitial_High_Ecpm;
    std::shared_ptr<sdk::InterstitialAd> Interstitial_Low_Ecpm;
    std::shared_ptr<sdk::RewardedAd> rewardBasedVideo;
    std::shared_ptr<sdk::RewardedInterstitialAd> rewardedInterstitialAd;
    bool rewardedInterstitialHighECPMLoaded = false;
    bool minimizedByAdShow = false;

    // Banner views, hidden until shown; null until the slot's first load of
    // that tier. A view is destroyed only when a later load of its tier
    // replaces it.
    std::shared_ptr<sdk::BannerView> SmallBanner_L_Medium_Ecpm;
    std::shared_ptr<sdk::BannerView> SmallBanner_L_Low_ECPM;
    std::shared_ptr<sdk::BannerView> SmallBanner_R_Medium_Ecpm;
    std::shared_ptr<sdk::BannerView> SmallBanner_R_Low_ECPM;
    std::shared_ptr<sdk::BannerView> LoadingBanner_L_Medium_Ecpm;
    std::shared_ptr<sdk::BannerView> LoadingBanner_L_Low_ECPM;
    std::shared_ptr<sdk::BannerView> LoadingBanner_R_Medium_Ecpm;
    std::shared_ptr<sdk::BannerView> LoadingBanner_R_Low_ECPM;
    std::shared_ptr<sdk::BannerView> MediumBannerMediumEcpm;
    std::shared_ptr<sdk::BannerView> MediumBannerLowEcpm;
    std::shared_ptr<sdk::BannerView> MediumBanner2MediumEcpm;
    std::shared_ptr<sdk::BannerView> MediumBanner2LowEcpm;

    // The unit of a banner view field, empty while the field holds no view.
    template <std::shared_ptr<sdk::BannerView> AdmobAdsManager::*View>
    std::string bannerViewUnit() const;

    bool isAdmobInitialized() const { return isAdmobInitialized_; }
    // False when the active asset (production or test) has empty ids: then
    // nothing is requested at all. Decided (and reported) on
    // the first request, once the configuration is in place.
    bool adsConfigured();
    // Pair shows (small, loading) and interval shows (medium banner, medium
    // banner 2) since their last reload attempt.
    int counter() const { return counter_; }
    int counter2() const { return counter2_; }
    int counter3() const { return counter3_; }
    int counter4() const { return counter4_; }
    const std::shared_ptr<sdk::AppOpenAd>& appOpenAd() const { return appOpenAd_; }

    // The copy of DisableDebugLogs made when a manager is created
    // (process-wide; nothing reads it).
    static bool logs();

    // Handler types of the banner fallback events.
    using SmallFirstBannerLow = std::function<void()>;
    using SmallBannr2ndLowEcmp = std::function<void()>;
    using LoadingLeftBannerLow = std::function<void()>;
    using LoadingBannrRightLowEcmp = std::function<void()>;
    using MediumBannerLowECPM = std::function<void()>;

    // ---- the contract
    bool IsInterstitialAdReady() override;
    void ShowInterstitialAd() override;
    void LoadInterstitialAd() override;
    bool IsSmallFirstBannerReady() override;
    void Load_Left_SmallBanner() override;
    void Show_Left_SmallBanner() override;
    void Hide_Left_SmallBannerEvent() override;
    bool IsSecondBannerReady() override;
    void Load_Right_SmallBanner() override;
    void Show_Right_SmallBanner() override;
    void Hide_Right_SmallBannerEvent() override;
    bool IsLoadingFirstBannerReady() override;
    void Load_Left_LoadingBanner() override;
    void Show_Left_LoadingBanner() override;
    void Hide_Left_LoadingBannerEvent() override;
    bool IsLoadingSecondBannerReady() override;
    void Load_Right_LoadingBanner() override;
    void Show_Right_LoadingBanner() override;
    void Hide_Right_LoadingBannerEvent() override;
    bool IsMediumBannerReady() override;
    bool IsMediumBanner2Ready() override;
    void LoadMediumBanner() override;
    void LoadMediumBanner2() override;
    void ShowMediumBanner(AdPosition pos) override;
    void ShowMediumBanner2(AdPosition pos) override;
    void HideMediumBannerEvent() override;
    void HideMediumBanner2Event() override;
    bool IsRewardedAdReady() override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    void LoadRewardedInterstitial() override;
    void ShowRewardedInterstitialAd() override;
    bool IsRewardedInterstitialAdReady() override;

    // ---- interstitials
    void ShowInterstitial();
    void RegisterInterstitialHandlers_High(std::shared_ptr<sdk::InterstitialAd> ad,
                                           std::optional<sdk::LoadAdError> error);
    void RegisterInterstitialHandlers_Low(std::shared_ptr<sdk::InterstitialAd> ad,
                                          std::optional<sdk::LoadAdError> error);

    // ---- banner pairs and the large banner (screens call these directly)
    void ShowLeftBanner();
    void ShowRightBanner();
    void ShowLeftLoadingBanner();
    void ShowRightLoadingBanner();
    void ShowLeftRightBanners();
    void HideLeftRightBanners();
    void ShowLeftRightLoadingBanners();
    void HideLeftRightLoadingBanners();
    void ShowLargeBanner();
    void HideLargeBanner();
    void ShowLargeBanner2();
    void HideLargeBanner2();

    // ---- app-open
    void ShowAppOpenAdAdmob();

    // ---- rewarded video and rewarded interstitial
    // Shows a rewarded ad; `_delegate` is never called (rewards are paid by
    // OnCompleteRewards alone).
    void ShowRewarded(RewardUserDelegate _delegate);
    void BindRewardedEvents_H_Ecpm(std::shared_ptr<sdk::RewardedAd> ad,
                                   std::optional<sdk::LoadAdError> error);
    void adLoadCallbackHighECPM(std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                                std::optional<sdk::LoadAdError> error);
    void userEarnedRewardCallback(sdk::Reward reward);
    // Pays one reward through the ad facade.
    void OnCompleteRewards();

    // ---- Pelora listener, in the order the network declares them
    void OnInitializationComplete() override;
    void OnInitializationFailed(sdk::PeloraInitializationError error, const std::string& message) override;
    void OnPeloraAdsAdLoaded(const std::string& unitId) override;
    void OnPeloraAdsFailedToLoad(const std::string& unitId, sdk::PeloraLoadError error,
                                 const std::string& message) override;
    void OnPeloraAdsShowFailure(const std::string& unitId, sdk::PeloraShowError error,
                                const std::string& message) override;
    void OnPeloraAdsShowStart(const std::string& unitId) override;
    void OnPeloraAdsShowClick(const std::string& unitId) override;
    void OnPeloraAdsShowComplete(const std::string& unitId, sdk::PeloraShowCompletionState state) override;

    void InitializeAds();

protected:
    void onCreated() override;
    void Start() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnDestroy() override;

private:
    friend class InterstitialWaterfall;
    friend class RewardedAds;
    friend void registerBannerFields(engine::ClassBuilder<AdmobAdsManager>& cls);

    static const BannerSlot& bannerSlot(BannerSlotId id);

    void InitAdmob();
    void MediationAdapterConsent(const std::string& AdapterClassname);
    void RequestAppOpenAd();
    void AppOpenCallbacks(const std::shared_ptr<sdk::AppOpenAd>& ad);
    void ResetMinimizedByAd();
    void onAppOpenLoaded(std::uint64_t request, std::shared_ptr<sdk::AppOpenAd> ad,
                         std::optional<sdk::LoadAdError> error);

    bool isAdmobInitialized_ = false;
    std::optional<bool> adsConfigured_;
    InterstitialWaterfall interstitials_{*this};
    RewardedAds rewarded_{*this};
    // The latest app-open request; an answer to an older one is not kept.
    std::uint64_t appOpenRequest_ = 0;
    std::shared_ptr<sdk::AppOpenAd> appOpenAd_;
    int counter_ = 0;
    int counter2_ = 0;
    int counter3_ = 0;
    int counter4_ = 0;
};

// Gives the registry the banner fields the manager keeps to itself.
void registerBannerFields(engine::ClassBuilder<AdmobAdsManager>& cls);

}  // namespace stampede
