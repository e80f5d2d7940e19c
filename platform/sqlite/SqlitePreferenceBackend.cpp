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
#include <functional>
#include <initializer_list>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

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

// Only these mean the file itself is broken. Anything else (no permission,
// locked, out of memory, I/O trouble) says nothing about the player's data,
// which is then left exactly as it is.
bool meansDamagedFile(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return true;
        default:
            return false;
    }
}

// Failures that no retry in this session will cure.
bool meansReadOnly(int code) {
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

std::string lowerFirst(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

// What went wrong, in the words of the system when it had any ("permission
// denied"), else in SQLite's.
std::string describe(sqlite3* db, int code) {
    const int primary = code & 0xff;
    const bool fromTheSystem = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                               primary == SQLITE_PERM || primary == SQLITE_READONLY || primary == SQLITE_AUTH;
    if (db != nullptr && fromTheSystem) {
        if (int error = sqlite3_system_errno(db); error != 0) {
            return lowerFirst(std::generic_category().message(error));
        }
    }
    std::string text = sqlite3_errstr(code);
    if (db != nullptr) {
        const char* message = sqlite3_errmsg(db);
        if (message != nullptr && text != message) {
            text += std::string(" (") + message + ")";
        }
    }
    return text;
}

// SQLite gives its log files the mode of the database, whatever the umask;
// the player's data is for the player only.
void makePrivate(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

// Creates `file` with mode 0600 unless something (even a dangling symbolic
// link) is there already.
void createPrivateFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

bool isSymbolicLink(const std::filesystem::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

void keepAsFound(sqlite3* db, bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// Runs a read-only query and hands each row's first column, as text, to
// `row`. Returns SQLITE_DONE or the failure.
int eachRow(sqlite3* db, const char* sql, const std::function<void(std::string)>& row) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        return code;
    }
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        row(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(statement);
    return code;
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
    const std::string where = path_.string();
    const std::string notSaved = "; progress of this session will not be saved";
    const std::string untouched = " (the file is left untouched)";
    auto inMemory = [this] {
        closeAsFound();
        mode_ = Mode::kMemoryOnly;
        unsaved_.assign(1, Change{Change::Kind::kRemoveAll, {}, {}});
    };

    // The player's data is never written through a link to somewhere else;
    // a linked data directory is fine.
    if (isSymbolicLink(path_)) {
        report("cannot open " + where + ": it is a symbolic link" + notSaved + untouched);
        inMemory();
        return;
    }
    createPrivateFile(path_);
    std::error_code ignored;
    walExisted_ = std::filesystem::exists(std::filesystem::symlink_status(path_.string() + "-wal", ignored));

    std::string problem;
    Verdict verdict = open(problem);
    if (verdict == Verdict::kDamaged || verdict == Verdict::kForeign) {
        closeAsFound();
        const bool damaged = verdict == Verdict::kDamaged;
        std::string movedTo;
        std::string moveProblem;
        // docs/decisions.md, "A damaged save file is moved aside, never overwritten".
        if (!moveAside(damaged ? ".damaged-" : ".not-ours-", movedTo, moveProblem)) {
            report("cannot use " + where + " (" + problem + ") nor move it aside (" + moveProblem + ")" +
                   notSaved + untouched);
            inMemory();
            return;
        }
        report(std::string(damaged ? "The preferences file " + where + " was damaged (" + problem + ")"
                                   : "The file " + where + " is not a save of this game (" + problem + ")") +
               "; it was moved to " + movedTo + " and preferences start from their defaults");
        createPrivateFile(path_);
        walExisted_ = false;
        verdict = open(problem);
        if (verdict != Verdict::kOurs) {
            report("cannot create " + where + ": " + problem + notSaved);
            inMemory();
            return;
        }
    }
    switch (verdict) {
        case Verdict::kOurs:
            break;
        case Verdict::kTooNew:
            report("cannot use " + where + ": it was saved by a newer version of the game" + notSaved +
                   untouched);
            inMemory();
            return;
        default:
            if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ignored))) {
                report("cannot create " + where + ": " + problem + notSaved);
            } else {
                report("cannot read " + where + ": " + problem + notSaved + untouched);
            }
            inMemory();
            return;
    }
    keepAsFound(db_, false);
    for (const char* log : {"-wal", "-shm"}) {
        makePrivate(path_.string() + log);
    }

    // Writing once now (the store's mark) tells a file we may not write
    // from one that is fine, before the player makes any progress.
    mode_ = Mode::kSaving;
    if (sqlite3_db_readonly(db_, "main") == 1 || !setUp()) {
        const bool readOnly = sqlite3_db_readonly(db_, "main") == 1 || meansReadOnly(lastCode_);
        if (readOnly) {
            std::string reason = ::access(path_.c_str(), W_OK) != 0
                                     ? lowerFirst(std::generic_category().message(errno))
                                     : describe(db_, lastCode_);
            mode_ = Mode::kReadOnly;
            report("cannot write " + where + ": " + reason +
                   "; saved progress is read, but progress of this session will not be saved");
        } else {
            mode_ = Mode::kPaused;
            report("cannot save to " + where + ": " + describe(db_, lastCode_) +
                   "; saving is paused, and this session's changes are kept and saved as soon as it works");
        }
    }
    if (select_ == nullptr) {
        // A new file that could not be set up has no table yet: nothing is stored.
        sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr);
    }
}

