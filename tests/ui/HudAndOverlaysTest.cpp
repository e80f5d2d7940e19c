#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "audio/GameplaySoundController.h"
#include "core/ApplicationController.h"
#include "core/GameController.h"
#include "scenes/SceneHarness.h"
#include "ui/GameOverController.h"
#include "ui/GameWinController.h"
#include "ui/InGameController.h"
#include "ui/PauseController.h"

namespace stampede {
namespace {

class HudTest : public test::GameSceneTest {
protected:
    GameController& game() { return *GameController::instance(); }
};

struct TitleCase {
    std::int32_t selectedLevel;
    const char* title;
};

class LevelTitle : public HudTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(LevelTitle, CountsFromOne) {
    ApplicationController::SelectedLevel = GetParam().selectedLevel;
    startInGameplayWithoutAds();
    EXPECT_EQ(text("GameplayCanvas/Hud/LevelTitle"), GetParam().title);
    // Set once at start; a later change of the selection does not show.
    ApplicationController::SelectedLevel = 40;
    step();
    EXPECT_EQ(text("GameplayCanvas/Hud/LevelTitle"), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Titles, LevelTitle,
                         ::testing::Values(TitleCase{0, "Level : 1"}, TitleCase{9, "Level : 10"},
                                           TitleCase{std::numeric_limits<std::int32_t>::max(),
                                                     "Level : 2147483648"}));

TEST_F(HudTest, PauseOverlayFollowsPauseAndResume) {
    startInGameplayWithoutAds();
    EXPECT_FALSE(canvasShown("PauseOverlay"));
    game().GamePaused();
    EXPECT_TRUE(canvasShown("PauseOverlay"));
    game().GamePaused();
    EXPECT_TRUE(canvasShown("PauseOverlay"));
    EXPECT_EQ(GameController::gamePaused.raiseCount(), 2u);

    game().GameResumed();
    EXPECT_FALSE(canvasShown("PauseOverlay"));
    EXPECT_EQ(GameController::gameResumed.raiseCount(), 1u);
}

TEST_F(HudTest, ResumeWhenNotPausedLeavesTheOverlayAsItIs) {
    startInGameplayWithoutAds();
    PauseController::instance()->display();
    game().GameResumed();
    EXPECT_TRUE(canvasShown("PauseOverlay"));
    EXPECT_EQ(GameController::gameResumed.raiseCount(), 0u);
}

TEST_F(HudTest, PausingAfterTheEndShowsThePauseOverlayOverTheResult) {
    startInGameplayWithoutAds();
    game().displayGameOver();
    game().GamePaused();
    EXPECT_EQ(GameController::_gameStatus, GameStatus::PAUSED);
    EXPECT_TRUE(canvasShown("PauseOverlay"));
    game().GameResumed();
    EXPECT_EQ(GameController::_gameStatus, GameStatus::INGAME);
    EXPECT_FALSE(canvasShown("PauseOverlay"));
    EXPECT_TRUE(canvasShown("GameOverOverlay"));
}

TEST_F(HudTest, ADisabledPauseControllerHoldsNoSubscriptions) {
    startInGameplayWithoutAds();
    PauseController& pause = *PauseController::instance();
    const auto pausedBefore = GameController::gamePaused.subscriberCount();
    const auto resumedBefore = GameController::gameResumed.subscriberCount();

    pause.setEnabled(false);
    EXPECT_EQ(GameController::gamePaused.subscriberCount(), pausedBefore - 1);
    EXPECT_EQ(GameController::gameResumed.subscriberCount(), resumedBefore - 1);
    game().GamePaused();
    EXPECT_FALSE(canvasShown("PauseOverlay"));
    game().GameResumed();

    pause.setEnabled(true);
    EXPECT_EQ(GameController::gamePaused.subscriberCount(), pausedBefore);
    EXPECT_EQ(GameController::gameResumed.subscriberCount(), resumedBefore);
    game().GamePaused();
    EXPECT_TRUE(canvasShown("PauseOverlay"));
}

TEST_F(HudTest, EachControllerTakesBackExactlyWhatItSubscribed) {
    startInGameplayWithoutAds();
    auto counts = [] {
        return std::vector<std::size_t>{
            GameController::gamePaused.subscriberCount(), GameController::gameResumed.subscriberCount(),
            GameController::gameStarted.subscriberCount(), GameController::gameEnded.subscriberCount()};
    };
    // HUD: all four; pause overlay and sound controller: paused and resumed;
    // each result overlay: ended.
    EXPECT_EQ(counts(), (std::vector<std::size_t>{3, 3, 1, 3}));

    const std::vector<engine::Behaviour*> controllers{
        InGameController::instance(), PauseController::instance(), GameOverController::instance(),
        GameWinController::instance(), GameplaySoundController::instance()};
    for (engine::Behaviour* controller : controllers) controller->setEnabled(false);
    EXPECT_EQ(counts(), (std::vector<std::size_t>{0, 0, 0, 0}));
    for (engine::Behaviour* controller : controllers) controller->setEnabled(true);
    EXPECT_EQ(counts(), (std::vector<std::size_t>{3, 3, 1, 3}));
}

TEST_F(HudTest, TheResultOverlayStaysUntilTheSceneIsLeft) {
    startInGameplayWithoutAds();
    game().displayGameWin();
    advance(5.0);
    EXPECT_TRUE(canvasShown("LevelCompleteOverlay"));
    EXPECT_NE(press("GameplayCanvas/Hud/PauseButton"), "");
    ASSERT_EQ(press("LevelCompleteOverlay/HomeButton"), "");
    advance(2.1);
    EXPECT_EQ(activeScene(), "Mainmenu");
}

// What each button of the HUD and the overlays does, pressed as a player would.
struct ButtonCase {
    const char* name;
    std::function<void(GameController&)> before;
    const char* button;
    GameStatus statusAfter;
    const char* sceneAfterWait;  // the scene two seconds later
    std::int32_t selectedLevelAfter;
};

class Buttons : public HudTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(Buttons, CallTheirOperation) {
    ApplicationController::SelectedLevel = 3;
    startInGameplayWithoutAds();
    GetParam().before(game());
    ASSERT_EQ(press(GetParam().button), "");
    EXPECT_EQ(GameController::_gameStatus, GetParam().statusAfter);
    advance(2.1);
    EXPECT_EQ(activeScene(), GetParam().sceneAfterWait);
    EXPECT_EQ(ApplicationController::SelectedLevel, GetParam().selectedLevelAfter);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

void nothing(GameController&) {}
void paused(GameController& game) { game.GamePaused(); }
void lost(GameController& game) { game.displayGameOver(); }
void won(GameController& game) { game.displayGameWin(); }

INSTANTIATE_TEST_SUITE_P(
    Overlays, Buttons,
    ::testing::Values(
        ButtonCase{"HudPause", nothing, "GameplayCanvas/Hud/PauseButton", GameStatus::PAUSED, "Gameplay", 3},
        ButtonCase{"PauseResume", paused, "PauseOverlay/ResumeButton", GameStatus::INGAME, "Gameplay", 3},
        ButtonCase{"PauseRestart", paused, "PauseOverlay/RestartButton", GameStatus::PAUSED, "Gameplay", 3},
        ButtonCase{"PauseHome", paused, "PauseOverlay/HomeButton", GameStatus::PAUSED, "Mainmenu", 3},
        ButtonCase{"GameOverRestart", lost, "GameOverOverlay/RestartButton", GameStatus::GAMEOVER, "Gameplay",
                   3},
        ButtonCase{"GameOverHome", lost, "GameOverOverlay/HomeButton", GameStatus::GAMEOVER, "Mainmenu", 3},
        ButtonCase{"WinNext", won, "LevelCompleteOverlay/NextButton", GameStatus::GAMEOVER, "Mainmenu", 4},
        ButtonCase{"WinRestart", won, "LevelCompleteOverlay/RestartButton", GameStatus::GAMEOVER, "Gameplay",
                   3},
        // The menu reopens the level selection after a win, which selects the level just unlocked.
        ButtonCase{"WinHome", won, "LevelCompleteOverlay/HomeButton", GameStatus::GAMEOVER, "Mainmenu", 4}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(HudTest, WhilePausedOnlyThePauseOverlayCanBePressed) {
    startInGameplayWithoutAds();
    ASSERT_EQ(press("GameplayCanvas/Hud/PauseButton"), "");
    EXPECT_NE(press("GameplayCanvas/Hud/PauseButton").find("PauseOverlay"), std::string::npos);
    // Hidden overlays cannot be pressed at all.
    EXPECT_NE(press("GameOverOverlay/HomeButton"), "");
    ASSERT_EQ(press("PauseOverlay/ResumeButton"), "");
    EXPECT_EQ(press("GameplayCanvas/Hud/PauseButton"), "");
}

}  // namespace
}  // namespace stampede
