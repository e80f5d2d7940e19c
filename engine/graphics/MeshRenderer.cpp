#include "engine/graphics/MeshRenderer.h"

#include "engine/Registry.h"
#include "engine/graphics/MeshFilter.h"

namespace engine::graphics {

ENGINE_REGISTER(MeshRenderer) {}
ENGINE_REGISTER(MeshFilter) {}

}  // namespace engine::graphics
