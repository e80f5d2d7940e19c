#include "scenes/SkinPreview.h"

#include <cstddef>
#include <cstdint>

#include "engine/Registry.h"
#include "gameplay/BullTextureController.h"
#include "ui/InventoryController.h"

namespace stampede {

void SkinPreview::LateUpdate() {
    if (!Inventory) Inventory = InventoryController::instance();
    const InventoryController* inventory = Inventory.get();
    auto* bull = gameObject().GetComponent<BullTextureController>();
    if (inventory == nullptr || bull == nullptr || !bull->BullMaterial) return;
    const std::int32_t slot = inventory->tempSelectedItem;
    // A slot without a texture keeps the skin shown; the inventory reports bad slots itself.
    if (slot < 0 || static_cast<std::size_t>(slot) >= bull->BullSkins.size()) return;
    const auto& skin = bull->BullSkins[static_cast<std::size_t>(slot)];
    if (skin && bull->BullMaterial->mainTexture != skin) bull->BullMaterial->mainTexture = skin;
}

std::string SkinPreview::shownSkin() const {
    const auto* bull = gameObject().GetComponent<BullTextureController>();
    return bull != nullptr ? bull->wornSkin() : "";
}

ENGINE_REGISTER(SkinPreview) {
    cls.base<engine::Behaviour>()
        .field("Inventory", &SkinPreview::Inventory)
        .property("shownSkin", &SkinPreview::shownSkin);
}

}  // namespace stampede
