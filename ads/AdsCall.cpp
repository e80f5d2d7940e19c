#include "ads/AdsCall.h"

#include "ads/AdCallbacks.h"
#include "ads/AdmobAdsManager.h"
#include "core/DataController.h"
#include "engine/Registry.h"

namespace stampede {
namespace {

// Runs `request` on the ad manager when the device has a connection and a
// manager exists; otherwise the request is dropped without a word.
template <class Request>
void whenOnline(Request request) {
    if (!detail::online()) return;
    if (AdmobAdsManager* manager = AdmobAdsManager::instance()) request(*manager);
}

}  // namespace

Handler* AdsCall::Direct::handler() { return AdmobAdsManager::instance(); }

void AdsCall::Direct::ShowLargeBanner() {
    if (AdmobAdsManager* manager = AdmobAdsManager::instance()) manager->ShowLargeBanner();
}

void AdsCall::Direct::ShowAppOpenAdAdmob() {
    if (AdmobAdsManager* manager = AdmobAdsManager::instance()) manager->ShowAppOpenAdAdmob();
}

void AdsCall::ShowNormalBanners() {
    whenOnline([](AdmobAdsManager& m) { m.ShowLeftRightBanners(); });
}

void AdsCall::ShowLoadingBanners() {
    whenOnline([](AdmobAdsManager& m) { m.ShowLeftRightLoadingBanners(); });
}

void AdsCall::HideNormalBanners() {
    whenOnline([](AdmobAdsManager& m) {
        m.Hide_Left_SmallBannerEvent();
        m.Hide_Right_SmallBannerEvent();
    });
}

void AdsCall::HideLoadingBanners() {
    whenOnline([](AdmobAdsManager& m) {
        m.Hide_Left_LoadingBannerEvent();
        m.Hide_Right_LoadingBannerEvent();
    });
}

void AdsCall::ShowLargeBanner() {
    whenOnline([](AdmobAdsManager& m) { m.ShowLargeBanner(); });
}

void AdsCall::HideLargeBanner() {
    whenOnline([](AdmobAdsManager& m) { m.HideMediumBannerEvent(); });
}

void AdsCall::ShowAlternatePelora_AdmobInterstitial() {
    whenOnline([](AdmobAdsManager& m) { m.ShowInterstitialAd(); });
}

void AdsCall::ShowAlternatePelora_AdmobInterstitialMenu() { ShowAlternatePelora_AdmobInterstitial(); }
void AdsCall::PeloraVideo() { ShowAlternatePelora_AdmobInterstitial(); }

void AdsCall::AdmobRewardedAd() {
    whenOnline([](AdmobAdsManager& m) { m.ShowRewardedVideo(); });
}

void AdsCall::AdmobRewardedInterstitialAd() { AdmobRewardedAd(); }
void AdsCall::PeloraRewardedAd() { AdmobRewardedAd(); }
void AdsCall::ShowAdmob_PeloraRewarded() { AdmobRewardedAd(); }
void AdsCall::ShowRewardedInterstitial() { AdmobRewardedAd(); }

void AdsCall::OnCompleteRewarded() {
    if (DataController* store = DataController::instance()) store->AddCoins(kRewardCoins);
}

ENGINE_REGISTER_AS(AdsCall, "AdsCall") {
    cls.staticReset([] { AdsCall::Instance.reset(); });
    cls.base<engine::Behaviour>()
        .operation("ShowNormalBanners", &AdsCall::ShowNormalBanners)
        .operation("ShowLoadingBanners", &AdsCall::ShowLoadingBanners)
        .operation("HideNormalBanners", &AdsCall::HideNormalBanners)
        .operation("HideLoadingBanners", &AdsCall::HideLoadingBanners)
        .operation("ShowLargeBanner", &AdsCall::ShowLargeBanner)
        .operation("HideLargeBanner", &AdsCall::HideLargeBanner)
        .operation("ShowAlternatePelora_AdmobInterstitial", &AdsCall::ShowAlternatePelora_AdmobInterstitial)
        .operation("ShowAlternatePelora_AdmobInterstitialMenu",
                   &AdsCall::ShowAlternatePelora_AdmobInterstitialMenu)
        .operation("PeloraVideo", &AdsCall::PeloraVideo)
        .operation("AdmobRewardedAd", &AdsCall::AdmobRewardedAd)
        .operation("AdmobRewardedInterstitialAd", &AdsCall::AdmobRewardedInterstitialAd)
        .operation("PeloraRewardedAd", &AdsCall::PeloraRewardedAd)
        .operation("ShowAdmob_PeloraRewarded", &AdsCall::ShowAdmob_PeloraRewarded)
        .operation("ShowRewardedInterstitial", &AdsCall::ShowRewardedInterstitial)
        .operation("OnCompleteRewarded", &AdsCall::OnCompleteRewarded);
}

}  // namespace stampede
