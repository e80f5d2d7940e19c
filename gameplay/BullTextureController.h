#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"

namespace stampede {

// Dresses the bull in its skin: the texture of the shared bull material, so
// every model that uses the material shows it. The skin index is kept under
// "BullSkin".
class BullTextureController : public engine::Behaviour {
public:
    std::shared_ptr<engine::graphics::Material> BullMaterial;
    std::vector<std::shared_ptr<engine::graphics::Texture>> BullSkins;

    void ChangeSkin(int skin);
    // Shows `skin` without keeping it (the inventory's preview); false when
    // there is no such skin.
    bool showSkin(int skin);

    // The name of the texture the bull material shows, and the skins' names.
    std::string wornSkin() const;
    std::string skinNames() const;

protected:
    void Start() override;

private:
    bool hasSkin(int skin) const;
};

}  // namespace stampede
