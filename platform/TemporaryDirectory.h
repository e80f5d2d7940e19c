#pragma once

#include <filesystem>

namespace platform {

// A fresh, private (mode 0700) directory under the system's temporary
// directory, removed with everything in it when this goes away. Headless
// runs without --data-dir keep their save data here, so a scenario never
// reads or spoils a player's saves.
class TemporaryDirectory {
public:
    // Throws std::system_error when no directory can be made.
    explicit TemporaryDirectory(const char* prefix = "stampede");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace platform
