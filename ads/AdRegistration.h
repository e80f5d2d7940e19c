#pragma once

namespace stampede {

// Gives the ad layer's enumerations their names in the engine registry. Safe
// to call more than once; each registration block that takes or shows one of
// them calls it first, since the blocks of different files run in no fixed
// order.
void registerAdEnums();

}  // namespace stampede
