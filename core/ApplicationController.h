#pragma once

#include <cstdint>

#include "engine/SingleInstance.h"

namespace stampede {

// Holder of the level chosen in this run, carried from the main menu into the
// gameplay scene, and other names for the save data store's last selections.
class ApplicationController : public engine::SingleInstance<ApplicationController> {
public:
    // Index (from 0) of the level to play; in memory only, 0 at every start.
    static inline std::int32_t SelectedLevel = 0;

    // The same values as DataController's last selections; nothing is kept here.
    static std::int32_t SelectedGameMode();
    static void setSelectedGameMode(std::int32_t mode);
    static std::int32_t LastSelectedLevel();
    static void setLastSelectedLevel(std::int32_t level);
    static std::int32_t SelectedInventoryItem();
    static void setSelectedInventoryItem(std::int32_t item);
};

}  // namespace stampede
