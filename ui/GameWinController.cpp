#include "ui/GameWinController.h"

#include "engine/Registry.h"

namespace stampede {

ENGINE_REGISTER(GameWinController) { describeResultOverlay(cls); }

}  // namespace stampede
