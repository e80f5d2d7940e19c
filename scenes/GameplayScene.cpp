// The gameplay scene: the level's state controller, the HUD, the pause,
// game-over and level-complete overlays and the loading overlay.
//
// Object paths:
//   GameManager                            GameController, DataController, ApplicationController
//   GameplayCanvas                         Canvas, InGameController
//   GameplayCanvas/Hud/LevelTitle          Text "Level : N"
//   GamePlay                               MyGamePlay (Player: Bull; Levels: Level0..Level9)
//   Level0 .. Level9, Bull, MainCamera...  the 3D world, see scenes/GameplayWorld.h
//   GameplayCanvas/Hud/EnemyRemaining      Text: the people left (EnemyCounter)
//   GameplayCanvas/Hud/GateDirection       Text, GateIndicator: where the exit gate is
//   GameplayCanvas/Hud/PauseButton         Button -> MyGamePlay.PauseButton
//   PauseOverlay                           Canvas (hidden), PauseController
//   PauseOverlay/Title                     Text "Paused"
//   PauseOverlay/ResumeButton              Button -> GameController.GameResumed
//   PauseOverlay/RestartButton             Button -> GameController.GameRestart
//   PauseOverlay/HomeButton                Button -> GameController.Home
//   GameOverOverlay                        Canvas (hidden), GameOverController
//   GameOverOverlay/Title                  Text "Game Over"
//   GameOverOverlay/RestartButton          Button -> GameController.GameRestart
//   GameOverOverlay/HomeButton             Button -> GameController.Home
//   LevelCompleteOverlay                   Canvas (hidden), GameWinController
//   LevelCompleteOverlay/Title             Text "Level Complete"
//   LevelCompleteOverlay/NextButton        Button -> GameController.Next
//   LevelCompleteOverlay/RestartButton     Button -> GameController.GameRestart
//   LevelCompleteOverlay/HomeButton        Button -> GameController.Home
//   LoadingOverlay                         Canvas (hidden), LoadingController
//   LoadingOverlay/Background              Image
//   LoadingOverlay/LoadingText             Text "Loading..."
//   AdCurtain                              Canvas, LoadingAds (inactive); the ad manager's curtain
//   InterstitialTimer                      Canvas (hidden), InterstitialCounterAd (off); Count Text
//   GameplaySound                          GameplaySoundController; GameplaySound/Music AudioSource (looped);
//                                          each person's hit AudioSource is one of its sfx_Audio
//   (every button also carries a ButtonSound asking the gameplay sound controller;
//   GameManager's AutopilotButtons presses Next or Restart when the autopilot is on)
#include <string>
#include <utility>
#include <vector>

#include "audio/GameplaySoundController.h"
#include "core/ApplicationController.h"
#include "core/DataController.h"
#include "core/GameController.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/Autopilot.h"
#include "gameplay/MyGamePlay.h"
#include "scenes/AdCurtain.h"
#include "scenes/ClickSounds.h"
#include "scenes/GameplayWorld.h"
#include "scenes/InterstitialTimer.h"
#include "scenes/LoadingOverlay.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SoundSetup.h"
#include "scenes/Sounds.h"
#include "ui/AutopilotButtons.h"
#include "ui/GameOverController.h"
#include "ui/GameWinController.h"
#include "ui/InGameController.h"
#include "ui/PauseController.h"

