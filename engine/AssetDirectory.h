#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where the game's data files are, found at run time so that an installed
// game and a build tree both work: the STAMPEDE_ASSETS environment variable
// when set, else `share/stampede/assets` beside the executable's `bin/`, else
// an `assets/` folder (holding assets/README.md) in the executable's folder
// or one of its parents (the source tree, for a build tree inside it).
std::filesystem::path assetDirectory();

// The search above, from an explicit executable path (for tests); nothing
// when no candidate holds the marker file.
std::optional<std::filesystem::path> findAssetDirectory(const std::filesystem::path& executable);

}  // namespace engine
