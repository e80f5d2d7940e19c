#include "gameplay/BullTextureController.h"

#include "core/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"

namespace stampede {

bool BullTextureController::hasSkin(int skin) const {
    return skin >= 0 && static_cast<std::size_t>(skin) < BullSkins.size() &&
           BullSkins[static_cast<std::size_t>(skin)];
}

bool BullTextureController::showSkin(int skin) {
    if (!hasSkin(skin)) return false;
    if (BullMaterial) BullMaterial->mainTexture = BullSkins[static_cast<std::size_t>(skin)];
    return true;
}

void BullTextureController::Start() {
    const int skin = engine::Preferences::GetInt(prefkeys::kBullSkin, 0);
    if (!showSkin(skin)) {
        // A save from a build with more skins, or a damaged one: the default skin.
        engine::Debug::LogError("No texture for bull skin " + std::to_string(skin) + "; wearing skin 0.");
        showSkin(0);
    }
}

void BullTextureController::ChangeSkin(int skin) {
    if (!showSkin(skin)) {
        // Storing it would leave the next level to fall back as well.
        engine::Debug::LogError("No texture for bull skin " + std::to_string(skin) +
                                "; the skin is unchanged.");
        return;
    }
    engine::Preferences::SetInt(prefkeys::kBullSkin, skin);
}

std::string BullTextureController::wornSkin() const {
    return BullMaterial && BullMaterial->mainTexture ? BullMaterial->mainTexture->name() : "";
}

std::string BullTextureController::skinNames() const {
    std::string names;
    for (const auto& skin : BullSkins) {
        if (!names.empty()) names += ",";
        names += skin ? skin->name() : "";
    }
    return names;
}

ENGINE_REGISTER_AS(BullTextureController, "BullTextureController") {
    cls.base<engine::Behaviour>()
        .operation("ChangeSkin", &BullTextureController::ChangeSkin)
        .property("BullMaterial", &BullTextureController::wornSkin)
        .property("BullSkins", &BullTextureController::skinNames);
}

}  // namespace stampede
