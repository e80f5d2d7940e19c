// Creation, start-up, the AdMob hand-off and the Pelora listener.
#include "ads/AdmobAdsManager.h"

#include "ads/AdCallbacks.h"
#include "ads/Admob_LogHelper.h"
#include "ads/AdsCall.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "sdk/Admob.h"

namespace stampede {
namespace {

// The design's process-wide copy of DisableDebugLogs, and its reward slot:
// nothing reads either.
bool gLogs = false;
Handler::RewardUserDelegate gNotifyReward;

}  // namespace

AdmobAdsManager::AdmobAdsManager() = default;
AdmobAdsManager::~AdmobAdsManager() = default;

void AdmobAdsManager::onCreated() {
    // The newest manager becomes the instance; an earlier one stays alive.
    SingleInstance::onCreated();
    engine::Application::setKeepScreenAwake(true);
    engine::DontDestroyOnLoad(gameObject());
    gLogs = DisableDebugLogs;
    ADMOB_ID = EnableTestModeAds ? TestAdmob_ID : AndroidAdmob_ID;
}

void AdmobAdsManager::Start() {
    if (!adsConfigured()) return;
    InitAdmob();
    InitializeAds();
}

// docs/decisions.md, "Ads without unit ids request nothing".
bool AdmobAdsManager::adsConfigured() {
    if (adsConfigured_) return *adsConfigured_;
    adsConfigured_ = true;
    // A production build whose ids were never filled in, or a missing test
    // asset: every request would be refused, again and again for the whole
    // run. Say so once and ask for nothing.
    const std::vector<std::string> empty = emptyIds(ADMOB_ID);
    if (empty.empty()) return true;
    adsConfigured_ = false;
    std::string fields;
    for (const auto& name : empty) fields += (fields.empty() ? "" : ", ") + name;
    engine::Debug::LogError(
        std::string(EnableTestModeAds ? "Test" : "Production") +
        " ads are not configured: " + (EnableTestModeAds ? kTestAdAsset : kProductionAdAsset) +
        " has empty ids (" + fields + "); no ad is requested");
    return false;
}

// docs/decisions.md, "A destroyed ad manager leaves no subscriptions behind".
void AdmobAdsManager::OnDestroy() {
    // The fallback events are process-wide; leave no entries of ours behind.
    InterstitialWaterfall::fallback().unsubscribeAll(this);
    RewardedAds::fallback().unsubscribeAll(this);
    for (BannerSlotId id : {BannerSlotId::LeftSmall, BannerSlotId::RightSmall, BannerSlotId::LeftLoading,
                            BannerSlotId::RightLoading, BannerSlotId::Medium, BannerSlotId::Medium2}) {
        bannerSlotState(id).fallback.unsubscribeAll(this);
    }
}

void AdmobAdsManager::InitAdmob() {
    Admob_LogHelper::LogSender(AdmobEvents::Initializing);
    const engine::Ref<AdmobAdsManager> self(this);
    sdk::MobileAds::Initialize([self](const sdk::InitializationStatus&) {
        detail::onMainThread(self,
                             [](AdmobAdsManager& manager) { manager.MediationAdapterConsent("MobileAds"); });
    });
}

void AdmobAdsManager::InitializeAds() { sdk::Pelora::Initialize(ADMOB_ID.PeloraId, EnableTestModeAds, this); }

void AdmobAdsManager::MediationAdapterConsent(const std::string& AdapterClassname) {
    if (AdapterClassname.find("MobileAds") == std::string::npos) return;
    isAdmobInitialized_ = true;
    Load_Left_SmallBanner();
    Load_Right_SmallBanner();
    Load_Left_LoadingBanner();
    Load_Right_LoadingBanner();
    LoadMediumBanner();
    LoadRewardedInterstitial();
    LoadRewardedVideo();
    LoadInterstitialAd();
}

bool AdmobAdsManager::logs() { return gLogs; }

// ---------------------------------------------------------------- interstitials

bool AdmobAdsManager::IsInterstitialAdReady() { return interstitials_.ready(); }
void AdmobAdsManager::LoadInterstitialAd() { interstitials_.load(); }
void AdmobAdsManager::ShowInterstitialAd() { interstitials_.show(); }
void AdmobAdsManager::ShowInterstitial() { ShowInterstitialAd(); }

void AdmobAdsManager::RegisterInterstitialHandlers_High(std::shared_ptr<sdk::InterstitialAd> ad,
                                                        std::optional<sdk::LoadAdError> error) {
    interstitials_.highTierAnswered(std::move(ad), error);
}

void AdmobAdsManager::RegisterInterstitialHandlers_Low(std::shared_ptr<sdk::InterstitialAd> ad,
                                                       std::optional<sdk::LoadAdError> error) {
    interstitials_.lowTierAnswered(std::move(ad), error);
}

// ---------------------------------------------------------------- rewarded ads

bool AdmobAdsManager::IsRewardedAdReady() { return rewarded_.videoReady(); }
void AdmobAdsManager::LoadRewardedVideo() { rewarded_.loadVideo(); }
void AdmobAdsManager::ShowRewardedVideo() { rewarded_.showVideo(); }
void AdmobAdsManager::ShowRewarded(RewardUserDelegate) { ShowRewardedVideo(); }

void AdmobAdsManager::BindRewardedEvents_H_Ecpm(std::shared_ptr<sdk::RewardedAd> ad,
                                                std::optional<sdk::LoadAdError> error) {
    rewarded_.videoAnswered(std::move(ad), error);
}

bool AdmobAdsManager::IsRewardedInterstitialAdReady() { return rewarded_.interstitialReady(); }
void AdmobAdsManager::LoadRewardedInterstitial() { rewarded_.loadInterstitial(); }
void AdmobAdsManager::ShowRewardedInterstitialAd() { rewarded_.showInterstitial(); }

void AdmobAdsManager::adLoadCallbackHighECPM(std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                                             std::optional<sdk::LoadAdError> error) {
    rewarded_.interstitialAnswered(std::move(ad), error);
}

void AdmobAdsManager::userEarnedRewardCallback(sdk::Reward) {}

void AdmobAdsManager::OnCompleteRewards() {
    if (AdsCall* facade = AdsCall::instance()) facade->OnCompleteRewarded();
}

// ---------------------------------------------------------------- Pelora

// The four answers that matter go to the interstitial or the rewarded unit's
// owner; an unknown unit changes nothing.
void AdmobAdsManager::OnInitializationComplete() {}
void AdmobAdsManager::OnInitializationFailed(sdk::PeloraInitializationError, const std::string&) {}
void AdmobAdsManager::OnPeloraAdsShowClick(const std::string&) {}

void AdmobAdsManager::OnPeloraAdsShowStart(const std::string& unitId) {
    detail::onMainThread(engine::Ref<AdmobAdsManager>(this), [unitId](AdmobAdsManager& m) {
        if (unitId == m.ADMOB_ID.Pelora_RewardedVideo) m.rewarded_.peloraShowStarted();
    });
}

void AdmobAdsManager::OnPeloraAdsAdLoaded(const std::string& unitId) {
    detail::onMainThread(engine::Ref<AdmobAdsManager>(this), [unitId](AdmobAdsManager& m) {
        if (unitId == m.ADMOB_ID.Pelora_Interstitial_ID) {
            m.interstitials_.peloraLoaded();
        } else if (unitId == m.ADMOB_ID.Pelora_RewardedVideo) {
            m.rewarded_.peloraLoaded();
        }
    });
}

void AdmobAdsManager::OnPeloraAdsFailedToLoad(const std::string& unitId, sdk::PeloraLoadError,
                                              const std::string&) {
    detail::onMainThread(engine::Ref<AdmobAdsManager>(this), [unitId](AdmobAdsManager& m) {
        if (unitId == m.ADMOB_ID.Pelora_Interstitial_ID) {
            m.interstitials_.peloraFailedToLoad();
        } else if (unitId == m.ADMOB_ID.Pelora_RewardedVideo) {
            m.rewarded_.peloraFailedToLoad();
        }
    });
}

void AdmobAdsManager::OnPeloraAdsShowFailure(const std::string& unitId, sdk::PeloraShowError,
                                             const std::string&) {
    detail::onMainThread(engine::Ref<AdmobAdsManager>(this), [unitId](AdmobAdsManager& m) {
        if (unitId == m.ADMOB_ID.Pelora_Interstitial_ID) {
            m.interstitials_.peloraShowFailed();
        } else if (unitId == m.ADMOB_ID.Pelora_RewardedVideo) {
            m.rewarded_.peloraShowFailed();
        }
    });
}

void AdmobAdsManager::OnPeloraAdsShowComplete(const std::string& unitId,
                                              sdk::PeloraShowCompletionState state) {
    detail::onMainThread(engine::Ref<AdmobAdsManager>(this), [unitId, state](AdmobAdsManager& m) {
        if (unitId == m.ADMOB_ID.Pelora_Interstitial_ID) {
            m.interstitials_.peloraShowCompleted();
        } else if (unitId == m.ADMOB_ID.Pelora_RewardedVideo) {
            m.rewarded_.peloraShowCompleted(state);
        }
    });
}

// ---------------------------------------------------------------- registry

namespace {

// The process-wide state as a fresh run starts it.
void restartManager() {
    AdmobAdsManager::_instance.reset();
    gLogs = false;
    gNotifyReward = nullptr;
    InterstitialWaterfall::restart();
    RewardedAds::restart();
}

int intPeloraSubscriptions() { return static_cast<int>(InterstitialWaterfall::fallback().subscriberCount()); }
int rewardVideoPeloraSubscriptions() { return static_cast<int>(RewardedAds::fallback().subscriberCount()); }
}  // namespace

ENGINE_REGISTER_AS(AdmobAdsManager, "AdmobAdsManager") {
    cls.staticReset(&restartManager);
    registerBannerFields(cls);
    cls.base<Handler>()
        .field("bannerCounterIntervals", &AdmobAdsManager::bannerCounterIntervals)
        .field("minimizedByAdShow", &AdmobAdsManager::minimizedByAdShow)
        .field("rewardedInterstitialHighECPMLoaded", &AdmobAdsManager::rewardedInterstitialHighECPMLoaded)
        .property("isAdmobInitialized", &AdmobAdsManager::isAdmobInitialized)
        .staticProperty(
            "Logs", &AdmobAdsManager::logs, +[](bool on) { gLogs = on; })
        .staticProperty("Interstitial_HighEcpm", &InterstitialWaterfall::highEcpm,
                        &InterstitialWaterfall::setHighEcpm)
        .staticProperty("Interstitial_LowEcpm", &InterstitialWaterfall::lowEcpm,
                        &InterstitialWaterfall::setLowEcpm)
        .staticProperty("PeloraAds", &InterstitialWaterfall::pelora, &InterstitialWaterfall::setPelora)
        .staticProperty("RewardVideo_High_Ecpm", &RewardedAds::admob, &RewardedAds::setAdmob)
        .staticProperty("PeloraRewarded", &RewardedAds::pelora, &RewardedAds::setPelora)
        .staticProperty("Int_Pelora_Subscriptions", &intPeloraSubscriptions)
        .staticProperty("RewardVideo_Pelora_Subscriptions", &rewardVideoPeloraSubscriptions)
        .staticEvent("Int_Pelora", InterstitialWaterfall::fallback())
        .staticEvent("RewardVideo_Pelora", RewardedAds::fallback())
        .operation("ShowInterstitial", &AdmobAdsManager::ShowInterstitial)
        .operation("ShowAppOpenAdAdmob", &AdmobAdsManager::ShowAppOpenAdAdmob)
        .operation("OnCompleteRewards", &AdmobAdsManager::OnCompleteRewards)
        .operation("InitializeAds", &AdmobAdsManager::InitializeAds)
        .operation("ShowLeftRightBanners", &AdmobAdsManager::ShowLeftRightBanners)
        .operation("HideLeftRightBanners", &AdmobAdsManager::HideLeftRightBanners)
        .operation("ShowLeftRightLoadingBanners", &AdmobAdsManager::ShowLeftRightLoadingBanners)
        .operation("HideLeftRightLoadingBanners", &AdmobAdsManager::HideLeftRightLoadingBanners)
        .operation("ShowLargeBanner", &AdmobAdsManager::ShowLargeBanner)
        .operation("HideLargeBanner", &AdmobAdsManager::HideLargeBanner)
        .operation("ShowLargeBanner2", &AdmobAdsManager::ShowLargeBanner2)
        .operation("HideLargeBanner2", &AdmobAdsManager::HideLargeBanner2);
}

}  // namespace stampede
