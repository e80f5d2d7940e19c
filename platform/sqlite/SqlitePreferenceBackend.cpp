#include "platform/sqlite/SqlitePreferenceBackend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/DataDirectory.h"

namespace platform {

namespace {

// Long enough to ride out another copy of the game committing a write, short
// enough not to freeze a frame for long when the file stays locked.
constexpr int kBusyTimeoutMs = 250;

// The value column has no declared type, so SQLite keeps a REAL as an 8-byte
// double (a REAL column may store whole numbers as integers) and the `type`
// column says which variant alternative to hand back.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float')),"
    " value"
    ") WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, value FROM preferences WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";

// Errors at open that mean the file itself is not a usable store. Anything
// else (locked, out of memory, I/O trouble) leaves the file alone.
bool meansUnusableFile(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_ERROR:  // our table or statements do not fit what is there
            return true;
        default:
            return false;
    }
}

std::string describe(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    if (db != nullptr) {
        const char* message = sqlite3_errmsg(db);
        if (message != nullptr && text != message) {
            text += std::string(" (") + message + ")";
        }
    }
    return text;
}

// SQLite creates files with 0644; the player's data is for the player only.
// The -wal and -shm files inherit the mode of the database file.
void createPrivateFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);  // whatever the umask
        ::close(fd);
    }
}

void keepAsFound(sqlite3* db, bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

std::string utcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

int bindKey(sqlite3_stmt* statement, const std::string& key) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        return SQLITE_TOOBIG;
    }
    return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

SqlitePreferenceBackend::SqlitePreferenceBackend(std::filesystem::path databaseFile,
                                                 ErrorReporter reportError)
    : path_(std::move(databaseFile)), reportError_(std::move(reportError)) {
    if (path_.has_parent_path()) {
        try {
            createDataDirectory(path_.parent_path());
        } catch (const std::system_error&) {
            // Opening below fails with a clear message of its own.
        }
    }
    createPrivateFile(path_);

    std::string problem;
    OpenResult result = open(problem);
    if (result == OpenResult::kOpened) {
        persistent_ = true;
        return;
    }
    close();

    const std::string where = "preferences file " + path_.string();
    const std::string inMemory = "; settings and progress are kept for this session only";
    std::error_code ignored;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ignored))) {
        report("Could not create " + where + ": " + problem + inMemory);
    } else if (result == OpenResult::kFailed) {
        report("Could not open " + where + ": " + problem + inMemory + " (the file is left untouched)");
    } else {
        std::string movedTo;
        std::string moveProblem;
        if (!moveAside(movedTo, moveProblem)) {
            report("Could not use " + where + " (" + problem + ") nor move it aside (" + moveProblem + ")" +
                   inMemory + " (the file is left untouched)");
        } else {
            createPrivateFile(path_);
            std::string again;
            if (open(again) == OpenResult::kOpened) {
                persistent_ = true;
                report("The " + where + " was damaged (" + problem + "); it was moved to " + movedTo +
                       " and preferences start from their defaults");
                return;
            }
            close();
            report("The " + where + " was damaged (" + problem + ") and moved to " + movedTo +
                   ", but a new one could not be created (" + again + ")" + inMemory);
        }
    }
    // Memory only: the overlay is the whole store.
    unsavedRemoveAll_ = true;
}

SqlitePreferenceBackend::~SqlitePreferenceBackend() { close(); }

