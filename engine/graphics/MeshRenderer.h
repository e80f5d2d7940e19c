#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/graphics/Material.h"

namespace engine::graphics {

// Draws the object's MeshFilter mesh with a material, placed by the object's
// world transform, while enabled on an active object.
class MeshRenderer final : public Behaviour {
public:
    std::shared_ptr<Material> sharedMaterial;
    bool castShadows = true;
};

}  // namespace engine::graphics
