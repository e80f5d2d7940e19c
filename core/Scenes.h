#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace stampede {

// The game's scenes; each is loaded by the name of its member.
enum class Scenes : std::int32_t {
    Splash = 0,
    Mainmenu = 1,
    Gameplay = 2,
};

// "Splash", "Mainmenu" or "Gameplay"; nothing for a number that names no scene.
std::optional<std::string> sceneName(Scenes scene);

// Makes the members known by name to the registry (idempotent). Registration
// blocks that take a Scenes argument call it first, so the argument's type is
// named whatever order the registrations run in.
void registerScenesEnum();

}  // namespace stampede
