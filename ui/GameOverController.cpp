#include "ui/GameOverController.h"

#include "engine/Registry.h"

namespace stampede {

ENGINE_REGISTER_AS(GameOverController, "GameOverController") { describeResultOverlay(cls); }

}  // namespace stampede
