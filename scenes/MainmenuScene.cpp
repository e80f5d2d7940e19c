// The main menu. For now a placeholder home screen with a play button; the
// menu panels replace it.
//
// Object paths:
//   MenuManager                     DataController, ApplicationController
//   MenuCanvas                      Canvas
//   MenuCanvas/Home                 MenuController, MenuPlaceholder
//   MenuCanvas/Home/Title           Text "Stampede"
//   MenuCanvas/Home/PlayButton      Button -> MenuPlaceholder.PlayBtnClick (plays the last selected level)
//   LoadingOverlay                  Canvas (hidden), LoadingController
//   LoadingOverlay/Background       Image
//   LoadingOverlay/LoadingText      Text "Loading..."
//   AdCurtain                       Canvas, LoadingAds (inactive); the ad manager's curtain
#include "core/ApplicationController.h"
#include "core/DataController.h"
#include "scenes/AdCurtain.h"
#include "scenes/LoadingOverlay.h"
#include "scenes/MenuPlaceholder.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneRegistry.h"
#include "ui/MenuController.h"

namespace stampede {
namespace {

// ---- configured values
constexpr int kLoadingTimeToLoad = 2;

}  // namespace

void buildMainmenuScene(engine::Scene& /*scene*/) {
    using namespace scenekit;

    auto& manager = engine::GameObject::Create("MenuManager");
    manager.AddComponent<DataController>();
    manager.AddComponent<ApplicationController>();

    auto& menuCanvas = canvas("MenuCanvas", {});
    auto& home = panel("Home", menuCanvas.gameObject(), fill());
    image("Background", home, fill(), colors::kNight);
    home.AddComponent<MenuController>();
    auto& placeholder = home.AddComponent<MenuPlaceholder>();
    text("Title", home, at(0.5f, 0.3f, {0.0f, 0.0f}, {1400.0f, 240.0f}), "Stampede", 160);
    button("PlayButton", home, at(0.5f, 0.65f, {0.0f, 0.0f}, {480.0f, 140.0f}), "Play")
        .onClick.bind(placeholder, "PlayBtnClick");

    buildLoadingOverlay(kLoadingTimeToLoad);
    buildAdCurtain();
}

}  // namespace stampede
