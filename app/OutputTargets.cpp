#include "app/OutputTargets.h"

#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/DataDirectoryLock.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"

namespace stampede::app {
namespace {

namespace fs = std::filesystem;

bool samePlace(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::equivalent(a, b, error)) return true;  // also through links
    std::error_code otherError;
    return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, otherError) && !error && !otherError;
}

// The store, its logs and set-aside copies all start with its name.
bool isSaveData(const std::string& name) {
    return name.starts_with(platform::SqlitePreferenceBackend::kFileName) ||
           name == platform::DataDirectoryLock::kFileName;
}

bool inSaveData(const fs::path& file, const fs::path& directory) {
    std::error_code error;
    const auto where = fs::weakly_canonical(file, error);
    if (!error && samePlace(where.parent_path(), directory) && isSaveData(where.filename().string())) {
        return true;
    }
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        if (isSaveData(entry.path().filename().string()) && samePlace(file, entry.path())) return true;
    }
    return false;
}

bool holdsSomethingButAPng(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) return false;
    if (!fs::is_regular_file(file, error)) return true;  // a device, a pipe, a directory
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    std::ifstream in(file, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    return in.gcount() != sizeof head || std::string_view(head, sizeof head) != kSignature;
}

}  // namespace

// docs/decisions.md, "Pictures never replace the saves, and are written whole".
std::optional<std::string> outputTargetProblem(const OutputTarget& target,
                                               const std::optional<std::string>& script,
                                               const std::vector<fs::path>& saveDirectories) {
    const std::string refused = target.option + " " + target.file + " would overwrite ";
    if (script && samePlace(target.file, *script)) return refused + "the script";
    for (const fs::path& directory : saveDirectories) {
        if (!directory.empty() && inSaveData(target.file, directory)) {
            return refused + "the save data in " + directory.string();
        }
    }
    if (target.picture && holdsSomethingButAPng(target.file))
        return refused + "a file that is not a PNG picture";
    return std::nullopt;
}

}  // namespace stampede::app
