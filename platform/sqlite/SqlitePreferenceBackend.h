#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/PreferenceBackend.h"
#include "platform/sqlite/SaveIdentity.h"
#include "platform/sqlite/Statement.h"
#include "platform/sqlite/StoreCheck.h"
#include "platform/sqlite/StoreFiles.h"

struct sqlite3;

namespace platform {

// The player's preferences in one SQLite file. Every write is its own
// committed transaction, so a value is on disk once write() returns, even if
// the game is killed right after.
//
// The store never crashes the game and never destroys the player's data:
// - a damaged file, or another program's database at our path, is moved
//   aside untouched to a timestamped name and the store starts empty;
// - a file that cannot be read (permissions, I/O trouble) is left as it is
//   and the session runs from memory;
// - a file that can be read but not written is read, and the session's
//   changes stay in memory;
// - when writing fails later (a full disk), changes stay in memory in the
//   order they were made and are retried on every later write and at exit.
// Each case is reported once through `reportError`, and so is saving
// working again after a pause.
class SqlitePreferenceBackend final : public engine::PreferenceBackend {
public:
    using ErrorReporter = std::function<void(const std::string&)>;

    static constexpr const char* kFileName = "preferences.sqlite";
    static constexpr int kApplicationId = StoreCheck::kApplicationId;
    static constexpr int kSchemaVersion = StoreCheck::kSchemaVersion;

    // The store's file inside a data directory.
    static std::filesystem::path fileIn(const std::filesystem::path& dataDirectory) {
        return dataDirectory / kFileName;
    }

    enum class Mode {
        kSaving,      // every change reaches the file
        kPaused,      // the file is read, writing fails for now and is retried
        kReadOnly,    // the file is read, the session's changes stay in memory
        kMemoryOnly,  // no file is used at all
    };

    // Opens `databaseFile`, creating it (and its directory) when missing.
    SqlitePreferenceBackend(std::filesystem::path databaseFile, ErrorReporter reportError);
    ~SqlitePreferenceBackend() override;

    SqlitePreferenceBackend(const SqlitePreferenceBackend&) = delete;
    SqlitePreferenceBackend& operator=(const SqlitePreferenceBackend&) = delete;

    std::optional<engine::PreferenceValue> read(const std::string& key) override;
    void write(const std::string& key, const engine::PreferenceValue& value) override;
    void remove(const std::string& key) override;
    void removeAll() override;
    // Retries whatever earlier failures left unsaved.
    void flush() override;
    // The changes in between go into the file in one transaction.
    void beginGroup() override { grouped_ = true; }
    void endGroup() override;
    bool lastChangeSaved() const override { return lastChangeSaved_; }

    const std::filesystem::path& path() const { return files_.file(); }
    Mode mode() const { return mode_; }
    // False when the store fell back to memory because no file could be used.
    bool persistent() const { return mode_ != Mode::kMemoryOnly; }

private:
    using Verdict = StoreCheck::Verdict;

    struct Change {
        enum class Kind { kSet, kRemove, kRemoveAll } kind;
        std::string key;
        engine::PreferenceValue value;
    };

    // Opening, step by step. A step that returns false has left the
    // session running from memory.
    bool refuseLinkedFile();
    bool openUsableFile();
    // A log beside the save that cannot belong to it is moved aside untouched.
    // False when one could not be moved and is still there.
    bool setAsideForeignLogs();
    bool readsWithoutItsLog();
    void logSetAside(const std::filesystem::path& log, const std::string& reason,
                     const StoreFiles::Moved& moved);
    bool setAside(Verdict verdict, const std::string& problem);
    void startSaving();
    void runFromMemory();

    // How the file is opened: to be used, or, where nothing can be written
    // beside it, to be read.
    enum class Access {
        kReadWrite,
        kReadOnly,          // SQLite's read-only access, with a log index (-shm) it finds or makes
        kReadOnlyUnlocked,  // the log's index in memory and no lock, which a read-only file cannot take
        kFileAlone,         // the file as it is, its log not read
    };
    Verdict open(std::string& problem, Access access = Access::kReadWrite);
    Verdict openReadOnly(std::string& problem);
    // Why no file can be written at the store's name; empty when it can.
    std::string unwritableReason() const;
    bool setUp();
    void close();
    // Closes a file that is not used, leaving it as it was found.
    void closeAsFound();
    void report(const std::string& message);

    void record(Change change);
    bool save();
    // The file was removed (or replaced) under the running game: writing on
    // would only fill a file nobody will ever open again.
    bool fileGone() const;
    bool commitUnsaved();
    // Folds the log into the file and empties it.
    bool emptyLog();
    bool apply(const Change& change);
    // Runs a statement that returns no rows; false (with lastCode_) when it failed.
    bool run(Statement& statement);
    void readFailed(const std::string& key);

    StoreFiles files_;
    ErrorReporter reportError_;
    sqlite3* db_ = nullptr;  // null while the store lives in memory only
    Statement select_;
    Statement upsert_;
    Statement delete_;
    Statement deleteAll_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    SaveIdentity identity_;
    Mode mode_ = Mode::kMemoryOnly;
    bool walExisted_ = false;
    bool foreignLogStays_ = false;  // one that could not be moved aside is never read
    bool logUnread_ = false;        // the save was read without the changes its log holds
    bool ready_ = false;            // journal, table, mark and write statements are set up
    int lastCode_ = 0;
    bool lastChangeSaved_ = true;
    bool readFailing_ = false;
    bool grouped_ = false;
    // The file the store opened, to tell it from what is at its name later.
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;

    // Changes not yet in the file, oldest first: at most one kRemoveAll
    // (first), then one entry per key in the order of its latest change.
    // Reads see them over the file; a memory-only store starts with a
    // kRemoveAll so the file's absence reads as empty.
    std::vector<Change> unsaved_;
};

}  // namespace platform
