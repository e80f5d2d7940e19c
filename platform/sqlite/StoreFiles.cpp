#include "platform/sqlite/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

bool present(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

void makePrivate(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

// Creates `file` with mode 0600 unless something (even a dangling symbolic
// link) is there already.
void createPrivateFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

std::string utcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// A path as the path of a file: URI, every byte but the plain ones escaped.
std::string uriPath(const fs::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri;
    for (const char byte : path.string()) {
        const auto c = static_cast<unsigned char>(byte);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

}  // namespace

std::string StoreFiles::sqliteName(const char* uriParameters) const {
    std::error_code error;
    fs::path real = fs::canonical(file_.parent_path().empty() ? "." : file_.parent_path(), error);
    real = error ? file_ : real / file_.filename();
    return uriParameters != nullptr ? "file:" + uriPath(real) + "?" + uriParameters : real.string();
}

bool StoreFiles::exists() const { return present(file_); }

bool StoreFiles::isSymbolicLink() const {
    struct stat info {};
    return ::lstat(file_.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool StoreFiles::walExists() const { return present(wal()); }

bool StoreFiles::walHoldsAnything() const {
    std::error_code error;
    return walExists() && (fs::file_size(wal(), error) > 0 || error);
}

void StoreFiles::createFile() const { createPrivateFile(file_); }

void StoreFiles::createWal() const { createPrivateFile(wal()); }

void StoreFiles::makeLogsPrivate() const {
    makePrivate(wal());
    makePrivate(shm());
}

void StoreFiles::removeEmptyWal() const {
    std::error_code error;
    if (fs::is_regular_file(fs::symlink_status(wal(), error)) && fs::file_size(wal(), error) == 0) {
        fs::remove(wal(), error);
    }
}

namespace {

// `base`, or `base` with a number when that is taken.
fs::path freeName(const std::string& base) {
    fs::path target = base;
    for (int attempt = 2; present(target); ++attempt) {
        target = base + "-" + std::to_string(attempt);
    }
    return target;
}

}  // namespace

// docs/decisions.md, "A log that is not the save's own is moved aside, never played in".
StoreFiles::Moved StoreFiles::moveLogAside(const fs::path& log) const {
    Moved moved;
    const fs::path target = freeName(log.string() + ".not-ours-" + utcTimestamp());
    std::error_code error;
    fs::rename(log, target, error);
    if (error) {
        moved.problem = error.message();
    } else {
        moved.to = target.string();
    }
    return moved;
}

void StoreFiles::putBack(const Moved& moved, const fs::path& log) {
    std::error_code error;
    fs::rename(moved.to, log, error);
}

StoreFiles::Moved StoreFiles::moveAside(const std::string& suffix) const {
    Moved moved;
    if (!exists()) {
        moved.problem = "it does not exist";
        return moved;
    }
    const fs::path target = freeName(file_.string() + suffix + utcTimestamp());
    std::error_code error;
    fs::rename(file_, target, error);
    if (error) {
        moved.problem = error.message();
        return moved;
    }
    // The log belongs to the old file: kept beside it under the matching name,
    // where SQLite would find it, and never replayed into the new store.
    if (walExists()) {
        fs::rename(wal(), target.string() + "-wal", error);
    }
    fs::remove(shm(), error);  // an index only, rebuilt on open
    moved.to = target.string();
    return moved;
}

}  // namespace platform
