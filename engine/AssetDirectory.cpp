#include "engine/AssetDirectory.h"

#include <cstdlib>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kMarker = "README.md";
// The build tree sits a few folders below the source tree (build/dev/tests/).
constexpr int kParentsSearched = 5;

bool holdsAssets(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / kMarker, error);
}

std::filesystem::path executablePath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace

std::optional<std::filesystem::path> findAssetDirectory(const std::filesystem::path& executable) {
    const std::filesystem::path folder = executable.parent_path();
    if (folder.empty()) return std::nullopt;
    if (auto installed = folder.parent_path() / "share" / "stampede" / "assets"; holdsAssets(installed)) {
        return installed;
    }
    std::filesystem::path up = folder;
    for (int i = 0; i <= kParentsSearched && !up.empty(); ++i) {
        if (holdsAssets(up / "assets")) return up / "assets";
        if (up == up.parent_path()) break;
        up = up.parent_path();
    }
    return std::nullopt;
}

std::filesystem::path assetDirectory() {
    if (const char* given = std::getenv("STAMPEDE_ASSETS"); given != nullptr && *given != '\0') return given;
    static const std::filesystem::path found = [] {
        if (auto folder = findAssetDirectory(executablePath())) return *folder;
        Debug::LogError(
            "cannot find the game's assets folder next to the executable; set STAMPEDE_ASSETS to it");
        return std::filesystem::path("assets");
    }();
    return found;
}

}  // namespace engine
