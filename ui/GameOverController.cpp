#include "ui/GameOverController.h"

#include "engine/Registry.h"

namespace stampede {

ENGINE_REGISTER(GameOverController) { describeResultOverlay(cls); }

}  // namespace stampede
