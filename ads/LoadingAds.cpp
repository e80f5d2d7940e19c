#include "ads/LoadingAds.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace stampede {

namespace {
constexpr float kBeforeAsking = 0.2f;
constexpr float kBeforeFollowUp = 0.1f;
constexpr float kBeforeClosing = 0.1f;
}  // namespace

void LoadingAds::OnEnable() { Invoke("ShowInt", kBeforeAsking); }

void LoadingAds::ShowInt() {
    if (Handler* ads = handler.get()) ads->ShowInterstitialAd();
    Invoke("ShowNextScreen", kBeforeFollowUp);
}

void LoadingAds::ShowNextScreen() {
    if (IsTimeScaled) {
        gameObject().SetActive(false);
    } else {
        Invoke("DisableLoading", kBeforeClosing);
    }
    // The follow-up runs now, before a delayed close.
    if (Notify) {
        const Handler::AfterLoading followUp = Notify;
        followUp();
    }
}

void LoadingAds::DisableLoading() { gameObject().SetActive(false); }

ENGINE_REGISTER_AS(LoadingAds, "LoadingAds") {
    cls.staticReset([] { LoadingAds::Notify = nullptr; });
    cls.base<engine::Behaviour>()
        .field("handler", &LoadingAds::handler)
        .field("IsTimeScaled", &LoadingAds::IsTimeScaled)
        .operation("ShowInt", &LoadingAds::ShowInt)
        .operation("ShowNextScreen", &LoadingAds::ShowNextScreen)
        .operation("DisableLoading", &LoadingAds::DisableLoading);
}

}  // namespace stampede
