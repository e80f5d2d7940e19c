#pragma once

#include <cstddef>
#include <string>

#include "engine/graphics/SpriteLibrary.h"

// The pictures the menus' images name: a coin, a padlock, and one picture
// of each bull skin for the inventory's slots.
namespace stampede::sprites {

inline constexpr const char* kCoin = "coin";
inline constexpr const char* kLock = "lock";
// The name of the picture of skin `slot` (an index of levels::skins()).
std::string skin(std::size_t slot);

void registerAll(engine::graphics::SpriteLibrary& library);

}  // namespace stampede::sprites
