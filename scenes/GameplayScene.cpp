// The gameplay scene: the level's state controller, the HUD, the pause,
// game-over and level-complete overlays and the loading overlay.
//
// Object paths:
//   GameManager                            GameController, DataController, ApplicationController
//   GameplayCanvas                         Canvas, InGameController
//   GameplayCanvas/Hud/LevelTitle          Text "Level : N"
//   GamePlay                               MyGamePlay (Player: Bull; Levels: Level0..Level9),
//                                          LevelHold (holds the levels and the bull while paused)
//   Level0 .. Level9, Bull, MainCamera...  the 3D world, see scenes/GameplayWorld.h
//   GameplayCanvas/Hud/EnemyRemaining      Text: the people left (EnemyCounter)
//   GameplayCanvas/Hud/GateDirection       Text, GateIndicator: where the exit gate is
//   GameplayCanvas/Hud/PauseButton         Button -> MyGamePlay.PauseButton
//   GameplayCanvas/Hud/Pop0..Pop3          Text: a hit's "+1" (HitEffects on GamePlay)
//   GameplayCanvas/Hud/Combo               Text: the combo count, "x3!"
//   GameplayCanvas/Hud/LevelName           Text, on Hud's LevelBanner: "Level 1: Quiet Street" at the start
//   GameplayCanvas/Hud/Hint                Text, on Hud's FirstPlayHints: the first play's hints
//   GameplayCanvas/Hud/Marker0..Marker7    Text, on Hud's ScreenMarkers: runners and the last few standing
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
//   GameplaySound                          GameplaySoundController, GameplayCues; GameplaySound/Music
//                                          AudioSource (looped); Charge, Fanfare, Sting AudioSources;
//                                          these and each person's hit AudioSource are in its sfx_Audio
//   (every button also carries a ButtonSound asking the gameplay sound controller;
//   GameManager's AutopilotButtons presses Next or Restart when the autopilot is on)
#include <string>
#include <utility>
#include <vector>

#include "audio/GameplayCues.h"
#include "audio/GameplaySoundController.h"
#include "core/ApplicationController.h"
#include "core/DataController.h"
#include "core/GameController.h"
#include "engine/audio/AudioSource.h"
#include "engine/graphics/ParticleSystem.h"
#include "gameplay/Autopilot.h"
#include "gameplay/FirstPlayHints.h"
#include "gameplay/HitEffects.h"
#include "gameplay/LevelBanner.h"
#include "gameplay/LevelHold.h"
#include "gameplay/MyGamePlay.h"
#include "gameplay/ScreenMarkers.h"
#include "scenes/AdCurtain.h"
#include "scenes/ClickSounds.h"
#include "scenes/GameplayWorld.h"
#include "scenes/InterstitialTimer.h"
#include "scenes/LevelCatalogue.h"
#include "scenes/LoadingOverlay.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SoundSetup.h"
#include "scenes/Sounds.h"
#include "scenes/UiSprites.h"
#include "ui/AutopilotButtons.h"
#include "ui/GameOverController.h"
#include "ui/GameWinController.h"
#include "ui/InGameController.h"
#include "ui/PauseController.h"
#include "ui/ResultSummary.h"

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
    const char* icon;
};
const std::vector<ButtonBinding> kPauseButtons{
    {"ResumeButton", "Resume", "GameResumed", sprites::kPlay},
    {"RestartButton", "Restart", "GameRestart", sprites::kRestart},
    {"HomeButton", "Home", "Home", sprites::kBack},
};
const std::vector<ButtonBinding> kGameOverButtons{
    {"RestartButton", "Restart", "GameRestart", sprites::kRestart},
    {"HomeButton", "Home", "Home", sprites::kBack},
};
const std::vector<ButtonBinding> kLevelCompleteButtons{
    {"NextButton", "Next", "Next", sprites::kPlay},
    {"RestartButton", "Restart", "GameRestart", sprites::kRestart},
    {"HomeButton", "Home", "Home", sprites::kBack},
};

