#include "ui/InventoryHandler.h"

#include "engine/Registry.h"

namespace stampede {

ENGINE_REGISTER(InventoryHandler) { cls.base<engine::Behaviour>(); }

}  // namespace stampede