namespace stampede {
namespace {

// ---- configured values
constexpr int kLoadingTimeToLoad = 2;
constexpr float kInterstitialGapSeconds = 60.0f;

// Overlays above the HUD; the loading overlay is above them all.
constexpr int kPauseSortingOrder = 10;
constexpr int kResultSortingOrder = 20;

// Each overlay button and the GameController operation it calls.
struct ButtonBinding {
    const char* object;
    const char* label;
    const char* operation;
};
const std::vector<ButtonBinding> kPauseButtons{
    {"ResumeButton", "Resume", "GameResumed"},
    {"RestartButton", "Restart", "GameRestart"},
    {"HomeButton", "Home", "Home"},
};
const std::vector<ButtonBinding> kGameOverButtons{
    {"RestartButton", "Restart", "GameRestart"},
    {"HomeButton", "Home", "Home"},
};
const std::vector<ButtonBinding> kLevelCompleteButtons{
    {"NextButton", "Next", "Next"},
    {"RestartButton", "Restart", "GameRestart"},
    {"HomeButton", "Home", "Home"},
};

// A hidden overlay with its title and a column of buttons bound to `target`.
engine::Canvas& overlay(const std::string& name, int sortingOrder, const std::string& title,
                        const std::vector<ButtonBinding>& buttons, engine::Component& target) {
    using namespace scenekit;
    auto& c = canvas(name, {.sortingOrder = sortingOrder, .blocksInputBelow = true, .shown = false});
    auto& root = c.gameObject();
    image("Background", root, fill(), colors::kDim);
    text("Title", root, at(0.5f, 0.25f, {0.0f, 0.0f}, {1200.0f, 180.0f}), title, 120);
    float y = 0.45f;
    for (const ButtonBinding& binding : buttons) {
        button(binding.object, root, at(0.5f, y, {0.0f, 0.0f}, {480.0f, 120.0f}), binding.label)
            .onClick.bind(target, binding.operation);
        y += 0.15f;
    }
    return c;
}

}  // namespace

void buildGameplayScene(engine::Scene& scene) {
    using namespace scenekit;

    auto& manager = engine::GameObject::Create("GameManager");
    auto& game = manager.AddComponent<GameController>();
    manager.AddComponent<DataController>();
    manager.AddComponent<ApplicationController>();

    auto& gamePlay = engine::GameObject::Create("GamePlay").AddComponent<MyGamePlay>();

    auto& hudCanvas = canvas("GameplayCanvas", {});
    auto& hud = panel("Hud", hudCanvas.gameObject(), fill());
    // docs/decisions.md, "A level's heads-up display sits under the side banners".
    // The top row sits under the side banners, which cover the screen's top corners.
    const float row = kTopBannerDepth + 80.0f;
    auto& levelTitle = text("LevelTitle", hud, at(0.5f, 0.0f, {0.0f, row}, {800.0f, 100.0f}), "", 64);
    button("PauseButton", hud, at(0.95f, 0.0f, {0.0f, row}, {140.0f, 140.0f}), "II")
        .onClick.bind(gamePlay, "PauseButton");
    hudCanvas.gameObject().AddComponent<InGameController>().LevelText = &levelTitle;
    auto& remaining = text("EnemyRemaining", hud, at(0.08f, 0.0f, {0.0f, row}, {240.0f, 120.0f}), "", 72);
    auto& gateDirection =
        text("GateDirection", hud, at(0.5f, 0.0f, {0.0f, row + 100.0f}, {600.0f, 80.0f}), "", 48);
    buildGameplayWorld(gamePlay, remaining, gateDirection);

    auto& pauseCanvas = overlay("PauseOverlay", kPauseSortingOrder, "Paused", kPauseButtons, game);
    pauseCanvas.gameObject().AddComponent<PauseController>().containerGO = &pauseCanvas;

    auto& gameOverCanvas =
        overlay("GameOverOverlay", kResultSortingOrder, "Game Over", kGameOverButtons, game);
    gameOverCanvas.gameObject().AddComponent<GameOverController>().containerGO = &gameOverCanvas;

    auto& winCanvas =
        overlay("LevelCompleteOverlay", kResultSortingOrder, "Level Complete", kLevelCompleteButtons, game);
    winCanvas.gameObject().AddComponent<GameWinController>().containerGO = &winCanvas;

    // With the autopilot on, a won level goes on to the next and a lost one is played again.
    auto& pilot = manager.AddComponent<AutopilotButtons>();
    pilot.engaged = [] { return Autopilot::enabled; };
    pilot.rules = {{winCanvas.gameObject().find("NextButton")->GetComponent<engine::Button>(), {}},
                   {gameOverCanvas.gameObject().find("RestartButton")->GetComponent<engine::Button>(), {}}};

    buildLoadingOverlay(kLoadingTimeToLoad);
    buildAdCurtain();
    // Timed interstitials during play are off in this game.
    buildInterstitialTimer(kInterstitialGapSeconds, false);
    buildSoundController<GameplaySoundController, GameAudioPool>("GameplaySound", sounds::gameplayMusic());
    addClickSounds(scene, true);
}

}  // namespace stampede
