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
    // Below 1 the mesh is drawn see-through, blended over everything solid
    // (the camera fades what stands between it and the bull).
    float opacity = 1.0f;
};

}  // namespace engine::graphics
