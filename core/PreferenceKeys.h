#pragma once

#include <cstdint>
#include <string>

// Every preference key the game stores. Saves on players' devices use these
// exact texts, so they never change.
namespace stampede::prefkeys {

inline constexpr const char* kCoins = "coins";
inline constexpr const char* kGold = "gold";
inline constexpr const char* kLastSelectedGameMode = "lastSelectedGameMode";
inline constexpr const char* kLastSelectedInventoryItem = "lastSelectedInventoryItem";
inline constexpr const char* kSfxVolume = "sfx";
inline constexpr const char* kMusicVolume = "music";
// The skin texture on the bull, kept by the bull's texture component.
inline constexpr const char* kBullSkin = "BullSkin";

// Numbers are written in plain decimal right after the text before them:
// M1lastSelectedLevel, M0levelUnlocked3, InventoryItemUnlocked2. The level
// takes 64 bits so "the level after" the last int still gets a key of its own.
inline std::string lastSelectedLevel(std::int32_t mode) {
    return "M" + std::to_string(mode) + "lastSelectedLevel";
}
inline std::string levelUnlocked(std::int32_t mode, std::int64_t level) {
    return "M" + std::to_string(mode) + "levelUnlocked" + std::to_string(level);
}
inline std::string inventoryItemUnlocked(std::int32_t item) {
    return "InventoryItemUnlocked" + std::to_string(item);
}

}  // namespace stampede::prefkeys
