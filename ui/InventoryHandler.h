#pragma once

#include "engine/Component.h"

namespace stampede {

// Marks the inventory panel; being shown or hidden needs no action of its own.
class InventoryHandler : public engine::Behaviour {
protected:
    void OnEnable() override {}
    void OnDisable() override {}
};

}  // namespace stampede
