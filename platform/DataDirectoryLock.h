#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

// The saves cannot be claimed by this copy of the game.
class DataDirectoryUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Another copy of the game already plays with these saves.
class DataDirectoryInUse : public DataDirectoryUnavailable {
public:
    explicit DataDirectoryInUse(const std::filesystem::path& directory)
        : DataDirectoryUnavailable("already running with " + directory.string()) {}
};

// One game per data directory: two copies on the same saves would wait on
// each other's writes and overwrite each other's progress. Holds an advisory
// lock on a file in the directory for as long as it lives; the system drops
// it when the process ends, however it ends.
class DataDirectoryLock {
public:
    static constexpr const char* kFileName = "stampede.lock";

    // Throws DataDirectoryInUse when another process (or another lock in
    // this one) holds the directory, and DataDirectoryUnavailable when
    // something other than a regular file (a directory, a link) is at the
    // lock's name, where no lock would count. A directory where no lock file
    // can be made (read-only) is not locked: nothing can be saved there anyway.
    explicit DataDirectoryLock(const std::filesystem::path& directory);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform
