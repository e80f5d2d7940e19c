#include "scenes/MenuPlaceholder.h"

#include "core/ApplicationController.h"
#include "core/DataController.h"
#include "core/LoadingController.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace stampede {

void MenuPlaceholder::PlayBtnClick() {
    LoadingController* loading = LoadingController::instance();
    if (loading == nullptr) {
        engine::Debug::LogError("MenuPlaceholder: the main menu has no loading overlay");
        return;
    }
    ApplicationController::SelectedLevel = DataController::lastSelectedLevel();
    loading->display(Scenes::Gameplay);
}

ENGINE_REGISTER(MenuPlaceholder) {
    cls.base<engine::Behaviour>().operation("PlayBtnClick", &MenuPlaceholder::PlayBtnClick);
}

}  // namespace stampede
