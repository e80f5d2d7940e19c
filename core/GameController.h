#pragma once

#include "core/GameStatus.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"

namespace stampede {

class GameOverController;
class GameWinController;
class LoadingController;

// Runs the life of one level: start, pause and resume, loss and win (with the
// win reward and the unlock of the next level), and leaving by restart, home
// or next. Owns the game state and the status events, and asks the ad
// manager, when there is one, for the ads of each moment.
class GameController : public engine::SingleInstance<GameController> {
public:
    using GameStatusHandler = engine::Event<>;
    using Cinematic = engine::Event<>;

    static constexpr int kWinReward = 200;

    // Not reset by scene loads: between levels it keeps the last state set here.
    static inline GameStatus _gameStatus = GameStatus::INGAME;
    static GameStatus gameStatus() { return _gameStatus; }
    static void setGameStatus(GameStatus status) { _gameStatus = status; }

    static inline GameStatusHandler gamePaused;
    static inline GameStatusHandler gameResumed;
    static inline GameStatusHandler gameStarted;
    static inline GameStatusHandler gameEnded;
    static inline GameStatusHandler gameRestarted;
    // Declared with the others; nothing raises it yet.
    static inline Cinematic cinematicEvent;

    void GameStart();
    void GamePaused();
    // Only acts while paused.
    void GameResumed();
    void displayGameOver();
    void displayGameWin();
    void GameRestart();
    void Home();
    void Next();

protected:
    void Start() override;

private:
    engine::Ref<GameOverController> _gameOverController;
    engine::Ref<GameWinController> _gameWinController;
    engine::Ref<LoadingController> _loadingController;
};

}  // namespace stampede
