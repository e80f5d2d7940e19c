#pragma once

#include <cstddef>
#include <cstdint>

namespace stampede {

// The index of the level object to activate for the selected level. A
// selection with no level object (past the end, or negative) plays the last
// level and writes one error line, so a stale or hand-edited selection never
// ends in an empty scene. `levelCount` must be above 0.
std::size_t chosenLevelIndex(std::size_t levelCount, std::int32_t selectedLevel);

}  // namespace stampede
