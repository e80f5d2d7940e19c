#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/ApplicationController.h"
#include "core/DataController.h"
#include "core/GameController.h"
#include "core/SceneMngmtController.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "scenes/RecordingAdManager.h"
#include "scenes/SceneHarness.h"
#include "support/SavedStates.h"
#include "ui/MenuController.h"

namespace stampede {
namespace {

// Hears every status event; kept across loads so it can follow a reload.
class StatusProbe : public engine::Behaviour {
public:
    std::vector<std::string> heard;
    std::function<void(const std::string&)> onEvent;

    void listen() {
        GameController::gameStarted.subscribe(this, &StatusProbe::started);
        GameController::gamePaused.subscribe(this, &StatusProbe::paused);
        GameController::gameResumed.subscribe(this, &StatusProbe::resumed);
        GameController::gameEnded.subscribe(this, &StatusProbe::ended);
        GameController::gameRestarted.subscribe(this, &StatusProbe::restarted);
    }
    void started() { note("gameStarted"); }
    void paused() { note("gamePaused"); }
    void resumed() { note("gameResumed"); }
    void ended() { note("gameEnded"); }
    void restarted() { note("gameRestarted"); }

private:
    void note(const std::string& name) {
        heard.push_back(name);
        if (onEvent) onEvent(name);
    }
};

class GameControllerTest : public test::GameSceneTest {
protected:
    StatusProbe& addProbe() {
        auto& go = engine::GameObject::Create("Probe");
        engine::DontDestroyOnLoad(go);
        auto& probe = go.AddComponent<StatusProbe>();
        probe.listen();
        return probe;
    }
    GameController& game() { return *GameController::instance(); }
};

// ---- the state machine

enum class Op { Start, Pause, Resume, Lose, Win, Restart, Home, Next };

struct Transition {
    GameStatus from;
    Op op;
    GameStatus to;
    std::vector<std::string> events;
};

void run(GameController& game, Op op) {
    switch (op) {
        case Op::Start:
            game.GameStart();
            break;
        case Op::Pause:
            game.GamePaused();
            break;
        case Op::Resume:
            game.GameResumed();
            break;
        case Op::Lose:
            game.displayGameOver();
            break;
        case Op::Win:
            game.displayGameWin();
            break;
        case Op::Restart:
            game.GameRestart();
            break;
        case Op::Home:
            game.Home();
            break;
        case Op::Next:
            game.Next();
            break;
    }
}

class StateMachine : public GameControllerTest, public ::testing::WithParamInterface<Transition> {};

TEST_P(StateMachine, MovesAndAnnounces) {
    startInGameplayWithoutAds();
    StatusProbe& probe = addProbe();
    GameController::_gameStatus = GetParam().from;

    run(game(), GetParam().op);

    EXPECT_EQ(GameController::_gameStatus, GetParam().to);
    EXPECT_EQ(probe.heard, GetParam().events);
    // Without an ad manager the ad steps are skipped quietly.
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

using S = GameStatus;
const std::vector<std::string> kNone{};
const std::vector<std::string> kStarted{"gameStarted"};
const std::vector<std::string> kPaused{"gamePaused"};
const std::vector<std::string> kResumed{"gameResumed"};
const std::vector<std::string> kEnded{"gameEnded"};
const std::vector<std::string> kRestarted{"gameRestarted"};

INSTANTIATE_TEST_SUITE_P(GameStatusTable, StateMachine,
                         ::testing::Values(
                             // GameStart always starts, also over a pause carried from the last level.
                             Transition{S::PAUSED, Op::Start, S::INGAME, kStarted},
                             Transition{S::INGAME, Op::Start, S::INGAME, kStarted},
                             Transition{S::GAMEOVER, Op::Start, S::INGAME, kStarted},
                             Transition{S::PAUSED, Op::Pause, S::PAUSED, kPaused},
                             Transition{S::INGAME, Op::Pause, S::PAUSED, kPaused},
                             Transition{S::GAMEOVER, Op::Pause, S::PAUSED, kPaused},
                             Transition{S::PAUSED, Op::Resume, S::INGAME, kResumed},
                             Transition{S::INGAME, Op::Resume, S::INGAME, kNone},
                             Transition{S::GAMEOVER, Op::Resume, S::GAMEOVER, kNone},
                             Transition{S::MENU, Op::Resume, S::MENU, kNone},
                             Transition{S::PAUSED, Op::Lose, S::GAMEOVER, kEnded},
                             Transition{S::INGAME, Op::Lose, S::GAMEOVER, kEnded},
                             Transition{S::GAMEOVER, Op::Lose, S::GAMEOVER, kEnded},
                             Transition{S::PAUSED, Op::Win, S::GAMEOVER, kEnded},
                             Transition{S::INGAME, Op::Win, S::GAMEOVER, kEnded},
                             Transition{S::GAMEOVER, Op::Win, S::GAMEOVER, kEnded},
                             Transition{S::PAUSED, Op::Restart, S::PAUSED, kRestarted},
                             Transition{S::GAMEOVER, Op::Restart, S::GAMEOVER, kRestarted},
                             Transition{S::PAUSED, Op::Home, S::PAUSED, kNone},
                             Transition{S::GAMEOVER, Op::Home, S::GAMEOVER, kNone},
                             Transition{S::PAUSED, Op::Next, S::PAUSED, kNone},
                             Transition{S::GAMEOVER, Op::Next, S::GAMEOVER, kNone}));

TEST_F(GameControllerTest, TheLevelStartsWhenTheSceneStarts) {
    GameController::_gameStatus = GameStatus::PAUSED;  // left over from the last level
    runtime().loadFirstScene("Gameplay");
    StatusProbe& probe = addProbe();
    EXPECT_TRUE(probe.heard.empty());
    step();
    EXPECT_EQ(probe.heard, kStarted);
    EXPECT_EQ(GameController::_gameStatus, GameStatus::INGAME);
}

// ---- what the end of a level does, and in which order

struct SeenAtGameEnded {
    bool winOverlayShown = false;
    bool gameOverOverlayShown = false;
    int storedCoins = 0;
    bool nextLevelUnlocked = false;
};

TEST_F(GameControllerTest, WinPaysThenShowsThenAnnouncesThenUnlocks) {
    startInGameplayWithoutAds();
    DataController::setLastSelectedGameMode(1);
    ApplicationController::SelectedLevel = 2;
    StatusProbe& probe = addProbe();
    SeenAtGameEnded seen;
    probe.onEvent = [&](const std::string& name) {
        if (name != "gameEnded") return;
        seen.winOverlayShown = canvasShown("LevelCompleteOverlay");
        seen.gameOverOverlayShown = canvasShown("GameOverOverlay");
        seen.storedCoins = engine::Preferences::GetInt("coins", -1);
        seen.nextLevelUnlocked = engine::Preferences::HasKey("M1levelUnlocked3");
    };

    game().displayGameWin();

    EXPECT_TRUE(seen.winOverlayShown);
    EXPECT_FALSE(seen.gameOverOverlayShown);
    EXPECT_EQ(seen.storedCoins, 300);
    EXPECT_FALSE(seen.nextLevelUnlocked);
    EXPECT_TRUE(engine::Preferences::HasKey("M1levelUnlocked3"));
    EXPECT_FALSE(engine::Preferences::HasKey("M0levelUnlocked3"));
    EXPECT_TRUE(MenuController::FromGameplay);
    EXPECT_EQ(DataController::instance()->coins(), 300);
}

// A game killed while a win is being recorded keeps the reward and the next
// level together, or neither.
class WinSavedTest : public GameControllerTest {
protected:
    engine::RuntimeOptions runtimeOptions() override { return test::optionsSavingStates(saved); }
    test::SavedStates* saved = nullptr;
};

TEST_F(WinSavedTest, RewardAndUnlockAreSavedTogether) {
    startInGameplayWithoutAds();
    ApplicationController::SelectedLevel = 2;
    const std::size_t before = saved->states().size();
    game().displayGameWin();
    ASSERT_TRUE(engine::Preferences::HasKey("M0levelUnlocked3"));

    const auto& states = saved->states();
    for (std::size_t k = before - 1; k < states.size(); ++k) {
        SCOPED_TRACE("saved state " + std::to_string(k));
        const bool unlocked = test::valueIn(states[k], "M0levelUnlocked3").has_value();
        const auto coins = test::valueIn(states[k], "coins");
        const bool paid = coins == std::optional<engine::PreferenceValue>(300);
        EXPECT_EQ(unlocked, paid);
    }
}

TEST_F(GameControllerTest, LossShowsItsOverlayBeforeAnnouncingAndLeavesTheReturnFlag) {
    startInGameplayWithoutAds();
    StatusProbe& probe = addProbe();
    bool shownWhenHeard = false;
    probe.onEvent = [&](const std::string& name) {
        if (name == "gameEnded") shownWhenHeard = canvasShown("GameOverOverlay");
    };

    MenuController::FromGameplay = true;  // what an earlier win left
    game().displayGameOver();
    EXPECT_TRUE(shownWhenHeard);
    EXPECT_TRUE(MenuController::FromGameplay);
    MenuController::FromGameplay = false;
    game().displayGameOver();
    EXPECT_FALSE(MenuController::FromGameplay);
    EXPECT_FALSE(canvasShown("LevelCompleteOverlay"));
    EXPECT_EQ(engine::Preferences::GetInt("coins", 100), 100);
}

TEST_F(GameControllerTest, EndingTwiceRunsTheSecondEndInFull) {
    startInGameplayWithoutAds();
    StatusProbe& probe = addProbe();
    game().displayGameWin();
    game().displayGameWin();
    game().displayGameOver();
    EXPECT_EQ(DataController::instance()->coins(), 500);
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"gameEnded", "gameEnded", "gameEnded"}));
    EXPECT_TRUE(canvasShown("LevelCompleteOverlay"));
    EXPECT_TRUE(canvasShown("GameOverOverlay"));
    EXPECT_TRUE(engine::Preferences::HasKey("M0levelUnlocked1"));
}

