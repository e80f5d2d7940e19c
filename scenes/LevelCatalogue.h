#pragma once

#include <string>
#include <vector>

#include "scenes/LevelPlan.h"

// The game's levels and bull skins, in the order the menus list them. The
// level selection shows one button per level for every game mode (the mode
// only picks which unlocks and last level are used), and the inventory's
// slots index the skin list.
namespace stampede::levels {

// Every level, easiest first; index i is MyGamePlay.Levels[i].
const std::vector<LevelPlan>& catalogue();
int levelCount();
// The same levels in every mode.
int levelsPerMode(int mode);

struct SkinInfo {
    std::string name;
    int price = 0;  // coins; the first skin is owned from the start
};
// The bull's skins; index i is BullTextureController.BullSkins[i] and inventory slot i.
const std::vector<SkinInfo>& skins();

}  // namespace stampede::levels
