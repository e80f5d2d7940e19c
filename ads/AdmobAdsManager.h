#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/ADMobID.h"
#include "ads/Handler.h"
#include "engine/Event.h"
#include "engine/Ref.h"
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
// starts AdMob and Pelora, owns the source flags of the interstitial and
// rewarded waterfalls and listens to every Pelora callback. The work is split
// by ad kind over several source files.
class AdmobAdsManager : public engine::SingleInstance<AdmobAdsManager, Handler>,
                        public sdk::IPeloraInitializationListener,
                        public sdk::IPeloraLoadListener,
                        public sdk::IPeloraShowListener {
public:
    using InterstitialPelora = std::function<void()>;
    using RewardVideoPelora = std::function<void()>;

    AdmobAdsManager();
    ~AdmobAdsManager() override;

    // ---- reachable instance
    // The screens' name for the single instance: set when a manager is
    // created (the newest wins); "the ad manager exists" while it is set and
    // its object not destroyed. instance() also looks it up in the scenes.
    static inline engine::Ref<AdmobAdsManager>& Instance = _instance;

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

    bool isAdmobInitialized() const { return _isAdmobInitialized; }
    const std::shared_ptr<sdk::AppOpenAd>& appOpenAd() const { return _appOpenAd; }

    // ---- process-wide state
    static inline bool Logs = false;
    static inline bool Interstitial_HighEcpm = true;
    static inline bool Interstitial_LowEcpm = false;
    static inline bool PeloraAds = false;
    static inline bool RewardVideo_High_Ecpm = true;
    static inline bool PeloraRewarded = false;
    static inline engine::Event<> Int_Pelora;
    static inline engine::Event<> RewardVideo_Pelora;
    static inline RewardUserDelegate NotifyReward;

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
    void InitAdmob();
    void MediationAdapterConsent(const std::string& AdapterClassname);
    void RequestAppOpenAd();
    void AppOpenCallbacks(const std::shared_ptr<sdk::AppOpenAd>& ad);
    void ResetMinimizedByAd();
    enum class Tier { High, Low };
    void requestAdmobInterstitial(Tier tier);
    void interstitialAnswered(Tier tier, std::uint64_t request, std::shared_ptr<sdk::InterstitialAd> ad,
                              std::optional<sdk::LoadAdError> error);
    void registerInterstitial(Tier tier, std::shared_ptr<sdk::InterstitialAd> ad,
                              const std::optional<sdk::LoadAdError>& error);
    void onInterstitialOpened(Tier tier);
    void rewardedVideoAnswered(std::uint64_t request, std::shared_ptr<sdk::RewardedAd> ad,
                               std::optional<sdk::LoadAdError> error);
    void onRewardedVideoOpened();
    void onRewardedVideoClosed();
    void rewardedInterstitialAnswered(std::uint64_t request, std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                                      std::optional<sdk::LoadAdError> error);
    void onRewardedInterstitialOpened();
    void onAppOpenLoaded(std::uint64_t request, std::shared_ptr<sdk::AppOpenAd> ad,
                         std::optional<sdk::LoadAdError> error);

    bool _isAdmobInitialized = false;
    // At most one request is out per interstitial source; each AdMob request
    // carries a number so a repeated completion is recognised and dropped.
    std::uint64_t _nextRequest = 1;
    std::optional<std::uint64_t> _highRequestOut;
    std::optional<std::uint64_t> _lowRequestOut;
    bool _peloraInterstitialLoadOut = false;
    std::optional<std::uint64_t> _rewardedRequestOut;
    std::optional<std::uint64_t> _rewardedInterstitialRequestOut;
    // The rewarded video handed to the screen. It is never destroyed by the
    // game: its reward may still be on its way after it opened or closed.
    std::shared_ptr<sdk::RewardedAd> _shownRewardedVideo;
    // A Pelora rewarded show is out; only its first completion can pay.
    bool _peloraRewardedShowOut = false;
    // The latest app-open request; an answer to an older one is not kept.
    std::uint64_t _appOpenRequest = 0;
    std::shared_ptr<sdk::AppOpenAd> _appOpenAd;
    int _counter = 0;
    int _counter2 = 0;
    int _counter3 = 0;
    int _counter4 = 0;
};

}  // namespace stampede
