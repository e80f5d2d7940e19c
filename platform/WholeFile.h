#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to `file` whole or not at all: into a new file beside it,
// each write, the sync and the close checked, then renamed over the name.
// Only a regular file is ever replaced; on failure nothing is left behind
// and what was at the name is untouched. Returns the problem, or nothing
// once the file is written.
std::optional<std::string> writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace platform
