#include "core/GameController.h"

#include <limits>
#include <stdexcept>

#include "ads/AdsCall.h"
#include "ads/Handler.h"
#include "core/ApplicationController.h"
#include "core/DataController.h"
#include "core/LoadingController.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "ui/GameOverController.h"
#include "ui/GameWinController.h"
#include "ui/MenuController.h"

namespace stampede {
namespace {

// The ad steps run only while the ad manager exists; otherwise they are skipped quietly.
Handler* adManager() { return AdsCall::Direct::handler(); }

// Every scene with a level has a save data store; without one the win must
// fail loudly, not dereference nothing.
DataController& store() {
    DataController* found = DataController::instance();
    if (found == nullptr)
        throw engine::MissingReferenceError("missing reference: no DataController is loaded");
    return *found;
}

// Pause, loss and win each ask for an interstitial, then the large banner.
void askForInterstitialAndLargeBanner() {
    if (Handler* ads = adManager()) {
        ads->ShowInterstitialAd();
        AdsCall::Direct::ShowLargeBanner();
    }
}

}  // namespace

void GameController::Start() {
    _gameOverController = GameOverController::instance();
    _gameWinController = GameWinController::instance();
    _loadingController = LoadingController::instance();
    GameStart();
}

void GameController::GameStart() {
    _gameStatus = GameStatus::INGAME;
    // Always a start, also when the last level was left paused.
    gameStarted.raise();
}

void GameController::GamePaused() {
    _gameStatus = GameStatus::PAUSED;
    gamePaused.raise();
    askForInterstitialAndLargeBanner();
}

void GameController::GameResumed() {
    if (_gameStatus != GameStatus::PAUSED) return;
    _gameStatus = GameStatus::INGAME;
    gameResumed.raise();
    if (Handler* ads = adManager()) ads->HideMediumBannerEvent();
}

void GameController::displayGameOver() {
    _gameStatus = GameStatus::GAMEOVER;
    // Shown before the handlers of gameEnded run.
    _gameOverController->display();
    gameEnded.raise();
    askForInterstitialAndLargeBanner();
}

void GameController::displayGameWin() {
    {
        // The reward and the next level are saved together or not at all.
        const engine::Preferences::Group win;
        // Paid before the overlay shows; the unlock follows the handlers of gameEnded.
        store().AddCoins(kWinReward);
        MenuController::FromGameplay = true;
        _gameStatus = GameStatus::GAMEOVER;
        _gameWinController->display();
        gameEnded.raise();
        store().SetUnlockLevel(ApplicationController::SelectedLevel);
    }
    askForInterstitialAndLargeBanner();
}

void GameController::GameRestart() {
    gameRestarted.raise();
    // The same level again: SelectedLevel is left as it is.
    _loadingController->display(Scenes::Gameplay);
    if (Handler* ads = adManager()) ads->HideMediumBannerEvent();
}

void GameController::Home() {
    _loadingController->display(Scenes::Mainmenu);
    if (Handler* ads = adManager()) ads->HideMediumBannerEvent();
}

void GameController::Next() {
    if (Handler* ads = adManager()) ads->HideMediumBannerEvent();
    // No upper bound: the level menu offers what exists. Pinned at the int
    // limit rather than wrapping to a negative index.
    if (ApplicationController::SelectedLevel < std::numeric_limits<std::int32_t>::max()) {
        ++ApplicationController::SelectedLevel;
    }
    DataController::setLastSelectedLevel(ApplicationController::SelectedLevel);
    // Back to the main menu, which reopens the level selection after a win.
    _loadingController->display(Scenes::Mainmenu);
}

void registerGameStatusEnum() {
    engine::registerEnum<GameStatus>(
        "GameStatus",
        {{0, "MENU"}, {1, "PAUSED"}, {2, "INGAME"}, {3, "STARTING"}, {4, "GAMEOVER"}, {5, "CINEMATICS"}});
}

ENGINE_REGISTER_AS(GameController, "GameController") {
    cls.staticReset([] { GameController::_gameStatus = GameStatus::INGAME; });
    cls.base<engine::Behaviour>()
        .operation("GameStart", &GameController::GameStart)
        .operation("GamePaused", &GameController::GamePaused)
        .operation("GameResumed", &GameController::GameResumed)
        .operation("displayGameOver", &GameController::displayGameOver)
        .operation("displayGameWin", &GameController::displayGameWin)
        .operation("GameRestart", &GameController::GameRestart)
        .operation("Home", &GameController::Home)
        .operation("Next", &GameController::Next)
        .staticField("_gameStatus", &GameController::_gameStatus)
        .staticProperty("gameStatus", &GameController::gameStatus, &GameController::setGameStatus)
        .staticEvent("gamePaused", GameController::gamePaused)
        .staticEvent("gameResumed", GameController::gameResumed)
        .staticEvent("gameStarted", GameController::gameStarted)
        .staticEvent("gameEnded", GameController::gameEnded)
        .staticEvent("gameRestarted", GameController::gameRestarted)
        .staticEvent("cinematicEvent", GameController::cinematicEvent);
}

}  // namespace stampede
