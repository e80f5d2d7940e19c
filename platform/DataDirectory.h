#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace platform {

// Where the player's save data lives when no --data-dir is given:
// $XDG_DATA_HOME/stampede when that is set to an absolute path, else
// ~/.local/share/stampede ($HOME when it is absolute, else the password
// database's home). An environment value that is ignored is told to `note`
// in a line. Empty when there is no home directory; nothing is created.
std::filesystem::path playerDataDirectory(const std::function<void(const std::string&)>& note = {});

// The same directory, created (mode 0700) if missing. Throws
// std::runtime_error when there is no home directory to use or the directory
// cannot be created.
std::filesystem::path defaultDataDirectory(const std::function<void(const std::string&)>& note = {});

// The rule alone, without touching the file system. `xdgDataHome` and `home`
// are the environment values (null when unset); a relative value counts as
// unset. Returns an empty path when neither is usable.
std::filesystem::path resolveDataDirectory(const char* xdgDataHome, const char* home);

// Creates `directory` and any missing parents with mode 0700 (existing ones
// keep theirs). Throws std::system_error when that fails or when the path
// exists but is not a directory.
void createDataDirectory(const std::filesystem::path& directory);

}  // namespace platform
