#pragma once

#include <filesystem>

namespace platform {

// Where the player's save data lives when no --data-dir is given:
// $XDG_DATA_HOME/stampede when that is set to an absolute path, else
// ~/.local/share/stampede. The directory is created (mode 0700) if missing.
// Throws std::runtime_error when there is no home directory to use or the
// directory cannot be created.
std::filesystem::path defaultDataDirectory();

// The rule alone, without touching the file system. `xdgDataHome` and `home`
// are the environment values (null when unset); `home` may be null only if
// the XDG value is usable. Returns an empty path when neither is.
std::filesystem::path resolveDataDirectory(const char* xdgDataHome, const char* home);

// Creates `directory` and any missing parents with mode 0700 (existing ones
// keep theirs). Throws std::system_error when that fails or when the path
// exists but is not a directory.
void createDataDirectory(const std::filesystem::path& directory);

}  // namespace platform