// An overlay's title and buttons, laid out beside the medium rectangle that
// pauses and results show (and under the side banners).
constexpr glm::vec2 kOverlayFrame{1000.0f, 1000.0f};
// The result overlays' buttons come under their summary.
constexpr float kPauseButtonsFrom = 0.3f;
constexpr float kResultButtonsFrom = 0.46f;
constexpr float kButtonStep = 0.16f;

// A hidden overlay with its title and a column of buttons bound to `target`.
// It keeps clear of the HUD's pause button too, which stays where it is,
// dimmed, under every overlay.
engine::Canvas& overlay(const std::string& name, int sortingOrder, const std::string& title,
                        const std::vector<ButtonBinding>& buttons, engine::Component& target,
                        float buttonsFrom, engine::RectLayout& pauseButton) {
    using namespace scenekit;
    auto& c = canvas(name, {.sortingOrder = sortingOrder, .blocksInputBelow = true, .shown = false});
    auto& area = clearOfBanners(c, {BannerGroup::SideBanners, BannerGroup::MediumBanner}, kOverlayFrame);
    // docs/decisions.md, "The pause button stays under the overlays, clear of their titles".
    area.keepOut = [banners = std::move(area.keepOut), pause = engine::Ref<engine::RectLayout>(&pauseButton)](
                       const engine::RectLayout::Rect& screen) {
        auto zones = banners(screen);
        if (pause) zones.push_back(pause->screenRectIn(screen));
        return zones;
    };
    auto& root = c.gameObject();
    image("Background", root, fill(), colors::kDim);
    text("Title", root, framed(0.5f, 0.09f, {0.0f, 0.0f}, {1000.0f, 180.0f}), title, 110);
    float y = buttonsFrom;
    for (const ButtonBinding& binding : buttons) {
        iconButton(binding.object, root, framed(0.5f, y, {0.0f, 0.0f}, {480.0f, 120.0f}), binding.label,
                   binding.icon)
            .button.onClick.bind(target, binding.operation);
        y += kButtonStep;
    }
    return c;
}

// The "+1" pops over the people hit and the combo count under the HUD's top
// row, and the component that shows them with the hit's other effects.
void buildHitEffects(MyGamePlay& game, engine::GameObject& hud) {
    using namespace scenekit;
    constexpr int kPops = 4;
    auto& effects = game.gameObject().AddComponent<HitEffects>();
    effects.Bull = game.Player;
    engine::GameObject& bull = *game.Player;
    effects.Dust = bull.find("Dust")->GetComponent<engine::graphics::ParticleSystem>();
    effects.Stars = bull.find("Stars")->GetComponent<engine::graphics::ParticleSystem>();
    for (int i = 0; i < kPops; ++i) {
        auto& pop =
            text("Pop" + std::to_string(i), hud, at(0.5f, 0.5f, {0.0f, 0.0f}, {200.0f, 90.0f}), "", 64);
        pop.color = {1.0f, 0.92f, 0.3f, 0.0f};
        effects.Pops.emplace_back(&pop);
    }
    auto& combo = text("Combo", hud, framed(0.5f, 0.0f, {0.0f, 250.0f}, {400.0f, 110.0f}), "", 88);
    combo.color = {1.0f, 0.6f, 0.15f, 0.0f};
    effects.Combo = &combo;
}

// A wide line of the HUD shrinks with a screen narrower than the reference
// one (a phone held upright) instead of running past its edges, in a frame
// of its own that sits at `alignment` of the screen.
void shrinkOnNarrowScreens(engine::Text& line, glm::vec2 alignment) {
    auto& frame = line.gameObject().AddComponent<engine::SafeArea>();
    frame.designSize = engine::RectLayout::kReferenceScreen;
    frame.alignment = alignment;
    line.GetComponent<engine::RectLayout>()->inSafeArea = true;
}

