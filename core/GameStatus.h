#pragma once

#include <cstdint>

namespace stampede {

// The state of the level being played. Only PAUSED, INGAME and GAMEOVER are
// ever set; the others keep their numbers for saved traces and scripts.
enum class GameStatus : std::int32_t {
    MENU = 0,
    PAUSED = 1,
    INGAME = 2,
    STARTING = 3,
    GAMEOVER = 4,
    CINEMATICS = 5,
};

void registerGameStatusEnum();

}  // namespace stampede
