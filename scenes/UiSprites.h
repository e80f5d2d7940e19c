#pragma once

#include <cstddef>
#include <string>

#include "engine/graphics/SpriteLibrary.h"

// The pictures the menus' images name: a coin, a padlock, white icons for
// the buttons (tinted by their label's colour), and one picture of each bull
// skin for the inventory's slots.
namespace stampede::sprites {

inline constexpr const char* kCoin = "coin";
inline constexpr const char* kLock = "lock";
inline constexpr const char* kPlay = "icon_play";
inline constexpr const char* kPause = "icon_pause";
inline constexpr const char* kBack = "icon_back";
inline constexpr const char* kSettings = "icon_settings";
inline constexpr const char* kRestart = "icon_restart";
inline constexpr const char* kStar = "icon_star";
// The name of the picture of skin `slot` (an index of levels::skins()).
std::string skin(std::size_t slot);

void registerAll(engine::graphics::SpriteLibrary& library);

}  // namespace stampede::sprites
