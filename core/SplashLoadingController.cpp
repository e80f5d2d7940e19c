#include "core/SplashLoadingController.h"

#include "ads/AdsCall.h"
#include "ads/Handler.h"
#include "core/SceneMngmtController.h"
#include "engine/Registry.h"

namespace stampede {

void SplashLoadingController::Start() {
    _sceneMngmtController = SceneMngmtController::instance();
    Invoke("LoadScene", static_cast<float>(TimeToLoad));
    Invoke("Showme", kAdsAfterSeconds);
}

void SplashLoadingController::LoadScene() { _sceneMngmtController->LoadScene(Scenes::Mainmenu); }

void SplashLoadingController::Showme() {
    Handler* ads = AdsCall::Direct::handler();
    if (ads == nullptr) return;
    AdsCall::Direct::ShowAppOpenAdAdmob();
    ads->Show_Left_SmallBanner();
    ads->Show_Right_SmallBanner();
}

ENGINE_REGISTER_AS(SplashLoadingController, "SplashLoadingController") {
    cls.base<engine::Behaviour>()
        .operation("LoadScene", &SplashLoadingController::LoadScene)
        .operation("Showme", &SplashLoadingController::Showme)
        .field("TimeToLoad", &SplashLoadingController::TimeToLoad);
}

}  // namespace stampede
