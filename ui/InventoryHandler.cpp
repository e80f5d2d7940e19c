#include "ui/InventoryHandler.h"

#include "engine/Registry.h"

namespace stampede {

ENGINE_REGISTER_AS(InventoryHandler, "InventoryHandler") { cls.base<engine::Behaviour>(); }

}  // namespace stampede
