#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

class BullTextureController;
class InventoryController;

// docs/decisions.md, "The inventory's preview bull shows a skin without storing it".
// Scene glue of the inventory's 3D preview: the bull on its object wears the
// skin of the slot the player looks at. Only the material's texture changes,
// never "BullSkin": a locked skin may be looked at, not worn in a level.
class SkinPreview : public engine::Behaviour {
public:
    // The inventory whose looked-at slot is shown (the scene's one when unset).
    engine::Ref<InventoryController> Inventory;

    // The name of the skin the preview bull shows.
    std::string shownSkin() const;

protected:
    // After the frame's clicks, so a new slot shows in the frame it was chosen.
    void LateUpdate() override;
};

}  // namespace stampede
