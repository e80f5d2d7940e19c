#include "core/LoadingController.h"

#include <string>

#include "core/ApplicationController.h"
#include "core/DataController.h"
#include "core/SceneMngmtController.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace stampede {

void LoadingController::Start() { _sceneMngmtController = SceneMngmtController::instance(); }

void LoadingController::display(Scenes s) {
    containerGO->setEnabled(true);
    StartCoroutine(loadAfterWait(s));
}

void LoadingController::hide() { containerGO->setEnabled(false); }

engine::Coroutine LoadingController::loadAfterWait(Scenes s) {
    co_await engine::WaitForSeconds{static_cast<float>(TimeToLoad)};
    // The first sequence to finish loads its scene; the scene change then
    // ends every other one.
    if (loadRequested_) co_return;
    loadRequested_ = true;
    _sceneMngmtController->LoadScene(s);
}

void LoadingController::PrintIndexes() {
    engine::Debug::Log(std::to_string(ApplicationController::SelectedLevel));
    engine::Debug::Log(std::to_string(DataController::lastSelectedGameMode()));
    engine::Debug::Log(std::to_string(DataController::lastSelectedInventoryItem()));
}

ENGINE_REGISTER_AS(LoadingController, "LoadingController") {
    cls.base<engine::Behaviour>()
        .operation("display", &LoadingController::display)
        .operation("hide", &LoadingController::hide)
        .operation("PrintIndexes", &LoadingController::PrintIndexes)
        .field("containerGO", &LoadingController::containerGO)
        .field("TimeToLoad", &LoadingController::TimeToLoad);
}

}  // namespace stampede
