#include "gameplay/InventoryManager.h"

#include <cstddef>

#include "core/DataController.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace stampede {

void InventoryManager::Start() {
    const std::int32_t item = DataController::lastSelectedInventoryItem();
    if (item < 0 || static_cast<std::size_t>(item) >= Items.size()) {
        // A stored slot the list does not have keeps the image as the scene made it.
        engine::Debug::LogError("No inventory picture for slot " + std::to_string(item) + ".");
        return;
    }
    TestImage->sprite = Items[static_cast<std::size_t>(item)];
}

ENGINE_REGISTER_AS(InventoryManager, "InventoryManager") {
    cls.base<engine::Behaviour>().field("TestImage", &InventoryManager::TestImage);
}

}  // namespace stampede
