#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/PreferenceBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The player's preferences in one SQLite file. Every write is its own
// committed transaction, so a value is on disk once write() returns, even if
// the game is killed right after.
//
// The store never crashes the game and never overwrites the player's data:
// a file that cannot be used at open is moved aside to a timestamped name
// next to it and the store starts empty; if even a fresh file cannot be
// made, the store keeps values in memory for this session. Either case, and
// any later failing operation, is reported through `reportError`.
class SqlitePreferenceBackend final : public engine::PreferenceBackend {
public:
    using ErrorReporter = std::function<void(const std::string&)>;

    static constexpr const char* kFileName = "preferences.sqlite";

    // The store's file inside a data directory.
    static std::filesystem::path fileIn(const std::filesystem::path& dataDirectory) {
        return dataDirectory / kFileName;
    }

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

    const std::filesystem::path& path() const { return path_; }
    // False when the store fell back to memory because no file could be used.
    bool persistent() const { return persistent_; }

private:
    enum class OpenResult { kOpened, kUnusable, kFailed };

    OpenResult open(std::string& problem);
    void close();
    bool moveAside(std::string& movedTo, std::string& problem);
    void report(const std::string& message);

    bool storeWrite(const std::string& key, const engine::PreferenceValue& value);
    bool storeRemove(const std::string& key);
    bool storeRemoveAll();
    bool retryUnsaved();
    // Runs a statement that returns no rows and leaves it ready for reuse.
    bool stepOnce(sqlite3_stmt* statement);
    void failed(const std::string& what, bool changeKept);
    void succeeded() { failing_ = false; }

    std::filesystem::path path_;
    ErrorReporter reportError_;
    sqlite3* db_ = nullptr;  // null while the store lives in memory only
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    bool persistent_ = false;
    int lastCode_ = 0;

    // Changes the database refused (or, in memory only, every change), kept
    // so this session still sees them (nullopt = removed).
    // `unsavedRemoveAll_` means every key not listed here reads as absent.
    std::map<std::string, std::optional<engine::PreferenceValue>> unsaved_;
    bool unsavedRemoveAll_ = false;
    // A run of failures is reported once, not on every call.
    bool failing_ = false;
};

}  // namespace platform
