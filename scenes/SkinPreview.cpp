#include "scenes/SkinPreview.h"

#include "engine/Registry.h"
#include "gameplay/BullTextureController.h"
#include "ui/InventoryController.h"

namespace stampede {

void SkinPreview::LateUpdate() {
    if (!Inventory) Inventory = InventoryController::instance();
    const InventoryController* inventory = Inventory.get();
    auto* bull = gameObject().GetComponent<BullTextureController>();
    if (inventory == nullptr || bull == nullptr) return;
    // A slot without a texture keeps the skin shown; the inventory reports bad slots itself.
    bull->showSkin(inventory->tempSelectedItem);
}

std::string SkinPreview::shownSkin() const {
    const auto* bull = gameObject().GetComponent<BullTextureController>();
    return bull != nullptr ? bull->wornSkin() : "";
}

ENGINE_REGISTER_AS(SkinPreview, "SkinPreview") {
    cls.base<engine::Behaviour>()
        .field("Inventory", &SkinPreview::Inventory)
        .property("shownSkin", &SkinPreview::shownSkin);
}

}  // namespace stampede
