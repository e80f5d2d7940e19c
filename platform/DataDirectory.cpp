#include "platform/DataDirectory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

namespace {

constexpr const char* kGameFolder = "stampede";

// HOME is normally set; the password database covers the odd service
// environment that clears it.
std::string homeFromPasswordDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace

std::filesystem::path resolveDataDirectory(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (xdgDataHome != nullptr && *xdgDataHome != '\0' && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / kGameFolder;
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / kGameFolder;
    }
    return {};
}

void createDataDirectory(const std::filesystem::path& directory) {
    std::filesystem::path partial;
    for (const auto& component : directory) {
        partial /= component;
        if (::mkdir(partial.c_str(), 0700) == 0) {
            continue;
        }
        // An existing directory is fine whatever mkdir says of it: not every
        // system answers EEXIST for "/" (the browser's file system says ENOENT).
        const int why = errno;
        std::error_code probe;
        if (why != EEXIST && !std::filesystem::is_directory(partial, probe)) {
            throw std::system_error(why, std::generic_category(), "cannot create " + partial.string());
        }
    }
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        throw std::system_error(error ? error : std::make_error_code(std::errc::not_a_directory),
                                directory.string() + " is not a directory");
    }
}

std::filesystem::path defaultDataDirectory() {
    const char* home = std::getenv("HOME");
    std::string fallbackHome;
    if (home == nullptr || *home == '\0') {
        fallbackHome = homeFromPasswordDatabase();
        home = fallbackHome.c_str();
    }
    std::filesystem::path directory = resolveDataDirectory(std::getenv("XDG_DATA_HOME"), home);
    if (directory.empty()) {
        throw std::runtime_error(
            "no place for save data: neither XDG_DATA_HOME nor a home directory is set; use --data-dir");
    }
    createDataDirectory(directory);
    return directory;
}

}  // namespace platform
