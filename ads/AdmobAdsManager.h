#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/ADMobID.h"
#include "ads/BannerSlot.h"
#include "ads/Handler.h"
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

    bool isAdmobInitialized() const { return _isAdmobInitialized; }
    // False when production ads were asked for but the production asset has
    // empty ids: then nothing is requested at all. Decided (and reported) on
    // the first request, once the configuration is in place.
    bool adsConfigured();
    // Pair shows (small, loading) and interval shows (medium banner, medium
    // banner 2) since their last reload attempt.
    int counter() const { return _counter; }
    int counter2() const { return _counter2; }
    int counter3() const { return _counter3; }
    int counter4() const { return _counter4; }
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

    // Banner tiers: exactly one flag of each pair is set; a pair moves from
    // medium to low at most once per run. The loaded flags are what the
    // slots' ready operations return.
    static inline bool FirstBanner_Medium_Ecpm = true;
    static inline bool FirstBanner_Low_Ecpm = false;
    static inline bool SecondBanner_Medium_Ecpm = true;
    static inline bool SecondBanner_Low_Ecpm = false;
    static inline bool LoadingLeftBanner_Medium_Ecpm = true;
    static inline bool LoadingLeftBanner_Low_Ecpm = false;
    static inline bool LoadingRightBanner_Medium_Ecpm = true;
    static inline bool LoadingRightBanner_Low_Ecpm = false;
    static inline bool MediumBanner_Medium_Ecpm = true;
    static inline bool MediumBanner_Low_Ecpm = false;
    static inline bool MediumBanner2_Medium_Ecpm = true;
    static inline bool MediumBanner2_Low_Ecpm = false;
    static inline bool isSmallBannerLoadedFirst = false;
    static inline bool isSmallBannerLoadedSecond = false;
    static inline bool isLoadingBannerLoadedLeft = false;
    static inline bool isLoadingBannerLoadedRight = false;
    static inline bool isMediumBannerLoaded = false;
    static inline bool isMediumBanner2Loaded = false;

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
    friend struct AdmobAdsManagerStartValues;
    // Where the next interstitial comes from. The three public flags say it
    // for the screens and are written here only, so exactly one is set.
    enum class InterstitialSource { HighEcpm, LowEcpm, Pelora };
    static void setInterstitialSource(InterstitialSource source);
    // Where the next rewarded video comes from, told by the two public
    // rewarded flags the same way; with neither set, the rewarded
    // interstitial stands in.
    enum class RewardedSource { Admob, Pelora, RewardedInterstitial };
    static void setRewardedSource(RewardedSource source);

    friend void registerBannerFields(engine::ClassBuilder<AdmobAdsManager>& cls);

    // Fallback events of the banner slots: each entry is the slot's own load,
    // raised when its medium unit fails.
    static inline engine::Event<> First_Small_Banner_Low_Ecpm;
    static inline engine::Event<> Second_Small_banner_Low_Ecpm;
    static inline engine::Event<> Left_Loading_Banner_Low_Ecpm;
    static inline engine::Event<> Right_Loading_banner_Low_Ecpm;
    static inline engine::Event<> MediumbannerLowEcpm;
    static inline engine::Event<> Mediumbanner2LowEcpm;

    enum class BannerSlotId { LeftSmall, RightSmall, LeftLoading, RightLoading, Medium, Medium2 };
    static const BannerSlot& bannerSlot(BannerSlotId id);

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
    std::optional<bool> _adsConfigured;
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
    // docs/decisions.md, "A second tap during a Pelora video keeps its reward".
    // Pelora's show callbacks name no show, so the manager counts: every show
    // request is answered by a start or a failure, and a started show ends
    // with its completion. Only a show that is out can pay, and once; the
    // refusal of a later request (a second tap while the video plays) does
    // not end the show on screen.
    struct PeloraShows {
        int unanswered = 0;
        bool onScreen = false;
        void requested() { ++unanswered; }
        void started();
        void failed();
        // Whether a completion belongs to a show that is out; ends that show.
        bool completed();
    };
    PeloraShows peloraRewardedShows_;
    // One Pelora rewarded load at a time: each answer restarts the rewarded
    // source, so duplicates would multiply the requests round after round.
    bool peloraRewardedLoadOut_ = false;
    // The latest app-open request; an answer to an older one is not kept.
    std::uint64_t _appOpenRequest = 0;
    std::shared_ptr<sdk::AppOpenAd> _appOpenAd;
    int _counter = 0;
    int _counter2 = 0;
    int _counter3 = 0;
    int _counter4 = 0;
};

// Gives the registry the banner fields the manager keeps to itself.
void registerBannerFields(engine::ClassBuilder<AdmobAdsManager>& cls);

}  // namespace stampede
