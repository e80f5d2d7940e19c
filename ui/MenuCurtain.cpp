#include "ui/MenuCurtain.h"

#include "ads/AdsCall.h"
#include "ads/Handler.h"
#include "ui/MainMenuController.h"

namespace stampede {

engine::Coroutine curtainSequence(engine::Ref<MainMenuController> menu, CurtainAdCalls adCalls) {
    menu->setCurtainShown(true);
    co_await engine::WaitForSeconds{1.0f};
    if (AdsCall::Direct::handler() != nullptr) adCalls();
    co_await engine::WaitForSeconds{4.0f};
    if (Handler* ads = AdsCall::Direct::handler()) ads->HideMediumBannerEvent();
    menu->setCurtainShown(false);
}

void askForLargeBanner() { AdsCall::Direct::ShowLargeBanner(); }

void askForLargeBannerAndInterstitial() {
    AdsCall::Direct::ShowLargeBanner();
    if (Handler* ads = AdsCall::Direct::handler()) ads->ShowInterstitialAd();
}

}  // namespace stampede
