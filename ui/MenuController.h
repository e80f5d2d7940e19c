#pragma once

#include "engine/SingleInstance.h"

namespace stampede {

// The home panel's controller (main menu).
class MenuController : public engine::SingleInstance<MenuController> {
public:
    // Set by a won level so the main menu reopens mode and level selection;
    // in memory only, false at every start.
    static inline bool FromGameplay = false;
};

}  // namespace stampede
