// Interstitials: AdMob high tier, then AdMob low tier, then Pelora, and back
// to the high tier once an ad has opened or Pelora has answered.
#include "ads/AdCallbacks.h"
#include "ads/AdmobAdsManager.h"
#include "ads/Admob_LogHelper.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "sdk/Admob.h"

namespace stampede {
bool AdmobAdsManager::IsInterstitialAdReady() {
    return Interstitial_High_Ecpm != nullptr && Interstitial_High_Ecpm->CanShowAd();
}

// docs/decisions.md, "The interstitial waterfall cannot run away".
void AdmobAdsManager::LoadInterstitialAd() {
    if (!_isAdmobInitialized || IsInterstitialAdReady() || iAdStatus == AdsLoadingStatus::Loading ||
        !detail::online()) {
        return;
    }
    if (Interstitial_HighEcpm) {
        requestAdmobInterstitial(Tier::High);
    } else if (Interstitial_LowEcpm) {
        requestAdmobInterstitial(Tier::Low);
    } else if (PeloraAds) {
        // One Pelora load at a time: answers to duplicates would each restart
        // the waterfall, and the rounds would multiply.
        if (_peloraInterstitialLoadOut) return;
        _peloraInterstitialLoadOut = true;
        sdk::Pelora::Load(ADMOB_ID.Pelora_Interstitial_ID, this);
    }
}

void AdmobAdsManager::requestAdmobInterstitial(Tier tier) {
    std::optional<std::uint64_t>& out = tier == Tier::High ? _highRequestOut : _lowRequestOut;
    if (out) return;
    // Every request used to add one more fallback subscription and every
    // failure ran all of them, so when no source filled the requests per
    // round grew n -> 2n+1. Keeping a single subscription per manager holds
    // each round to one request per source.
    Int_Pelora.unsubscribe(this, &AdmobAdsManager::LoadInterstitialAd);
    Int_Pelora.subscribe(this, &AdmobAdsManager::LoadInterstitialAd);

    const std::uint64_t request = _nextRequest++;
    out = request;
    const engine::Ref<AdmobAdsManager> self(this);
    const std::string& unit = tier == Tier::High ? ADMOB_ID.IntersitialHighId : ADMOB_ID.IntersitialLowId;
    sdk::InterstitialAd::Load(unit, sdk::AdRequest{}, [self, tier, request](auto ad, auto error) {
        detail::onMainThread(self,
                             [=](AdmobAdsManager& m) { m.interstitialAnswered(tier, request, ad, error); });
    });
    iAdStatus = AdsLoadingStatus::Loading;
}

void AdmobAdsManager::interstitialAnswered(Tier tier, std::uint64_t request,
                                           std::shared_ptr<sdk::InterstitialAd> ad,
                                           std::optional<sdk::LoadAdError> error) {
    std::optional<std::uint64_t>& out = tier == Tier::High ? _highRequestOut : _lowRequestOut;
    if (out != request) return;  // a repeated answer
    out.reset();
    if (tier == Tier::High) {
        RegisterInterstitialHandlers_High(std::move(ad), std::move(error));
    } else {
        RegisterInterstitialHandlers_Low(std::move(ad), std::move(error));
    }
}

void AdmobAdsManager::RegisterInterstitialHandlers_High(std::shared_ptr<sdk::InterstitialAd> ad,
                                                        std::optional<sdk::LoadAdError> error) {
    registerInterstitial(Tier::High, std::move(ad), error);
}

void AdmobAdsManager::RegisterInterstitialHandlers_Low(std::shared_ptr<sdk::InterstitialAd> ad,
                                                       std::optional<sdk::LoadAdError> error) {
    registerInterstitial(Tier::Low, std::move(ad), error);
}

void AdmobAdsManager::registerInterstitial(Tier tier, std::shared_ptr<sdk::InterstitialAd> ad,
                                           const std::optional<sdk::LoadAdError>& error) {
    const bool high = tier == Tier::High;
    if (ad != nullptr && !error) {
        engine::Debug::Log(std::string(high ? "Interstitial High" : "Interstitial Low") +
                           " ad loaded with response : " + ad->GetResponseInfo().ToString());
        (high ? Interstitial_High_Ecpm : Interstitial_Low_Ecpm) = ad;
        const engine::Ref<AdmobAdsManager> self(this);
        ad->OnAdFullScreenContentOpened += [self, tier] {
            detail::onMainThread(self, [tier](AdmobAdsManager& m) { m.onInterstitialOpened(tier); });
        };
        detail::ignoreLifecycleEvents(*ad);
        return;
    }
    engine::Debug::LogError("interstitial ad failed to load an ad with error : " + detail::errorText(error));
    // A late failure of a tier that is no longer current changes nothing.
    if (!(high ? Interstitial_HighEcpm : Interstitial_LowEcpm)) return;
    // One step down the waterfall: high to low, low to Pelora.
    iAdStatus = AdsLoadingStatus::NoInventory;
    setInterstitialSource(high ? InterstitialSource::LowEcpm : InterstitialSource::Pelora);
    Int_Pelora.raise();
}

void AdmobAdsManager::onInterstitialOpened(Tier tier) {
    iAdStatus = AdsLoadingStatus::NotLoaded;
    const bool current = tier == Tier::High ? Interstitial_HighEcpm : Interstitial_LowEcpm;
    if (!current) return;
    // Only the high tier reports its display.
    if (tier == Tier::High) Admob_LogHelper::LogSender(AdmobEvents::Interstitial_Displayed_High_Ecpm);
    Int_Pelora.unsubscribe(this, &AdmobAdsManager::LoadInterstitialAd);
    (tier == Tier::High ? Interstitial_High_Ecpm : Interstitial_Low_Ecpm).reset();
    setInterstitialSource(InterstitialSource::HighEcpm);
    LoadInterstitialAd();
}

void AdmobAdsManager::ShowInterstitialAd() {
    if (!_isAdmobInitialized) return;
    std::shared_ptr<sdk::InterstitialAd> candidate;
    if (Interstitial_HighEcpm) {
        candidate = Interstitial_High_Ecpm;
    } else if (Interstitial_LowEcpm) {
        candidate = Interstitial_Low_Ecpm;
    } else if (PeloraAds) {
        // Whether Pelora holds an ad is its own business: it answers with a
        // show failure or a completion.
        minimizedByAdShow = true;
        sdk::Pelora::Show(ADMOB_ID.Pelora_Interstitial_ID, this);
        return;
    } else {
        return;
    }
    if (candidate == nullptr || !candidate->CanShowAd()) return;
    minimizedByAdShow = true;
    Admob_LogHelper::LogSender(AdmobEvents::Interstitial_WillDisplay_High_Ecpm);
    candidate->Show();
}

void AdmobAdsManager::ShowInterstitial() { ShowInterstitialAd(); }

}  // namespace stampede