SqlitePreferenceBackend::OpenResult SqlitePreferenceBackend::open(std::string& problem) {
    int code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int failure, const std::string& step) {
        problem = step + ": " + describe(db_, failure);
        return meansUnusableFile(failure) ? OpenResult::kUnusable : OpenResult::kFailed;
    };
    if (code != SQLITE_OK) {
        return fail(code, "open");
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file has passed the checks below, closing it must neither
    // fold its log into it nor delete the log: a damaged store is kept
    // exactly as it was found.
    keepAsFound(db_, true);

    sqlite3_stmt* check = nullptr;
    code = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
    if (code != SQLITE_OK) {
        return fail(code, "integrity check");
    }
    std::string verdict;
    while ((code = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* line = sqlite3_column_text(check, 0);
        std::string text = line != nullptr ? reinterpret_cast<const char*>(line) : "";
        if (text != "ok" && verdict.empty()) {
            verdict = text;
        }
    }
    sqlite3_finalize(check);
    if (code != SQLITE_DONE) {
        return fail(code, "integrity check");
    }
    if (!verdict.empty()) {
        problem = "integrity check: " + verdict;
        return OpenResult::kUnusable;
    }

    // Look before writing anything, so that a file that is not ours is kept
    // exactly as it was found.
    sqlite3_stmt* columns = nullptr;
    code = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('preferences') ORDER BY cid", -1,
                              &columns, nullptr);
    if (code != SQLITE_OK) {
        return fail(code, "layout check");
    }
    std::string layout;
    while ((code = sqlite3_step(columns)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(columns, 0);
        layout += std::string(layout.empty() ? "" : ",") +
                  (name != nullptr ? reinterpret_cast<const char*>(name) : "");
    }
    sqlite3_finalize(columns);
    if (code != SQLITE_DONE) {
        return fail(code, "layout check");
    }
    if (!layout.empty() && layout != "key,type,value") {
        problem = "unexpected table layout (" + layout + ")";
        return OpenResult::kUnusable;
    }
    keepAsFound(db_, false);

    // In WAL mode NORMAL hands every commit to the OS before write returns,
    // so a killed game keeps all it wrote; only a power cut could roll back
    // the last commits (never corrupt the file). FULL would add an fsync per
    // write, which on phone flash can cost a visible frame per coin change.
    for (const char* setup : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", kCreateTable}) {
        code = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            return fail(code, "setup");
        }
    }
    for (auto [text, statement] : {std::pair{kSelect, &select_}, std::pair{kUpsert, &upsert_},
                                   std::pair{kDelete, &delete_}, std::pair{kDeleteAll, &deleteAll_}}) {
        code = sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (code != SQLITE_OK) {
            return fail(code, "setup");
        }
    }
    return OpenResult::kOpened;
}

void SqlitePreferenceBackend::close() {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqlitePreferenceBackend::moveAside(std::string& movedTo, std::string& problem) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path_, error))) {
        problem = "it does not exist";
        return false;
    }
    const std::string base = path_.string() + ".damaged-" + utcTimestamp();
    fs::path target = base;
    for (int attempt = 2; fs::exists(fs::symlink_status(target, error)); ++attempt) {
        target = base + "-" + std::to_string(attempt);
    }
    fs::rename(path_, target, error);
    if (error) {
        problem = error.message();
        return false;
    }
    // The log belongs to the old file: kept beside it under the matching name,
    // where SQLite would find it, and never replayed into the new store.
    const fs::path wal = path_.string() + "-wal";
    if (fs::exists(fs::symlink_status(wal, error))) {
        fs::rename(wal, target.string() + "-wal", error);
    }
    fs::remove(path_.string() + "-shm", error);  // an index only, rebuilt on open
    movedTo = target.string();
    return true;
}

void SqlitePreferenceBackend::report(const std::string& message) {
    if (reportError_) {
        reportError_(message);
    }
}

bool SqlitePreferenceBackend::stepOnce(sqlite3_stmt* statement) {
    lastCode_ = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return lastCode_ == SQLITE_DONE;
}

void SqlitePreferenceBackend::failed(const std::string& what, bool changeKept) {
    if (failing_) {
        return;
    }
    failing_ = true;
    report("Could not " + what + " in preferences file " + path_.string() + ": " + describe(db_, lastCode_) +
           (changeKept ? "; the change is kept for this session and retried" : ""));
}

