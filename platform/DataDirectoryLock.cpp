#include "platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

// docs/decisions.md, "The lock is a regular file, or the game does not start".
[[noreturn]] void refuse(const std::filesystem::path& directory, mode_t mode) {
    throw DataDirectoryUnavailable("cannot lock " + directory.string() + ": " + DataDirectoryLock::kFileName +
                                   " there is " + kindOf(mode) +
                                   ", so no lock would keep a second copy of the game off these saves");
}

}  // namespace

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& directory) {
    const std::filesystem::path file = directory / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat info {};
    if (fd_ < 0) {
        // Something in the way is refused; a folder that takes no new file is not.
        if (::lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) refuse(directory, info.st_mode);
        return;
    }
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        refuse(directory, info.st_mode);
    }
    // docs/decisions.md, "The store is held exclusively, and one game runs per data directory".
    // flock belongs to the open file, so a second lock in this same process
    // is refused too, and a child started by the game does not inherit it.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            throw DataDirectoryInUse(directory);
        }
    }
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace platform