// docs/decisions.md, "Failed preference writes are kept and retried".
SqlitePreferenceBackend::~SqlitePreferenceBackend() {
    if (!unsaved_.empty() && mode_ == Mode::kPaused) {
        save();
        if (!unsaved_.empty()) {
            report("cannot save to " + path_.string() + ": " + describe(db_, lastCode_) +
                   "; the changes of this session that were not saved yet are lost");
        }
    }
    close();
}

SqlitePreferenceBackend::Verdict SqlitePreferenceBackend::open(std::string& problem) {
    // SQLite refuses a link anywhere in the name it is given; the data
    // directory may be one, so it is handed the directory's real path.
    std::error_code error;
    std::filesystem::path real =
        std::filesystem::canonical(path_.parent_path().empty() ? "." : path_.parent_path(), error);
    real = error ? path_ : real / path_.filename();
    int code = sqlite3_open_v2(real.c_str(), &db_,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) {
        problem = describe(db_, code);
        return meansDamagedFile(code) ? Verdict::kDamaged : Verdict::kUnreadable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file has passed the checks, closing it must neither fold its
    // log into it nor delete the log: a file set aside is kept as found.
    keepAsFound(db_, true);
    if (sqlite3_db_readonly(db_, "main") == 0) {
        // docs/decisions.md, "The store is held exclusively, and one game runs per data directory".
        // One game per data directory holds the store. Exclusive locking
        // keeps the log's index in memory instead of a -shm file, which a
        // full disk could not grow: the saved values stay readable.
        sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    return classify(problem);
}

SqlitePreferenceBackend::Verdict SqlitePreferenceBackend::classify(std::string& problem) {
    auto failed = [&](int code) {
        problem = describe(db_, code);
        return meansDamagedFile(code) ? Verdict::kDamaged : Verdict::kUnreadable;
    };
    std::string verdict;
    // docs/decisions.md, "Only a damaged save is set aside; everything else is kept and told".
    int code = eachRow(db_, "PRAGMA quick_check", [&](std::string line) {
        if (line != "ok" && verdict.empty()) verdict = std::move(line);
    });
    if (code != SQLITE_DONE) {
        return failed(code);
    }
    if (!verdict.empty()) {
        problem = "integrity check: " + verdict;
        return Verdict::kDamaged;
    }

    // Everything below only reads, so a file that is not ours is set aside
    // exactly as it was found.
    std::string applicationId;
    std::string version;
    std::vector<std::string> objects;
    std::string layout;
    for (auto [sql, row] : std::initializer_list<std::pair<const char*, std::function<void(std::string)>>>{
             {"PRAGMA application_id", [&](std::string v) { applicationId = std::move(v); }},
             {"PRAGMA user_version", [&](std::string v) { version = std::move(v); }},
             {"SELECT type || ' ' || name FROM sqlite_schema", [&](std::string v) { objects.push_back(v); }},
             {"SELECT name FROM pragma_table_info('preferences') ORDER BY cid",
              [&](std::string v) { layout += (layout.empty() ? "" : ",") + v; }}}) {
        if ((code = eachRow(db_, sql, row)) != SQLITE_DONE) {
            return failed(code);
        }
    }
    const bool ourLayout = layout == "key,type,value";
    if (applicationId == std::to_string(kApplicationId)) {
        if (std::stoll(version) > kSchemaVersion) {
            return Verdict::kTooNew;
        }
        if (!ourLayout) {
            problem = "its table is missing or changed";
            return Verdict::kDamaged;
        }
        return Verdict::kOurs;
    }
    if (applicationId != "0") {
        problem = "it belongs to another program";
        return Verdict::kForeign;
    }
    // Unmarked: a new file, or a store of a build from before the mark,
    // known by its one table. The mark is added on the first write.
    if (objects.empty() || (version == "0" && ourLayout && objects.size() == 1)) {
        return Verdict::kOurs;
    }
    problem = "it is another program's database";
    return Verdict::kForeign;
}

bool SqlitePreferenceBackend::setUp() {
    createPrivateFile(path_.string() + "-wal");
    // In WAL mode NORMAL hands every commit to the OS before write returns,
    // so a killed game keeps all it wrote; only a power cut could roll back
    // the last commits (never corrupt the file). FULL would add an fsync per
    // write, which on phone flash can cost a visible frame per coin change.
    const std::string mark = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                             "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
    // docs/decisions.md, "The preference store syncs at `synchronous=NORMAL`".
    for (const char* setup : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", mark.c_str()}) {
        lastCode_ = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
        if (lastCode_ != SQLITE_OK) {
            if (sqlite3_get_autocommit(db_) == 0) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return false;
        }
    }
    for (auto [text, statement] :
         {std::pair{kSelect, &select_}, std::pair{kUpsert, &upsert_}, std::pair{kDelete, &delete_},
          std::pair{kDeleteAll, &deleteAll_}, std::pair{"BEGIN IMMEDIATE", &begin_},
          std::pair{"COMMIT", &commit_}, std::pair{"ROLLBACK", &rollback_}}) {
        if (*statement != nullptr) {
            continue;
        }
        lastCode_ = sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (lastCode_ != SQLITE_OK) {
            return false;
        }
    }
    ready_ = true;
    return true;
}

void SqlitePreferenceBackend::close() {
    for (sqlite3_stmt** statement :
         {&select_, &upsert_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    ready_ = false;
}

void SqlitePreferenceBackend::closeAsFound() {
    close();
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path wal = path_.string() + "-wal";
    if (!walExisted_ && fs::is_regular_file(fs::symlink_status(wal, error)) &&
        fs::file_size(wal, error) == 0) {
        fs::remove(wal, error);  // made by the checks, not part of what was found
    }
}

bool SqlitePreferenceBackend::moveAside(const std::string& suffix, std::string& movedTo,
                                        std::string& problem) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path_, error))) {
        problem = "it does not exist";
        return false;
    }
    const fs::path wal = path_.string() + "-wal";
    const std::string base = path_.string() + suffix + utcTimestamp();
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

void SqlitePreferenceBackend::readFailed(const std::string& key) {
    if (readFailing_) {
        return;
    }
    readFailing_ = true;
    report("cannot read \"" + key + "\" from " + path_.string() + ": " + describe(db_, lastCode_));
}

std::optional<engine::PreferenceValue> SqlitePreferenceBackend::read(const std::string& key) {
    for (auto change = unsaved_.rbegin(); change != unsaved_.rend(); ++change) {
        if (change->kind == Change::Kind::kRemoveAll) {
            return std::nullopt;
        }
        if (change->key == key) {
            return change->kind == Change::Kind::kSet ? std::optional(change->value) : std::nullopt;
        }
    }
    if (select_ == nullptr) {
        return std::nullopt;
    }
    std::optional<engine::PreferenceValue> value;
    int code = bindKey(select_, key);
    if (code == SQLITE_OK) {
        code = sqlite3_step(select_);
    }
    if (code == SQLITE_ROW) {
        readFailing_ = false;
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
    } else if (code == SQLITE_DONE) {
        readFailing_ = false;
    } else {
        lastCode_ = code;
        readFailed(key);
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return value;
}

void SqlitePreferenceBackend::record(Change change) {
    if (change.kind == Change::Kind::kRemoveAll) {
        unsaved_.clear();
    } else {
        std::erase_if(unsaved_, [&](const Change& older) {
            return older.kind != Change::Kind::kRemoveAll && older.key == change.key;
        });
    }
    unsaved_.push_back(std::move(change));
    lastChangeSaved_ = save();
}

bool SqlitePreferenceBackend::apply(const Change& change) {
    switch (change.kind) {
        case Change::Kind::kRemoveAll:
            return stepOnce(deleteAll_);
        case Change::Kind::kRemove:
            if ((lastCode_ = bindKey(delete_, change.key)) != SQLITE_OK) {
                return false;
            }
            return stepOnce(delete_);
        case Change::Kind::kSet:
            break;
    }
    if ((lastCode_ = bindKey(upsert_, change.key)) != SQLITE_OK) {
        return false;
    }
    if (const auto* number = std::get_if<std::int32_t>(&change.value)) {
        sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 3, *number);
    } else {
        sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(upsert_, 3, static_cast<double>(std::get<float>(change.value)));
    }
    return stepOnce(upsert_);
}

bool SqlitePreferenceBackend::save() {
    if (mode_ != Mode::kSaving && mode_ != Mode::kPaused) {
        return false;
    }
    // Everything still unsaved goes in one transaction with the newest
    // change, oldest first: the file only ever holds a state the player had.
    bool saved = (ready_ || setUp()) && stepOnce(begin_);
    if (saved) {
        for (const Change& change : unsaved_) {
            if (!(saved = apply(change))) {
                break;
            }
        }
        if (saved) {
            saved = stepOnce(commit_);
        }
        if (!saved) {
            const int failure = lastCode_;
            if (sqlite3_get_autocommit(db_) == 0) {
                stepOnce(rollback_);
            }
            lastCode_ = failure;
        }
    }
    if (!saved) {
        if (mode_ == Mode::kSaving) {
            mode_ = Mode::kPaused;
            report("cannot save to " + path_.string() + ": " + describe(db_, lastCode_) +
                   "; saving is paused, and this session's changes are kept and saved as soon as it works");
        }
        return false;
    }
    unsaved_.clear();
    if (mode_ == Mode::kPaused) {
        mode_ = Mode::kSaving;
        report("saving to " + path_.string() + " works again; every change of this session is saved");
    }
    return true;
}

void SqlitePreferenceBackend::write(const std::string& key, const engine::PreferenceValue& value) {
    record(Change{Change::Kind::kSet, key, value});
}

void SqlitePreferenceBackend::remove(const std::string& key) {
    record(Change{Change::Kind::kRemove, key, {}});
}

void SqlitePreferenceBackend::removeAll() { record(Change{Change::Kind::kRemoveAll, {}, {}}); }

void SqlitePreferenceBackend::flush() {
    if (!unsaved_.empty()) {
        save();
    }
}

}  // namespace platform
