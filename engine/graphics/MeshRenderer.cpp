#include "engine/graphics/MeshRenderer.h"

#include "engine/Registry.h"
#include "engine/graphics/MeshFilter.h"

namespace engine::graphics {

ENGINE_REGISTER_AS(MeshRenderer, "MeshRenderer") {}
ENGINE_REGISTER_AS(MeshFilter, "MeshFilter") {}

}  // namespace engine::graphics
