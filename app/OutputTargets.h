#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The files a run writes (the trace, a screenshot, the icon) never land on
// what the run reads or on the player's saves.
namespace stampede::app {

struct OutputTarget {
    std::string option;  // "--trace", "--screenshot", "--icon"
    std::string file;
    // Written only over a PNG (or where nothing is yet).
    bool picture = false;
};

// Refuses the script and, in each of `saveDirectories`, the store, its logs,
// its set-aside copies and the lock; for a picture also anything at the name
// that is not a PNG. The one-line reason, or nothing when `target` may be
// written.
std::optional<std::string> outputTargetProblem(const OutputTarget& target,
                                               const std::optional<std::string>& script,
                                               const std::vector<std::filesystem::path>& saveDirectories);

}  // namespace stampede::app
