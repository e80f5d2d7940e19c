#pragma once

namespace stampede {

// Gives the ad layer's enumerations their names in the engine registry; the
// game's registration runs it before the ad classes that take or show them.
void registerAdEnums();

}  // namespace stampede