TEST_F(GameControllerTest, WinWithoutASaveDataStoreFailsLoudly) {
    // A scene with a level but no store: the win must not dereference nothing.
    registerScene("Bare",
                  [](engine::Scene&) { engine::GameObject::Create("Game").AddComponent<GameController>(); });
    runtime().loadFirstScene("Bare");
    EXPECT_THROW(GameController::instance()->displayGameWin(), engine::MissingReferenceError);
}

// ---- the ad steps

struct AdStep {
    const char* name;
    GameStatus from;
    Op op;
    std::vector<std::string> journal;
};

class AdSteps : public GameControllerTest, public ::testing::WithParamInterface<AdStep> {};

TEST_P(AdSteps, ComeAfterTheEventHandlers) {
    startInGameplayWithoutAds();
    test::RecordingAdManager& ads = test::addRecordingAdManager();
    std::vector<std::string> journal;
    StatusProbe& probe = addProbe();
    probe.onEvent = [&](const std::string& name) { journal.push_back(name); };
    ads.onRequest = [&](const std::string& request) {
        journal.push_back(request + (canvasShown("LoadingOverlay") ? " (loading shown)" : ""));
    };
    GameController::_gameStatus = GetParam().from;

    run(game(), GetParam().op);

    EXPECT_EQ(journal, GetParam().journal);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, AdSteps,
    ::testing::Values(AdStep{"Start", S::PAUSED, Op::Start, kStarted},
                      AdStep{"Pause", S::INGAME, Op::Pause, {"gamePaused", "ShowInterstitialAd"}},
                      AdStep{"PauseAgain", S::PAUSED, Op::Pause, {"gamePaused", "ShowInterstitialAd"}},
                      AdStep{"Resume", S::PAUSED, Op::Resume, {"gameResumed", "HideMediumBannerEvent"}},
                      AdStep{"ResumeWhenNotPaused", S::INGAME, Op::Resume, {}},
                      AdStep{"Lose", S::INGAME, Op::Lose, {"gameEnded", "ShowInterstitialAd"}},
                      AdStep{"Win", S::INGAME, Op::Win, {"gameEnded", "ShowInterstitialAd"}},
                      AdStep{"Restart",
                             S::GAMEOVER,
                             Op::Restart,
                             {"gameRestarted", "HideMediumBannerEvent (loading shown)"}},
                      AdStep{"Home", S::GAMEOVER, Op::Home, {"HideMediumBannerEvent (loading shown)"}},
                      // Next hides the banner before anything else.
                      AdStep{"Next", S::GAMEOVER, Op::Next, {"HideMediumBannerEvent"}}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(GameControllerTest, ADestroyedAdManagerIsSkippedQuietly) {
    startInGameplayWithoutAds();
    std::vector<std::string> requests;
    test::RecordingAdManager& ads = test::addRecordingAdManager();
    ads.onRequest = [&](const std::string& request) { requests.push_back(request); };
    engine::Object::Destroy(&ads.gameObject());
    step();
    ASSERT_FALSE(AdmobAdsManager::_instance);

    game().GamePaused();
    game().GameResumed();
    game().displayGameWin();
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// ---- leaving the level

TEST_F(GameControllerTest, NextStoresTheFollowingLevelAndReturnsToTheMenu) {
    startAtSplash();
    step();
    ApplicationController::SelectedLevel = 4;
    SceneMngmtController::instance()->LoadScene(Scenes::Gameplay);
    step(2);
    game().displayGameWin();
    ASSERT_EQ(press("LevelCompleteOverlay/NextButton"), "");

    EXPECT_EQ(ApplicationController::SelectedLevel, 5);
    EXPECT_EQ(engine::Preferences::GetInt("M0lastSelectedLevel", -1), 5);
    EXPECT_TRUE(canvasShown("LoadingOverlay"));
    advance(1.9);
    EXPECT_EQ(activeScene(), "Gameplay");
    advance(0.2);
    EXPECT_EQ(activeScene(), "Mainmenu");
    EXPECT_EQ(ApplicationController::SelectedLevel, 5);
}

TEST_F(GameControllerTest, RestartFromPauseStartsTheReloadedLevelAfresh) {
    startInGameplayWithoutAds();
    ApplicationController::SelectedLevel = 3;
    StatusProbe& probe = addProbe();
    game().GamePaused();
    ASSERT_EQ(press("PauseOverlay/RestartButton"), "");
    EXPECT_TRUE(canvasShown("LoadingOverlay"));
    EXPECT_EQ(GameController::_gameStatus, GameStatus::PAUSED);

    advance(2.1);
    EXPECT_EQ(loads.names, (std::vector<std::string>{"Gameplay", "Gameplay"}));
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"gamePaused", "gameRestarted", "gameStarted"}));
    EXPECT_EQ(GameController::_gameStatus, GameStatus::INGAME);
    EXPECT_EQ(ApplicationController::SelectedLevel, 3);
    EXPECT_EQ(text("GameplayCanvas/Hud/LevelTitle"), "Level : 4");
    EXPECT_FALSE(canvasShown("PauseOverlay"));
}

