#include "ads/InterstitialWaterfall.h"

#include "ads/AdCallbacks.h"
#include "ads/AdmobAdsManager.h"
#include "ads/Admob_LogHelper.h"
#include "engine/Log.h"
#include "sdk/Admob.h"

namespace stampede {

InterstitialWaterfall::Source InterstitialWaterfall::source_ = Source::HighEcpm;

InterstitialWaterfall::InterstitialWaterfall(AdmobAdsManager& manager) : manager_(manager) {}

bool InterstitialWaterfall::highEcpm() { return source_ == Source::HighEcpm; }
bool InterstitialWaterfall::lowEcpm() { return source_ == Source::LowEcpm; }
bool InterstitialWaterfall::pelora() { return source_ == Source::Pelora; }
void InterstitialWaterfall::setHighEcpm(bool on) { setSource(Source::HighEcpm, on); }
void InterstitialWaterfall::setLowEcpm(bool on) { setSource(Source::LowEcpm, on); }
void InterstitialWaterfall::setPelora(bool on) { setSource(Source::Pelora, on); }

void InterstitialWaterfall::setSource(Source source, bool on) {
    if (on) {
        source_ = source;
    } else if (source_ == source) {
        source_ = Source::None;
    }
}

engine::Event<>& InterstitialWaterfall::fallback() {
    static engine::Event<> intPelora;
    return intPelora;
}

void InterstitialWaterfall::restart() { source_ = Source::HighEcpm; }

bool InterstitialWaterfall::ready() const {
    return manager_.Interstitial_High_Ecpm != nullptr && manager_.Interstitial_High_Ecpm->CanShowAd();
}

void InterstitialWaterfall::load() {
    if (!manager_.isAdmobInitialized() || ready() || Handler::iAdStatus == AdsLoadingStatus::Loading ||
        !detail::online()) {
        return;
    }
    switch (source_) {
        case Source::HighEcpm:
            request(Tier::High);
            break;
        case Source::LowEcpm:
            request(Tier::Low);
            break;
        case Source::Pelora:
            // One Pelora load at a time: answers to duplicates would each
            // restart the waterfall, and the rounds would multiply.
            if (peloraLoadOut_) return;
            peloraLoadOut_ = true;
            sdk::Pelora::Load(manager_.ADMOB_ID.Pelora_Interstitial_ID, &manager_);
            break;
        case Source::None:
            break;
    }
}

// docs/decisions.md, "The interstitial waterfall cannot run away".
void InterstitialWaterfall::request(Tier tier) {
    std::optional<std::uint64_t>& out = requestOut(tier);
    if (out) return;
    // Every request used to add one more fallback subscription and every
    // failure ran all of them, so when no source filled the requests per
    // round grew n -> 2n+1. Keeping a single subscription per manager holds
    // each round to one request per source.
    fallback().unsubscribe(&manager_, &AdmobAdsManager::LoadInterstitialAd);
    fallback().subscribe(&manager_, &AdmobAdsManager::LoadInterstitialAd);

    const std::uint64_t number = nextRequest_++;
    out = number;
    const engine::Ref<AdmobAdsManager> self(&manager_);
    const ADMobID& ids = manager_.ADMOB_ID;
    const std::string& unit = tier == Tier::High ? ids.IntersitialHighId : ids.IntersitialLowId;
    sdk::InterstitialAd::Load(unit, sdk::AdRequest{}, [self, tier, number](auto ad, auto error) {
        detail::onMainThread(self,
                             [=](AdmobAdsManager& m) { m.interstitials_.answered(tier, number, ad, error); });
    });
    Handler::iAdStatus = AdsLoadingStatus::Loading;
}

void InterstitialWaterfall::answered(Tier tier, std::uint64_t request,
                                     std::shared_ptr<sdk::InterstitialAd> ad,
                                     std::optional<sdk::LoadAdError> error) {
    std::optional<std::uint64_t>& out = requestOut(tier);
    if (out != request) return;  // a repeated answer
    out.reset();
    if (tier == Tier::High) {
        manager_.RegisterInterstitialHandlers_High(std::move(ad), std::move(error));
    } else {
        manager_.RegisterInterstitialHandlers_Low(std::move(ad), std::move(error));
    }
}

void InterstitialWaterfall::highTierAnswered(std::shared_ptr<sdk::InterstitialAd> ad,
                                             const std::optional<sdk::LoadAdError>& error) {
    registerAd(Tier::High, std::move(ad), error);
}

void InterstitialWaterfall::lowTierAnswered(std::shared_ptr<sdk::InterstitialAd> ad,
                                            const std::optional<sdk::LoadAdError>& error) {
    registerAd(Tier::Low, std::move(ad), error);
}

void InterstitialWaterfall::registerAd(Tier tier, std::shared_ptr<sdk::InterstitialAd> ad,
                                       const std::optional<sdk::LoadAdError>& error) {
    const bool high = tier == Tier::High;
    if (ad != nullptr && !error) {
        engine::Debug::Log(std::string(high ? "Interstitial High" : "Interstitial Low") +
                           " ad loaded with response : " + ad->GetResponseInfo().ToString());
        (high ? manager_.Interstitial_High_Ecpm : manager_.Interstitial_Low_Ecpm) = ad;
        const engine::Ref<AdmobAdsManager> self(&manager_);
        ad->OnAdFullScreenContentOpened += [self, tier] {
            detail::onMainThread(self, [tier](AdmobAdsManager& m) { m.interstitials_.opened(tier); });
        };
        detail::ignoreLifecycleEvents(*ad);
        return;
    }
    engine::Debug::LogError("interstitial ad failed to load an ad with error : " + detail::errorText(error));
    // A late failure of a tier that is no longer current changes nothing.
    if (source_ != (high ? Source::HighEcpm : Source::LowEcpm)) return;
    // One step down the waterfall: high to low, low to Pelora.
    Handler::iAdStatus = AdsLoadingStatus::NoInventory;
    source_ = high ? Source::LowEcpm : Source::Pelora;
    fallback().raise();
}

void InterstitialWaterfall::opened(Tier tier) {
    Handler::iAdStatus = AdsLoadingStatus::NotLoaded;
    if (source_ != (tier == Tier::High ? Source::HighEcpm : Source::LowEcpm)) return;
    // Only the high tier reports its display.
    if (tier == Tier::High) Admob_LogHelper::LogSender(AdmobEvents::Interstitial_Displayed_High_Ecpm);
    fallback().unsubscribe(&manager_, &AdmobAdsManager::LoadInterstitialAd);
    (tier == Tier::High ? manager_.Interstitial_High_Ecpm : manager_.Interstitial_Low_Ecpm).reset();
    source_ = Source::HighEcpm;
    load();
}

void InterstitialWaterfall::show() {
    if (!manager_.isAdmobInitialized()) return;
    std::shared_ptr<sdk::InterstitialAd> candidate;
    switch (source_) {
        case Source::HighEcpm:
            candidate = manager_.Interstitial_High_Ecpm;
            break;
        case Source::LowEcpm:
            candidate = manager_.Interstitial_Low_Ecpm;
            break;
        case Source::Pelora:
            // Whether Pelora holds an ad is its own business: it answers with
            // a show failure or a completion.
            manager_.minimizedByAdShow = true;
            sdk::Pelora::Show(manager_.ADMOB_ID.Pelora_Interstitial_ID, &manager_);
            return;
        case Source::None:
            return;
    }
    if (candidate == nullptr || !candidate->CanShowAd()) return;
    manager_.minimizedByAdShow = true;
    Admob_LogHelper::LogSender(AdmobEvents::Interstitial_WillDisplay_High_Ecpm);
    candidate->Show();
}

void InterstitialWaterfall::peloraLoaded() {
    peloraLoadOut_ = false;
    Handler::iAdStatus = AdsLoadingStatus::Loaded;
    source_ = Source::Pelora;
}

void InterstitialWaterfall::peloraFailedToLoad() {
    peloraLoadOut_ = false;
    Handler::iAdStatus = AdsLoadingStatus::Loaded;
    source_ = Source::HighEcpm;
    load();
}

void InterstitialWaterfall::peloraShowFailed() {
    Handler::iAdStatus = AdsLoadingStatus::Loaded;
    source_ = Source::HighEcpm;
}

void InterstitialWaterfall::peloraShowCompleted() {
    Handler::iAdStatus = AdsLoadingStatus::NotLoaded;
    source_ = Source::HighEcpm;
    load();
}

}  // namespace stampede
