#pragma once

#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace stampede {

// One skin slot of the inventory, filled in the scene.
struct InventoryItem {
    // Active only on the slot in focus.
    engine::Ref<engine::GameObject> selectedImage;
    // Active while the slot is locked.
    engine::Ref<engine::GameObject> inventoryItemlockButtons;
    std::int32_t price = 0;
};

}  // namespace stampede
