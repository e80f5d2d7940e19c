#include "gameplay/LevelManager.h"

#include "core/ApplicationController.h"
#include "engine/Registry.h"
#include "gameplay/LevelChoice.h"

namespace stampede {

void LevelManager::Start() {
    if (Levels.empty()) return;
    Levels[chosenLevelIndex(Levels.size(), ApplicationController::SelectedLevel)]->SetActive(true);
}

ENGINE_REGISTER_AS(LevelManager, "LevelManager") {
    cls.base<engine::Behaviour>().field("Levels", &LevelManager::Levels);
}

}  // namespace stampede
