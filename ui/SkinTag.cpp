#include "ui/SkinTag.h"

#include "core/DataController.h"
#include "engine/Registry.h"

namespace stampede {

std::string SkinTag::textFor(bool owned, bool selected, std::int32_t price) {
    if (selected) return "Selected";
    if (owned) return "Owned";
    return price == 0 ? "Free" : std::to_string(price);
}

void SkinTag::Update() {
    engine::Text* text = label.get();
    if (text == nullptr) return;
    const bool owned = DataController::ownsInventoryItem(slot);
    text->text = textFor(owned, owned && DataController::lastSelectedInventoryItem() == slot, price);
}

ENGINE_REGISTER_AS(SkinTag, "SkinTag") {
    cls.base<engine::Behaviour>()
        .field("slot", &SkinTag::slot)
        .field("price", &SkinTag::price)
        .field("label", &SkinTag::label);
}

}  // namespace stampede