// What teaches a new player: the level's name as it starts, the first-play
// hints low in the middle, clear of the banners at the top, and the markers
// that point at runners and the last few standing.
void buildTeaching(engine::GameObject& hud, engine::GameObject& bull) {
    using namespace scenekit;
    constexpr int kMarkers = 8;
    auto& bannerText = text("LevelName", hud, at(0.5f, 0.38f, {0.0f, 0.0f}, {1400.0f, 140.0f}), "", 96);
    shrinkOnNarrowScreens(bannerText, {0.5f, 0.5f});
    auto& banner = hud.AddComponent<LevelBanner>();
    banner.Label = &bannerText;
    for (const auto& plan : levels::catalogue()) banner.names.push_back(plan.name);

    auto& hintText = text("Hint", hud, at(0.5f, 0.9f, {0.0f, 0.0f}, {1600.0f, 110.0f}), "", 56);
    hintText.color = {1.0f, 0.95f, 0.7f, 1.0f};
    shrinkOnNarrowScreens(hintText, {0.5f, 1.0f});
    auto& hints = hud.AddComponent<FirstPlayHints>();
    hints.Label = &hintText;
    hints.Bull = &bull;

    auto& markers = hud.AddComponent<ScreenMarkers>();
    for (int i = 0; i < kMarkers; ++i)
        markers.Labels.emplace_back(
            &text("Marker" + std::to_string(i), hud, at(0.5f, 0.5f, {0.0f, 0.0f}, {90.0f, 90.0f}), "", 64));
}

// The charge's whoosh and the result's fanfare or sting.
void buildCues(engine::GameObject& root, engine::GameObject& bull) {
    auto& cues = root.AddComponent<GameplayCues>();
    cues.Bull = &bull;
    const auto source = [&root](const char* name, const engine::AudioClipPtr& clip) {
        auto& made = engine::GameObject::Create(name, &root).AddComponent<engine::AudioSource>();
        made.clip = clip;
        return engine::Ref<engine::AudioSource>(&made);
    };
    cues.Charge = source("Charge", sounds::charge());
    cues.Win = source("Fanfare", sounds::fanfare());
    cues.Lose = source("Sting", sounds::sting());
}

// The summary under a result overlay's title: stars (on a win), then the
// people knocked down, the time and the coins in one row.
void resultSummary(engine::Canvas& overlayCanvas, std::int32_t levelCoins, bool withStars) {
    using namespace scenekit;
    auto& root = overlayCanvas.gameObject();
    auto& summary = root.AddComponent<ResultSummary>();
    summary.overlay = &overlayCanvas;
    summary.levelCoins = levelCoins;
    if (withStars) {
        for (int star = 0; star < 3; ++star) {
            summary.stars.emplace_back(
                &image("Star" + std::to_string(star), root,
                       framed(0.5f, 0.21f, {static_cast<float>(star - 1) * 130.0f, star == 1 ? -16.0f : 0.0f},
                              {120.0f, 120.0f}),
                       summary.missedStar, sprites::kStar));
        }
    }
    auto& row = panel("Summary", root, framed(0.5f, 0.33f, {0.0f, 0.0f}, {960.0f, 110.0f}));
    image("Background", row, fill(), {0.0f, 0.0f, 0.0f, 0.45f}).cornerRadius = kPanelCorner;
    summary.peopleText = &text("People", row, at(0.18f, 0.5f, {0.0f, 0.0f}, {300.0f, 90.0f}), "", 52);
    summary.timeText = &text("Time", row, at(0.5f, 0.5f, {0.0f, 0.0f}, {260.0f, 90.0f}), "", 52);
    image("CoinIcon", row, at(0.72f, 0.5f, {0.0f, 0.0f}, {70.0f, 70.0f}), colors::kWhite, sprites::kCoin);
    summary.coinsText = &text("Coins", row, at(0.86f, 0.5f, {0.0f, 0.0f}, {200.0f, 90.0f}), "", 56);
}

}  // namespace

