// Interstitials: AdMob high tier, then AdMob low tier, then Pelora, and back
// to the high tier once an ad has opened or Pelora has answered.
#include "ads/AdCallbacks.h"
#include "ads/AdmobAdsManager.h"
#include "ads/Admob_LogHelper.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "sdk/Admob.h"

namespace stampede {
namespace {

bool online() {
    using engine::NetworkReachability;
    return engine::Application::internetReachability() ==
               NetworkReachability::ReachableViaCarrierDataNetwork ||
           engine::Application::internetReachability() == NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string errorText(const std::optional<sdk::LoadAdError>& error) { return error ? error->ToString() : ""; }

}  // namespace

bool AdmobAdsManager::IsInterstitialAdReady() {
    return Interstitial_High_Ecpm != nullptr && Interstitial_High_Ecpm->CanShowAd();
}

void AdmobAdsManager::LoadInterstitialAd() {
    if (!_isAdmobInitialized || IsInterstitialAdReady() || iAdStatus == AdsLoadingStatus::Loading ||
        !online()) {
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
    const sdk::AdRequest adRequest;
    if (tier == Tier::High) {
        sdk::InterstitialAd::Load(
            ADMOB_ID.IntersitialHighId, adRequest,
            [self, request](std::shared_ptr<sdk::InterstitialAd> ad, std::optional<sdk::LoadAdError> error) {
                detail::onMainThread(self, [request, ad, error](AdmobAdsManager& m) {
                    if (m._highRequestOut != request) return;  // a repeated answer
                    m._highRequestOut.reset();
                    m.RegisterInterstitialHandlers_High(ad, error);
                });
            });
    } else {
        sdk::InterstitialAd::Load(
            ADMOB_ID.IntersitialLowId, adRequest,
            [self, request](std::shared_ptr<sdk::InterstitialAd> ad, std::optional<sdk::LoadAdError> error) {
                detail::onMainThread(self, [request, ad, error](AdmobAdsManager& m) {
                    if (m._lowRequestOut != request) return;
                    m._lowRequestOut.reset();
                    m.RegisterInterstitialHandlers_Low(ad, error);
                });
            });
    }
    iAdStatus = AdsLoadingStatus::Loading;
}

namespace {

// Handlers that do nothing on the events the waterfall does not follow.
void ignoreOtherEvents(sdk::InterstitialAd& ad) {
    ad.OnAdPaid += [](sdk::AdValue) {};
    ad.OnAdImpressionRecorded += [] {};
    ad.OnAdClicked += [] {};
    ad.OnAdFullScreenContentClosed += [] {};
    ad.OnAdFullScreenContentFailed += [](sdk::AdError) {};
}

}  // namespace

void AdmobAdsManager::RegisterInterstitialHandlers_High(std::shared_ptr<sdk::InterstitialAd> ad,
                                                        std::optional<sdk::LoadAdError> error) {
    if (ad != nullptr && !error) {
        engine::Debug::Log("Interstitial High ad loaded with response : " + ad->GetResponseInfo().ToString());
        Interstitial_High_Ecpm = ad;
        const engine::Ref<AdmobAdsManager> self(this);
        ad->OnAdFullScreenContentOpened += [self] {
            detail::onMainThread(self, [](AdmobAdsManager& m) { m.onInterstitialOpened(Tier::High); });
        };
        ignoreOtherEvents(*ad);
        return;
    }
    engine::Debug::LogError("interstitial ad failed to load an ad with error : " + errorText(error));
    if (!Interstitial_HighEcpm) return;
    iAdStatus = AdsLoadingStatus::NoInventory;
    Interstitial_HighEcpm = false;
    Interstitial_LowEcpm = true;
    PeloraAds = false;
    Int_Pelora.raise();
}

void AdmobAdsManager::RegisterInterstitialHandlers_Low(std::shared_ptr<sdk::InterstitialAd> ad,
                                                       std::optional<sdk::LoadAdError> error) {
    if (ad != nullptr && !error) {
        engine::Debug::Log("Interstitial Low ad loaded with response : " + ad->GetResponseInfo().ToString());
        Interstitial_Low_Ecpm = ad;
        const engine::Ref<AdmobAdsManager> self(this);
        ad->OnAdFullScreenContentOpened += [self] {
            detail::onMainThread(self, [](AdmobAdsManager& m) { m.onInterstitialOpened(Tier::Low); });
        };
        ignoreOtherEvents(*ad);
        return;
    }
    engine::Debug::LogError("interstitial ad failed to load an ad with error : " + errorText(error));
    if (!Interstitial_LowEcpm) return;
    iAdStatus = AdsLoadingStatus::NoInventory;
    Interstitial_HighEcpm = false;
    Interstitial_LowEcpm = false;
    PeloraAds = true;
    Int_Pelora.raise();
}

void AdmobAdsManager::onInterstitialOpened(Tier tier) {
    iAdStatus = AdsLoadingStatus::NotLoaded;
    const bool current = tier == Tier::High ? Interstitial_HighEcpm : Interstitial_LowEcpm;
    if (!current) return;
    if (tier == Tier::High) {
        Admob_LogHelper::LogSender(AdmobEvents::Interstitial_Displayed_High_Ecpm);
        Int_Pelora.unsubscribe(this, &AdmobAdsManager::LoadInterstitialAd);
        Interstitial_High_Ecpm.reset();
    } else {
        Int_Pelora.unsubscribe(this, &AdmobAdsManager::LoadInterstitialAd);
        Interstitial_Low_Ecpm.reset();
    }
    Interstitial_HighEcpm = true;
    Interstitial_LowEcpm = false;
    PeloraAds = false;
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
