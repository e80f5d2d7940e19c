#include "ui/PauseController.h"

#include "core/GameController.h"
#include "engine/Registry.h"

namespace stampede {

void PauseController::OnEnable() {
    GameController::gamePaused.subscribe(this, &PauseController::pauseClicked);
    GameController::gameResumed.subscribe(this, &PauseController::resumeClicked);
}

void PauseController::OnDisable() {
    GameController::gamePaused.unsubscribe(this, &PauseController::pauseClicked);
    GameController::gameResumed.unsubscribe(this, &PauseController::resumeClicked);
}

void PauseController::display() { containerGO->setEnabled(true); }
void PauseController::hide() { containerGO->setEnabled(false); }
void PauseController::pauseClicked() { display(); }
void PauseController::resumeClicked() { hide(); }

ENGINE_REGISTER_AS(PauseController, "PauseController") {
    cls.base<engine::Behaviour>()
        .operation("display", &PauseController::display)
        .operation("hide", &PauseController::hide)
        .operation("pauseClicked", &PauseController::pauseClicked)
        .operation("resumeClicked", &PauseController::resumeClicked)
        .field("containerGO", &PauseController::containerGO);
}

}  // namespace stampede
