// App-open ads: requested whenever the player comes back to the game (not
// when the game's own full-screen ad caused the pause), shown half a second
// after they load.
#include "ads/AdCallbacks.h"
#include "ads/AdmobAdsManager.h"
#include "engine/Log.h"
#include "sdk/Admob.h"

namespace stampede {

void AdmobAdsManager::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) return;
    if (minimizedByAdShow) {
        ResetMinimizedByAd();
        return;
    }
    RequestAppOpenAd();
}

void AdmobAdsManager::ResetMinimizedByAd() { minimizedByAdShow = false; }

void AdmobAdsManager::RequestAppOpenAd() {
    if (!adsConfigured() || !detail::online()) return;
    if (appOpenAd_ != nullptr) {
        appOpenAd_->Destroy();
        appOpenAd_.reset();
    }
    const std::uint64_t request = ++appOpenRequest_;
    const engine::Ref<AdmobAdsManager> self(this);
    sdk::AppOpenAd::Load(
        ADMOB_ID.appOpenId, ADMOB_ID.appOpenAdOrientation, sdk::AdRequest{},
        [self, request](std::shared_ptr<sdk::AppOpenAd> ad, std::optional<sdk::LoadAdError> error) {
            detail::onMainThread(
                self, [request, ad, error](AdmobAdsManager& m) { m.onAppOpenLoaded(request, ad, error); });
        });
}

// docs/decisions.md, "A late app-open answer is destroyed, not kept".
void AdmobAdsManager::onAppOpenLoaded(std::uint64_t request, std::shared_ptr<sdk::AppOpenAd> ad,
                                      std::optional<sdk::LoadAdError> error) {
    if (ad == nullptr || error) {
        engine::Debug::LogError("app open ad failed to load an ad with error : " + detail::errorText(error));
        return;
    }
    if (request != appOpenRequest_) {
        // A newer request has replaced this one: its ad would be shown in
        // place of the newer one and never destroyed, so it goes now.
        ad->Destroy();
        return;
    }
    engine::Debug::Log("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
    appOpenAd_ = ad;
    Invoke("ShowAppOpenAdAdmob", 0.5f);
    AppOpenCallbacks(ad);
}

void AdmobAdsManager::AppOpenCallbacks(const std::shared_ptr<sdk::AppOpenAd>& ad) {
    detail::ignoreLifecycleEvents(*ad);
    ad->OnAdFullScreenContentOpened += [] {};
}

void AdmobAdsManager::ShowAppOpenAdAdmob() {
    if (!detail::online() || !isAdmobInitialized_ || appOpenAd_ == nullptr || !appOpenAd_->CanShowAd())
        return;
    minimizedByAdShow = true;
    appOpenAd_->Show();
}

}  // namespace stampede
