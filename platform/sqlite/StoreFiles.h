#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The store's file and the logs SQLite keeps beside it, as files: made
// private, looked at without following links, and set aside together.
class StoreFiles {
public:
    explicit StoreFiles(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path wal() const { return file_.string() + "-wal"; }
    std::filesystem::path shm() const { return file_.string() + "-shm"; }
    // A rollback journal: never ours (the store only ever logs ahead), but
    // SQLite would play a hot one back into the file.
    std::filesystem::path journal() const { return file_.string() + "-journal"; }

    // The name SQLite is given for the file: its folder's real path (SQLite
    // refuses a link anywhere in a name, and the data directory may be one),
    // as a URI carrying `uriParameters` when there are any.
    std::string sqliteName(const char* uriParameters = nullptr) const;

    // Something, even a dangling symbolic link, is at the store's name.
    bool exists() const;
    bool isSymbolicLink() const;
    bool walExists() const;
    // The log holds something, or cannot be looked at.
    bool walHoldsAnything() const;

    // Creates the file with mode 0600 unless something is there already.
    void createFile() const;
    void createWal() const;
    // SQLite gives its log files the mode of the database, whatever the
    // umask; the player's data is for the player only.
    void makeLogsPrivate() const;
    // Removes an empty log that opening the file made, so that a file left
    // alone is left as it was found.
    void removeEmptyWal() const;

    // Renames the file to its name + `suffix` + a UTC time, its log beside
    // it under the matching name. Returns the new name, or the problem.
    struct Moved {
        std::string to;
        std::string problem;
    };
    Moved moveAside(const std::string& suffix) const;
    // Renames one log to its name + ".not-ours-" + a UTC time.
    Moved moveLogAside(const std::filesystem::path& log) const;
    // Puts a log moved aside back under its own name.
    static void putBack(const Moved& moved, const std::filesystem::path& log);

private:
    std::filesystem::path file_;
};

}  // namespace platform
