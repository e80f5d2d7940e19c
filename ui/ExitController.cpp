#include "ui/ExitController.h"

#include "engine/Application.h"
#include "engine/Registry.h"
#include "ui/MainMenuController.h"

namespace stampede {

void ExitController::Start() { _mainMenuController = MainMenuController::instance(); }

void ExitController::Yes() { engine::Application::Quit(); }

void ExitController::No() { _mainMenuController->RemoveLastPanelFormStack(); }

ENGINE_REGISTER_AS(ExitController, "ExitController") {
    cls.base<engine::Behaviour>().operation("Yes", &ExitController::Yes).operation("No", &ExitController::No);
}

}  // namespace stampede
