// The splash scene: the game's title while the first ads get ready, then the
// main menu.
//
// Object paths:
//   SplashCanvas                  Canvas, SplashLoadingController
//   SplashCanvas/Background       Image
//   SplashCanvas/Title            Text "Stampede"
//   SplashCanvas/LoadingHint      Text "Loading..."
//   Services                      SceneMngmtController, AdmobAdsManager, AdsCall; kept across every load
#include "ads/AdSetup.h"
#include "ads/AdmobAdsManager.h"
#include "ads/AdsCall.h"
#include "core/SceneMngmtController.h"
#include "core/SplashLoadingController.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneRegistry.h"

namespace stampede {
namespace {

// ---- configured values
// Seconds on the splash: past the fifth second, so the app-open ad and the
// side banners are asked for while the splash still shows.
constexpr int kSplashTimeToLoad = 7;

}  // namespace

void buildSplashScene(engine::Scene& /*scene*/) {
    using namespace scenekit;

    auto& splashCanvas = canvas("SplashCanvas", {});
    auto& root = splashCanvas.gameObject();
    image("Background", root, fill(), colors::kNight);
    text("Title", root, at(0.5f, 0.4f, {0.0f, 0.0f}, {1400.0f, 240.0f}), "Stampede", 160);
    text("LoadingHint", root, at(0.5f, 0.85f, {0.0f, 0.0f}, {800.0f, 80.0f}), "Loading...", 48);
    root.AddComponent<SplashLoadingController>().TimeToLoad = kSplashTimeToLoad;

    // The run's services, on one object kept across every load.
    auto& services = engine::GameObject::Create("Services");
    services.AddComponent<SceneMngmtController>();
    ads::configureAdManager(services.AddComponent<AdmobAdsManager>());
    // docs/decisions.md, "The ad facade lives as long as the ad manager".
    // The facade lives as long as the manager, so a reward that arrives
    // while scenes change still finds someone to pay it.
    services.AddComponent<AdsCall>();
}

}  // namespace stampede
