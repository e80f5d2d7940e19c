#pragma once

#include <cstdint>

#include "engine/GameObject.h"

namespace stampede {

class MainMenuController;

// The autopilot's way through the main menu, as buttons it presses: into the
// next level, the next of `modeCount` modes once a mode's last level is won,
// and out of any other panel. Added to `manager` once the menu's panels exist.
void buildMenuAutopilot(engine::GameObject& manager, const MainMenuController& menu, std::int32_t modeCount);

}  // namespace stampede