// Leave operations called again while the overlay waits (a script, or a
// second control) start a second wait; only one scene may follow.
struct DoubleLeave {
    const char* name;
    Op first;
    Op second;
    double gap;  // seconds between the two calls
    const char* expectedScene;
};

class TwoLeaves : public GameControllerTest, public ::testing::WithParamInterface<DoubleLeave> {};

TEST_P(TwoLeaves, LoadExactlyOneScene) {
    startInGameplayWithoutAds();
    game().displayGameOver();
    run(game(), GetParam().first);
    if (GetParam().gap > 0) advance(GetParam().gap);
    run(game(), GetParam().second);

    advance(3.0);
    EXPECT_EQ(loads.names, (std::vector<std::string>{"Gameplay", GetParam().expectedScene}));
    EXPECT_EQ(activeScene(), GetParam().expectedScene);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Presses, TwoLeaves,
    ::testing::Values(DoubleLeave{"HomeTwiceInOneFrame", Op::Home, Op::Home, 0.0, "Mainmenu"},
                      DoubleLeave{"HomeThenRestartInOneFrame", Op::Home, Op::Restart, 0.0, "Mainmenu"},
                      DoubleLeave{"RestartThenHomeLater", Op::Restart, Op::Home, 0.5, "Gameplay"},
                      DoubleLeave{"HomeThenNextLater", Op::Home, Op::Next, 1.0, "Mainmenu"}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(GameControllerTest, ASecondPressIsRefusedWhileTheLoadingOverlayShows) {
    startInGameplayWithoutAds();
    game().displayGameOver();
    ASSERT_EQ(press("GameOverOverlay/HomeButton"), "");
    EXPECT_NE(press("GameOverOverlay/RestartButton").find("LoadingOverlay"), std::string::npos);
    advance(2.5);
    EXPECT_EQ(loads.names, (std::vector<std::string>{"Gameplay", "Mainmenu"}));
}

}  // namespace
}  // namespace stampede
