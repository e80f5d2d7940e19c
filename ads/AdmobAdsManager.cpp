// Creation, start-up, the AdMob hand-off and the Pelora listener.
#include "ads/AdmobAdsManager.h"

#include "ads/AdCallbacks.h"
#include "ads/Admob_LogHelper.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "sdk/Admob.h"

namespace stampede {

AdmobAdsManager::AdmobAdsManager() = default;
AdmobAdsManager::~AdmobAdsManager() = default;

void AdmobAdsManager::onCreated() {
    // The newest manager becomes the instance; an earlier one stays alive.
    SingleInstance::onCreated();
    engine::Application::setKeepScreenAwake(true);
    engine::DontDestroyOnLoad(gameObject());
    Logs = DisableDebugLogs;
    ADMOB_ID = EnableTestModeAds ? TestAdmob_ID : AndroidAdmob_ID;
}

void AdmobAdsManager::Start() {
    if (!adsConfigured()) return;
    InitAdmob();
    InitializeAds();
}

// docs/decisions.md, "Ads without unit ids request nothing".
bool AdmobAdsManager::adsConfigured() {
    if (_adsConfigured) return *_adsConfigured;
    _adsConfigured = true;
    // A production build whose ids were never filled in, or a missing test
    // asset: every request would be refused, again and again for the whole
    // run. Say so once and ask for nothing.
    const std::vector<std::string> empty = emptyIds(ADMOB_ID);
    if (empty.empty()) return true;
    _adsConfigured = false;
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
    Int_Pelora.unsubscribeAll(this);
    RewardVideo_Pelora.unsubscribeAll(this);
    for (BannerSlotId id : {BannerSlotId::LeftSmall, BannerSlotId::RightSmall, BannerSlotId::LeftLoading,
                            BannerSlotId::RightLoading, BannerSlotId::Medium, BannerSlotId::Medium2}) {
        bannerSlot(id).fallback->unsubscribeAll(this);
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
    _isAdmobInitialized = true;
    Load_Left_SmallBanner();
    Load_Right_SmallBanner();
    Load_Left_LoadingBanner();
    Load_Right_LoadingBanner();
    LoadMediumBanner();
    LoadRewardedInterstitial();
    LoadRewardedVideo();
    LoadInterstitialAd();
}

// ---------------------------------------------------------------- Pelora

void AdmobAdsManager::OnInitializationComplete() {}
void AdmobAdsManager::OnInitializationFailed(sdk::PeloraInitializationError, const std::string&) {}
void AdmobAdsManager::OnPeloraAdsShowStart(const std::string& unitId) {
    detail::onMainThread(engine::Ref<AdmobAdsManager>(this), [unitId](AdmobAdsManager& m) {
        if (unitId == m.ADMOB_ID.Pelora_RewardedVideo) m.peloraRewardedShows_.started();
    });
}
void AdmobAdsManager::OnPeloraAdsShowClick(const std::string&) {}

void AdmobAdsManager::OnPeloraAdsAdLoaded(const std::string& unitId) {
    detail::onMainThread(engine::Ref<AdmobAdsManager>(this), [unitId](AdmobAdsManager& m) {
        if (unitId == m.ADMOB_ID.Pelora_Interstitial_ID) {
            m._peloraInterstitialLoadOut = false;
            iAdStatus = AdsLoadingStatus::Loaded;
            setInterstitialSource(InterstitialSource::Pelora);
        } else if (unitId == m.ADMOB_ID.Pelora_RewardedVideo) {
            m.peloraRewardedLoadOut_ = false;
            rAdStatus = AdsLoadingStatus::Loaded;
            setRewardedSource(RewardedSource::Pelora);
        }
    });
}

void AdmobAdsManager::OnPeloraAdsFailedToLoad(const std::string& unitId, sdk::PeloraLoadError,
                                              const std::string&) {
    detail::onMainThread(engine::Ref<AdmobAdsManager>(this), [unitId](AdmobAdsManager& m) {
        if (unitId == m.ADMOB_ID.Pelora_Interstitial_ID) {
            m._peloraInterstitialLoadOut = false;
            iAdStatus = AdsLoadingStatus::Loaded;
            setInterstitialSource(InterstitialSource::HighEcpm);
            m.LoadInterstitialAd();
        } else if (unitId == m.ADMOB_ID.Pelora_RewardedVideo) {
            m.peloraRewardedLoadOut_ = false;
            rAdStatus = AdsLoadingStatus::Loaded;
            setRewardedSource(RewardedSource::RewardedInterstitial);
            engine::Debug::Log("Ad_Failed");
        }
    });
}

void AdmobAdsManager::OnPeloraAdsShowFailure(const std::string& unitId, sdk::PeloraShowError,
                                             const std::string&) {
    detail::onMainThread(engine::Ref<AdmobAdsManager>(this), [unitId](AdmobAdsManager& m) {
        if (unitId == m.ADMOB_ID.Pelora_Interstitial_ID) {
            iAdStatus = AdsLoadingStatus::Loaded;
            setInterstitialSource(InterstitialSource::HighEcpm);
        } else if (unitId == m.ADMOB_ID.Pelora_RewardedVideo) {
            m.peloraRewardedShows_.failed();
            rAdStatus = AdsLoadingStatus::Loaded;
            setRewardedSource(RewardedSource::Admob);
        }
    });
}

void AdmobAdsManager::OnPeloraAdsShowComplete(const std::string& unitId,
                                              sdk::PeloraShowCompletionState state) {
    detail::onMainThread(engine::Ref<AdmobAdsManager>(this), [unitId, state](AdmobAdsManager& m) {
        if (unitId == m.ADMOB_ID.Pelora_Interstitial_ID) {
            iAdStatus = AdsLoadingStatus::NotLoaded;
            setInterstitialSource(InterstitialSource::HighEcpm);
            m.LoadInterstitialAd();
        } else if (unitId == m.ADMOB_ID.Pelora_RewardedVideo) {
            const bool showOut = m.peloraRewardedShows_.completed();
            setRewardedSource(RewardedSource::Admob);
            m.LoadRewardedVideo();
            // A skipped video pays nothing.
            if (showOut && state == sdk::PeloraShowCompletionState::COMPLETED) m.OnCompleteRewards();
        }
    });
}

void AdmobAdsManager::PeloraShows::started() {
    if (unanswered == 0) return;  // a start nobody asked for
    --unanswered;
    onScreen = true;
}

void AdmobAdsManager::PeloraShows::failed() {
    if (unanswered > 0) --unanswered;
}

bool AdmobAdsManager::PeloraShows::completed() {
    if (onScreen) {
        onScreen = false;
        return true;
    }
    if (unanswered == 0) return false;  // a repeated completion
    --unanswered;
    return true;
}

// ---------------------------------------------------------------- registry

void AdmobAdsManager::setInterstitialSource(InterstitialSource source) {
    Interstitial_HighEcpm = source == InterstitialSource::HighEcpm;
    Interstitial_LowEcpm = source == InterstitialSource::LowEcpm;
    PeloraAds = source == InterstitialSource::Pelora;
}

void AdmobAdsManager::setRewardedSource(RewardedSource source) {
    RewardVideo_High_Ecpm = source == RewardedSource::Admob;
    PeloraRewarded = source == RewardedSource::Pelora;
}

// The process-wide state as a fresh run starts it.
struct AdmobAdsManagerStartValues {
    static void restore() {
        AdmobAdsManager::Instance.reset();
        AdmobAdsManager::Logs = false;
        AdmobAdsManager::setInterstitialSource(AdmobAdsManager::InterstitialSource::HighEcpm);
        AdmobAdsManager::setRewardedSource(AdmobAdsManager::RewardedSource::Admob);
        AdmobAdsManager::NotifyReward = nullptr;
    }
};

namespace {
int intPeloraSubscriptions() { return static_cast<int>(AdmobAdsManager::Int_Pelora.subscriberCount()); }
int rewardVideoPeloraSubscriptions() {
    return static_cast<int>(AdmobAdsManager::RewardVideo_Pelora.subscriberCount());
}
}  // namespace

ENGINE_REGISTER_AS(AdmobAdsManager, "AdmobAdsManager") {
    cls.staticReset(&AdmobAdsManagerStartValues::restore);
    registerBannerFields(cls);
    cls.base<Handler>()
        .field("bannerCounterIntervals", &AdmobAdsManager::bannerCounterIntervals)
        .field("minimizedByAdShow", &AdmobAdsManager::minimizedByAdShow)
        .field("rewardedInterstitialHighECPMLoaded", &AdmobAdsManager::rewardedInterstitialHighECPMLoaded)
        .property("isAdmobInitialized", &AdmobAdsManager::isAdmobInitialized)
        .staticField("Logs", &AdmobAdsManager::Logs)
        .staticField("Interstitial_HighEcpm", &AdmobAdsManager::Interstitial_HighEcpm)
        .staticField("Interstitial_LowEcpm", &AdmobAdsManager::Interstitial_LowEcpm)
        .staticField("PeloraAds", &AdmobAdsManager::PeloraAds)
        .staticField("RewardVideo_High_Ecpm", &AdmobAdsManager::RewardVideo_High_Ecpm)
        .staticField("PeloraRewarded", &AdmobAdsManager::PeloraRewarded)
        .staticProperty("Int_Pelora_Subscriptions", &intPeloraSubscriptions)
        .staticProperty("RewardVideo_Pelora_Subscriptions", &rewardVideoPeloraSubscriptions)
        .staticEvent("Int_Pelora", AdmobAdsManager::Int_Pelora)
        .staticEvent("RewardVideo_Pelora", AdmobAdsManager::RewardVideo_Pelora)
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
