#include "ui/GameWinController.h"

#include "engine/Registry.h"

namespace stampede {

ENGINE_REGISTER_AS(GameWinController, "GameWinController") { describeResultOverlay(cls); }

}  // namespace stampede
