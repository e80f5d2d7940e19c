#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/graphics/Mesh.h"

namespace engine::graphics {

// The mesh its object shows; a MeshRenderer on the same object draws it.
class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine::graphics
