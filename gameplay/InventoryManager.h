#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace stampede {

// Shows the picture of the skin chosen in the inventory in an image.
class InventoryManager : public engine::Behaviour {
public:
    engine::Ref<engine::Image> TestImage;
    // Sprite names, indexed by inventory slot.
    std::vector<std::string> Items;

protected:
    void Start() override;
};

}  // namespace stampede