std::optional<engine::PreferenceValue> SqlitePreferenceBackend::read(const std::string& key) {
    if (auto pending = unsaved_.find(key); pending != unsaved_.end()) {
        return pending->second;
    }
    if (unsavedRemoveAll_ || db_ == nullptr) {
        return std::nullopt;
    }
    std::optional<engine::PreferenceValue> value;
    int code = bindKey(select_, key);
    if (code == SQLITE_OK) {
        code = sqlite3_step(select_);
    }
    if (code == SQLITE_ROW) {
        const unsigned char* typeText = sqlite3_column_text(select_, 0);
        std::string type = typeText != nullptr ? reinterpret_cast<const char*>(typeText) : "";
        int storage = sqlite3_column_type(select_, 1);
        if (type == "int" && storage == SQLITE_INTEGER) {
            std::int64_t number = sqlite3_column_int64(select_, 1);
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max()) {
                value = static_cast<std::int32_t>(number);
            }
        } else if (type == "float" && storage == SQLITE_FLOAT) {
            double number = sqlite3_column_double(select_, 1);
            if (!std::isfinite(number) || std::fabs(number) <= std::numeric_limits<float>::max()) {
                value = static_cast<float>(number);
            }
        } else if (type == "float" && storage == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            value = std::numeric_limits<float>::quiet_NaN();
        }
    } else if (code != SQLITE_DONE) {
        lastCode_ = code;
        failed("read \"" + key + "\"", false);
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return value;
}

bool SqlitePreferenceBackend::storeWrite(const std::string& key, const engine::PreferenceValue& value) {
    if ((lastCode_ = bindKey(upsert_, key)) != SQLITE_OK) {
        return false;
    }
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 3, *number);
    } else {
        sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(upsert_, 3, static_cast<double>(std::get<float>(value)));
    }
    return stepOnce(upsert_);
}

bool SqlitePreferenceBackend::storeRemove(const std::string& key) {
    if ((lastCode_ = bindKey(delete_, key)) != SQLITE_OK) {
        return false;
    }
    return stepOnce(delete_);
}

bool SqlitePreferenceBackend::storeRemoveAll() { return stepOnce(deleteAll_); }

bool SqlitePreferenceBackend::retryUnsaved() {
    if (db_ == nullptr) {
        return false;
    }
    if (unsavedRemoveAll_) {
        if (!storeRemoveAll()) {
            failed("delete all keys", true);
            return false;
        }
        unsavedRemoveAll_ = false;
    }
    while (!unsaved_.empty()) {
        auto& [key, value] = *unsaved_.begin();
        if (!(value ? storeWrite(key, *value) : storeRemove(key))) {
            failed((value ? "save \"" : "delete \"") + key + "\"", true);
            return false;
        }
        unsaved_.erase(unsaved_.begin());
    }
    return true;
}

void SqlitePreferenceBackend::write(const std::string& key, const engine::PreferenceValue& value) {
    // Earlier refused changes go first so the file sees every change in order.
    if (retryUnsaved() && storeWrite(key, value)) {
        succeeded();
        return;
    }
    unsaved_[key] = value;
    if (db_ != nullptr) {
        failed("save \"" + key + "\"", true);
    }
}

void SqlitePreferenceBackend::remove(const std::string& key) {
    if (retryUnsaved() && storeRemove(key)) {
        succeeded();
        return;
    }
    unsaved_[key] = std::nullopt;
    if (db_ != nullptr) {
        failed("delete \"" + key + "\"", true);
    }
}

void SqlitePreferenceBackend::removeAll() {
    // Clearing everything supersedes whatever was still unsaved.
    unsaved_.clear();
    unsavedRemoveAll_ = false;
    if (db_ != nullptr && storeRemoveAll()) {
        succeeded();
        return;
    }
    unsavedRemoveAll_ = true;
    if (db_ != nullptr) {
        failed("delete all keys", true);
    }
}

void SqlitePreferenceBackend::flush() {
    if (retryUnsaved()) {
        succeeded();
    }
}

}  // namespace platform
