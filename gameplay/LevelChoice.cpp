#include "gameplay/LevelChoice.h"

#include <string>

#include "engine/Log.h"

namespace stampede {

// docs/decisions.md, "Missing levels, skins, panels and sounds log once instead of crashing".
std::size_t chosenLevelIndex(std::size_t levelCount, std::int32_t selectedLevel) {
    if (selectedLevel >= 0 && static_cast<std::size_t>(selectedLevel) < levelCount) {
        return static_cast<std::size_t>(selectedLevel);
    }
    const std::size_t last = levelCount - 1;
    engine::Debug::LogError("No level object for level index " + std::to_string(selectedLevel) +
                            "; playing the last level (" + std::to_string(last) + ") instead.");
    return last;
}

}  // namespace stampede
