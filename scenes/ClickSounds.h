#pragma once

#include "engine/Scene.h"

namespace stampede {

// Puts a ButtonSound on every button of the scene being built, asking the
// gameplay scene's sound controller or the menu's.
void addClickSounds(engine::Scene& scene, bool gameplay);

}  // namespace stampede
