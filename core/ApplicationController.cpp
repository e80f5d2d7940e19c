#include "core/ApplicationController.h"

#include "core/DataController.h"
#include "engine/Registry.h"

namespace stampede {

std::int32_t ApplicationController::SelectedGameMode() { return DataController::lastSelectedGameMode(); }
void ApplicationController::setSelectedGameMode(std::int32_t mode) {
    DataController::setLastSelectedGameMode(mode);
}
std::int32_t ApplicationController::LastSelectedLevel() { return DataController::lastSelectedLevel(); }
void ApplicationController::setLastSelectedLevel(std::int32_t level) {
    DataController::setLastSelectedLevel(level);
}
std::int32_t ApplicationController::SelectedInventoryItem() {
    return DataController::lastSelectedInventoryItem();
}
void ApplicationController::setSelectedInventoryItem(std::int32_t item) {
    DataController::setLastSelectedInventoryItem(item);
}

ENGINE_REGISTER_AS(ApplicationController, "ApplicationController") {
    cls.staticReset([] { ApplicationController::SelectedLevel = 0; });
    cls.base<engine::Behaviour>()
        .staticField("SelectedLevel", &ApplicationController::SelectedLevel)
        .staticProperty("SelectedGameMode", &ApplicationController::SelectedGameMode,
                        &ApplicationController::setSelectedGameMode)
        .staticProperty("LastSelectedLevel", &ApplicationController::LastSelectedLevel,
                        &ApplicationController::setLastSelectedLevel)
        .staticProperty("SelectedInventoryItem", &ApplicationController::SelectedInventoryItem,
                        &ApplicationController::setSelectedInventoryItem);
}

}  // namespace stampede
