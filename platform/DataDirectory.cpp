#include "platform/DataDirectory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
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
    // docs/decisions.md, "A relative HOME is ignored, and said".
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored, and
    // so is a relative HOME: it would put the saves wherever the game was
    // started from.
    if (xdgDataHome != nullptr && *xdgDataHome != '\0' && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / kGameFolder;
    }
    if (home != nullptr && std::filesystem::path(home).is_absolute()) {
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

std::filesystem::path playerDataDirectory(const std::function<void(const std::string&)>& note) {
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    auto tell = [&](const std::string& text) {
        if (note) note(text);
    };
    if (xdgDataHome != nullptr && *xdgDataHome != '\0' && !std::filesystem::path(xdgDataHome).is_absolute()) {
        tell(std::string("XDG_DATA_HOME is not an absolute path (") + xdgDataHome + "), so it is ignored");
    }
    std::string fallbackHome;
    if (home == nullptr || *home == '\0' || !std::filesystem::path(home).is_absolute()) {
        fallbackHome = homeFromPasswordDatabase();
        if (home != nullptr && *home != '\0') {
            tell(std::string("HOME is not an absolute path (") + home + "), so it is ignored" +
                 (fallbackHome.empty() ? "" : "; the home directory is " + fallbackHome));
        }
        home = fallbackHome.c_str();
    }
    return resolveDataDirectory(xdgDataHome, home);
}

std::filesystem::path defaultDataDirectory(const std::function<void(const std::string&)>& note) {
    std::filesystem::path directory = playerDataDirectory(note);
    if (directory.empty()) {
        throw std::runtime_error(
            "no place for save data: neither XDG_DATA_HOME nor a home directory is set; use --data-dir");
    }
    createDataDirectory(directory);
    return directory;
}

}  // namespace platform