void buildGameplayScene(engine::Scene& scene) {
    using namespace scenekit;

    auto& manager = engine::GameObject::Create("GameManager");
    auto& game = manager.AddComponent<GameController>();
    manager.AddComponent<DataController>();
    manager.AddComponent<ApplicationController>();

    auto& gamePlay = engine::GameObject::Create("GamePlay").AddComponent<MyGamePlay>();
    // Before the level's objects, so it sees a pause before any of them moves.
    auto& hold = gamePlay.gameObject().AddComponent<LevelHold>();

    auto& hudCanvas = canvas("GameplayCanvas", {});
    // The top row keeps clear of the side banners in the screen's top corners.
    clearOfBanners(hudCanvas, {BannerGroup::SideBanners}, {1920.0f, kUnderSideBanners}).alignment = {0.5f,
                                                                                                     0.0f};
    auto& hud = panel("Hud", hudCanvas.gameObject(), fill());
    // docs/decisions.md, "No control lies under or against a banner".
    auto& levelTitle = text("LevelTitle", hud, framed(0.5f, 0.0f, {0.0f, 60.0f}, {800.0f, 100.0f}), "", 64);
    auto pause = iconButton("PauseButton", hud, framed(0.95f, 0.0f, {0.0f, 80.0f}, {140.0f, 140.0f}), "",
                            sprites::kPause);
    pause.button.onClick.bind(gamePlay, "PauseButton");
    // The label keeps its "II" for whoever reads it; the icon is what shows.
    pause.label.text = "II";
    pause.label.setEnabled(false);
    auto& pauseLayout = *pause.button.GetComponent<engine::RectLayout>();
    hudCanvas.gameObject().AddComponent<InGameController>().LevelText = &levelTitle;
    auto& remaining =
        text("EnemyRemaining", hud, framed(0.08f, 0.0f, {0.0f, 70.0f}, {240.0f, 120.0f}), "", 72);
    auto& gateDirection =
        text("GateDirection", hud, framed(0.5f, 0.0f, {0.0f, 160.0f}, {1100.0f, 80.0f}), "", 48);
    buildGameplayWorld(gamePlay, remaining, gateDirection);
    hold.objects.assign(gamePlay.Levels.begin(), gamePlay.Levels.end());
    hold.objects.emplace_back(gamePlay.Player);
    buildHitEffects(gamePlay, hud);
    buildTeaching(hud, *gamePlay.Player);

    auto& pauseCanvas = overlay("PauseOverlay", kPauseSortingOrder, "Paused", kPauseButtons, game,
                                kPauseButtonsFrom, pauseLayout);
    pauseCanvas.gameObject().AddComponent<PauseController>().containerGO = &pauseCanvas;

    auto& gameOverCanvas = overlay("GameOverOverlay", kResultSortingOrder, "Game Over", kGameOverButtons,
                                   game, kResultButtonsFrom, pauseLayout);
    gameOverCanvas.gameObject().AddComponent<GameOverController>().containerGO = &gameOverCanvas;
    resultSummary(gameOverCanvas, 0, false);

    auto& winCanvas = overlay("LevelCompleteOverlay", kResultSortingOrder, "Level Complete",
                              kLevelCompleteButtons, game, kResultButtonsFrom, pauseLayout);
    winCanvas.gameObject().AddComponent<GameWinController>().containerGO = &winCanvas;
    resultSummary(winCanvas, GameController::kWinReward, true);

    // With the autopilot on, a won level goes on to the next and a lost one is played again.
    auto& pilot = manager.AddComponent<AutopilotButtons>();
    pilot.engaged = [] { return Autopilot::enabled; };
    pilot.rules = {{winCanvas.gameObject().find("NextButton")->GetComponent<engine::Button>(), {}},
                   {gameOverCanvas.gameObject().find("RestartButton")->GetComponent<engine::Button>(), {}}};

    buildLoadingOverlay(kLoadingTimeToLoad);
    buildAdCurtain();
    // Timed interstitials during play are off in this game.
    buildInterstitialTimer(kInterstitialGapSeconds, false);
    auto& sound = buildSoundController<GameplaySoundController, GameAudioPool>("GameplaySound",
                                                                               sounds::gameplayMusic());
    buildCues(sound.gameObject(), *gamePlay.Player);
    addClickSounds(scene, true);
}

}  // namespace stampede
