#include "ui/InGameController.h"

#include <cstdint>
#include <string>

#include "core/ApplicationController.h"
#include "core/GameController.h"
#include "engine/Registry.h"

namespace stampede {

void InGameController::OnEnable() {
    GameController::gamePaused.subscribe(this, &InGameController::pauseClicked);
    GameController::gameResumed.subscribe(this, &InGameController::resumeClicked);
    GameController::gameStarted.subscribe(this, &InGameController::startedClicked);
    GameController::gameEnded.subscribe(this, &InGameController::endedClicked);
}

void InGameController::OnDisable() {
    GameController::gamePaused.unsubscribe(this, &InGameController::pauseClicked);
    GameController::gameResumed.unsubscribe(this, &InGameController::resumeClicked);
    GameController::gameStarted.unsubscribe(this, &InGameController::startedClicked);
    GameController::gameEnded.unsubscribe(this, &InGameController::endedClicked);
}

void InGameController::Start() {
    // Indices count from 0, the title from 1 (in 64 bits: no index overflows it).
    LevelText->text = "Level : " + std::to_string(std::int64_t{ApplicationController::SelectedLevel} + 1);
}

ENGINE_REGISTER_AS(InGameController, "InGameController") {
    cls.base<engine::Behaviour>()
        .operation("pauseClicked", &InGameController::pauseClicked)
        .operation("resumeClicked", &InGameController::resumeClicked)
        .operation("startedClicked", &InGameController::startedClicked)
        .operation("endedClicked", &InGameController::endedClicked)
        .field("LevelText", &InGameController::LevelText);
}

}  // namespace stampede
