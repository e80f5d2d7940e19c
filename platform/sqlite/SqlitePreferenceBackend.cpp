#include "platform/sqlite/SqlitePreferenceBackend.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/DataDirectory.h"
#include "platform/sqlite/SqliteErrors.h"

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
// The save's identity is not a preference and stays.
constexpr const char* kDeleteAll = "DELETE FROM preferences WHERE typeof(key) = 'text'";

// docs/decisions.md, "The save store's log stays small".
// The log is folded into the file every 64 pages (256 KB) and cut back to
// that size, so the store takes little more room than the save itself; a
// failed write empties it at once. Folding costs two syncs, which this
// spreads over many commits.
constexpr int kLogPages = 64;
constexpr int kLogBytes = kLogPages * (4096 + 24) + 32;

const std::string kNotSaved = "; progress of this session will not be saved";
const std::string kUntouched = " (the file is left untouched)";

void keepAsFound(sqlite3* db, bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

}  // namespace

SqlitePreferenceBackend::SqlitePreferenceBackend(std::filesystem::path databaseFile,
                                                 ErrorReporter reportError)
    : files_(std::move(databaseFile)), reportError_(std::move(reportError)) {
    if (path().has_parent_path()) {
        try {
            createDataDirectory(path().parent_path());
        } catch (const std::system_error&) {
            // Opening below fails with a clear message of its own.
        }
    }
    if (refuseLinkedFile() && openUsableFile()) {
        startSaving();
    }
}

// docs/decisions.md, "Failed preference writes are kept and retried".
SqlitePreferenceBackend::~SqlitePreferenceBackend() {
    if (!unsaved_.empty() && mode_ == Mode::kPaused) {
        save();
        if (!unsaved_.empty()) {
            report("cannot save to " + path().string() + ": " + describe(db_, lastCode_) +
                   "; the changes of this session that were not saved yet are lost");
        }
    }
    close();
}

// The player's data is never written through a link to somewhere else; a
// linked data directory is fine.
bool SqlitePreferenceBackend::refuseLinkedFile() {
    if (!files_.isSymbolicLink()) {
        return true;
    }
    report("cannot open " + path().string() + ": it is a symbolic link" + kNotSaved + kUntouched);
    runFromMemory();
    return false;
}

bool SqlitePreferenceBackend::openUsableFile() {
    const std::string where = path().string();
    files_.createFile();
    foreignLogStays_ = !setAsideForeignLogs();
    walExisted_ = files_.walExists();
    std::string problem;
    Verdict verdict = open(problem);
    if ((verdict == Verdict::kDamaged || verdict == Verdict::kForeign) && walExisted_ &&
        readsWithoutItsLog()) {
        verdict = Verdict::kOurs;
    }
    if (verdict == Verdict::kDamaged || verdict == Verdict::kForeign) {
        if (!setAside(verdict, problem)) {
            return false;
        }
        verdict = open(problem);
        if (verdict != Verdict::kOurs) {
            report("cannot create " + where + ": " + problem + kNotSaved);
            runFromMemory();
            return false;
        }
    }
    if (verdict == Verdict::kUnreadable && files_.exists() && !unwritableReason().empty()) {
        std::string readOnlyProblem;
        if (openReadOnly(readOnlyProblem) == Verdict::kOurs) {
            verdict = Verdict::kOurs;
        }
    }
    switch (verdict) {
        case Verdict::kOurs:
            return true;
        case Verdict::kTooNew:
            report("cannot use " + where + ": it was saved by a newer version of the game" + kNotSaved +
                   kUntouched);
            break;
        default:
            if (!files_.exists()) {
                report("cannot create " + where + ": " + problem + kNotSaved);
            } else {
                report("cannot read " + where + ": " + problem + kNotSaved + kUntouched);
            }
            break;
    }
    runFromMemory();
    return false;
}

bool SqlitePreferenceBackend::setAsideForeignLogs() {
    bool allMoved = true;
    for (const auto& [log, mismatch] :
         {std::pair{files_.journal(), StoreCheck::journalMismatch(path(), files_.journal())},
          std::pair{files_.wal(), StoreCheck::walMismatch(path(), files_.wal())}}) {
        if (mismatch) {
            const StoreFiles::Moved moved = files_.moveLogAside(log);
            logSetAside(log, *mismatch, moved);
            allMoved = allMoved && moved.problem.empty();
        }
    }
    return allMoved;
}

// A log whose replay turns an intact save into a damaged or foreign one is
// not the save's own: the save is read as it is without it.
bool SqlitePreferenceBackend::readsWithoutItsLog() {
    closeAsFound();
    const StoreFiles::Moved moved = files_.moveLogAside(files_.wal());
    if (!moved.problem.empty()) {
        return false;
    }
    walExisted_ = false;
    std::string problem;
    if (open(problem) == Verdict::kOurs) {
        logSetAside(files_.wal(), "without it the save reads as intact", moved);
        return true;
    }
    closeAsFound();
    StoreFiles::putBack(moved, files_.wal());
    walExisted_ = true;
    return false;
}

void SqlitePreferenceBackend::logSetAside(const std::filesystem::path& log, const std::string& reason,
                                          const StoreFiles::Moved& moved) {
    const std::string what =
        "the log " + log.string() + " beside the save does not belong to it (" + reason + ")";
    if (!moved.problem.empty()) {
        report(what + " and cannot be moved aside (" + moved.problem + ")");
        return;
    }
    report(what + "; it was moved to " + moved.to + ", and the save is read as it is");
}

// docs/decisions.md, "A damaged save file is moved aside, never overwritten".
// A damaged file, or another program's, is renamed untouched and a fresh
// store takes its place.
bool SqlitePreferenceBackend::setAside(Verdict verdict, const std::string& problem) {
    const std::string where = path().string();
    closeAsFound();
    const bool damaged = verdict == Verdict::kDamaged;
    const StoreFiles::Moved moved = files_.moveAside(damaged ? ".damaged-" : ".not-ours-");
    if (!moved.problem.empty()) {
        report("cannot use " + where + " (" + problem + ") nor move it aside (" + moved.problem + ")" +
               kNotSaved + kUntouched);
        runFromMemory();
        return false;
    }
    report(std::string(damaged ? "The preferences file " + where + " was damaged (" + problem + ")"
                               : "The file " + where + " is not a save of this game (" + problem + ")") +
           "; it was moved to " + moved.to + " and preferences start from their defaults");
    files_.createFile();
    walExisted_ = false;
    return true;
}

// Writing once now (the store's mark) tells a file we may not write from one
// that is fine, before the player makes any progress.
void SqlitePreferenceBackend::startSaving() {
    const std::string where = path().string();
    // A save only read never has its log folded in or removed at close.
    keepAsFound(db_, sqlite3_db_readonly(db_, "main") == 1);
    files_.makeLogsPrivate();
    struct stat opened {};
    if (::stat(path().c_str(), &opened) == 0) {
        device_ = opened.st_dev;
        inode_ = opened.st_ino;
    }
    mode_ = Mode::kSaving;
    if (sqlite3_db_readonly(db_, "main") == 1 || !setUp()) {
        const bool readOnly = sqlite3_db_readonly(db_, "main") == 1 || meansReadOnly(lastCode_);
        if (readOnly) {
            std::string reason = unwritableReason();
            if (reason.empty()) {
                reason = describe(db_, lastCode_);
            }
            mode_ = Mode::kReadOnly;
            const std::string unread = logUnread_ ? " without the last changes in " + files_.wal().string() +
                                                        ", which cannot be read,"
                                                  : "";
            report("cannot write " + where + ": " + reason + "; saved progress is read" + unread +
                   (logUnread_ ? " and" : ", but") + " progress of this session will not be saved");
        } else {
            mode_ = Mode::kPaused;
            report("cannot save to " + where + ": " + describe(db_, lastCode_) +
                   "; saving is paused, and this session's changes are kept and saved as soon as it works");
        }
    }
    if (!select_) {
        // A new file that could not be set up has no table yet: nothing is stored.
        select_ = Statement(db_, kSelect);
    }
}

void SqlitePreferenceBackend::runFromMemory() {
    closeAsFound();
    mode_ = Mode::kMemoryOnly;
    unsaved_.assign(1, Change{Change::Kind::kRemoveAll, {}, {}});
}

std::string SqlitePreferenceBackend::unwritableReason() const {
    if (::access(path().c_str(), W_OK) != 0 && errno != ENOENT) {
        return systemReason(errno);
    }
    const std::filesystem::path folder = path().parent_path().empty() ? "." : path().parent_path();
    if (::access(folder.c_str(), W_OK) != 0) {
        return systemReason(errno) + " (its folder " + folder.string() + ")";
    }
    return {};
}

// docs/decisions.md, "A save that cannot be written is still read".
// Where nothing can be written, not even the index SQLite keeps beside a
// log to read it: read-only; or with the index in memory, which exclusive
// mode needs a write lock for, so without locks (a file opened read-only
// cannot take one, and one game holds the data directory); or, when the log
// cannot be read at all, the file alone as it is (immutable). A log that is
// not the save's own and could not be moved aside is never read.
SqlitePreferenceBackend::Verdict SqlitePreferenceBackend::openReadOnly(std::string& problem) {
    Verdict verdict = Verdict::kUnreadable;
    for (const Access access : {Access::kReadOnly, Access::kReadOnlyUnlocked, Access::kFileAlone}) {
        if (foreignLogStays_ && access != Access::kFileAlone) {
            continue;
        }
        closeAsFound();
        if ((verdict = open(problem, access)) == Verdict::kOurs) {
            logUnread_ = access == Access::kFileAlone && !foreignLogStays_ && files_.walHoldsAnything();
            break;
        }
    }
    return verdict;
}

SqlitePreferenceBackend::Verdict SqlitePreferenceBackend::open(std::string& problem, Access access) {
    const char* parameters = nullptr;
    switch (access) {
        case Access::kReadWrite:
            break;
        case Access::kReadOnly:
            parameters = "mode=ro";
            break;
        case Access::kReadOnlyUnlocked:
            parameters = "mode=ro&vfs=unix-none";
            break;
        case Access::kFileAlone:
            parameters = "immutable=1";
            break;
    }
    const std::string name = files_.sqliteName(parameters);
    const int flags = parameters != nullptr ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                            : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int code = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) {
        problem = describe(db_, code);
        return meansDamagedFile(code) ? Verdict::kDamaged : Verdict::kUnreadable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file has passed the checks, closing it must neither fold its
    // log into it nor delete the log: a file set aside is kept as found.
    keepAsFound(db_, true);
    if (sqlite3_db_readonly(db_, "main") == 0 || access == Access::kReadOnlyUnlocked) {
        // docs/decisions.md, "The store is held exclusively, and one game runs per data directory".
        // One game per data directory holds the store. Exclusive locking
        // keeps the log's index in memory instead of a -shm file, which a
        // full disk could not grow: the saved values stay readable.
        sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    const StoreCheck check(db_, path());
    problem = check.problem();
    return check.verdict();
}

bool SqlitePreferenceBackend::setUp() {
    files_.createWal();
    // docs/decisions.md, "The preference store syncs at `synchronous=NORMAL`".
    // In WAL mode NORMAL hands every commit to the OS before write returns,
    // so a killed game keeps all it wrote; only a power cut could roll back
    // the last commits (never corrupt the file). FULL would add an fsync per
    // write, which on phone flash can cost a visible frame per coin change.
    const std::string mark = std::string("BEGIN IMMEDIATE; ") + kCreateTable + "; " + SaveIdentity::kGiveOne +
                             "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
    const std::string logBound = "PRAGMA wal_autocheckpoint = " + std::to_string(kLogPages) +
                                 "; PRAGMA journal_size_limit = " + std::to_string(kLogBytes);
    const auto failed = [this] {
        if (sqlite3_get_autocommit(db_) == 0) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return false;
    };
    for (const char* setup :
         {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", logBound.c_str(), mark.c_str()}) {
        if ((lastCode_ = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return failed();
        }
    }
    // The mark's transaction, like every other, holds the save's identity.
    if ((lastCode_ = identity_.prepare(db_)) != SQLITE_OK || (lastCode_ = identity_.stamp()) != SQLITE_DONE ||
        (lastCode_ = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return failed();
    }
    for (auto [text, statement] :
         {std::pair{kSelect, &select_}, std::pair{kUpsert, &upsert_}, std::pair{kDelete, &delete_},
          std::pair{kDeleteAll, &deleteAll_}, std::pair{"BEGIN IMMEDIATE", &begin_},
          std::pair{"COMMIT", &commit_}, std::pair{"ROLLBACK", &rollback_}}) {
        if (*statement) {
            continue;
        }
        *statement = Statement(db_, text);
        if ((lastCode_ = statement->prepared()) != SQLITE_OK) {
            return false;
        }
    }
    // A new store's pages go into the file now, while there is room: a log
    // can be emptied later only into a file that already has them.
    emptyLog();
    ready_ = true;
    return true;
}

void SqlitePreferenceBackend::close() {
    for (Statement* statement : {&select_, &upsert_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) {
        *statement = Statement();
    }
    identity_.close();
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    ready_ = false;
}

void SqlitePreferenceBackend::closeAsFound() {
    close();
    if (!walExisted_) {
        files_.removeEmptyWal();  // made by the checks, not part of what was found
    }
}

void SqlitePreferenceBackend::report(const std::string& message) {
    if (reportError_) {
        reportError_(message);
    }
}

bool SqlitePreferenceBackend::run(Statement& statement) {
    lastCode_ = statement.run();
    return lastCode_ == SQLITE_DONE;
}

void SqlitePreferenceBackend::readFailed(const std::string& key) {
    if (readFailing_) {
        return;
    }
    readFailing_ = true;
    report("cannot read \"" + key + "\" from " + path().string() + ": " + describe(db_, lastCode_));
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
    if (!select_) {
        return std::nullopt;
    }
    std::optional<engine::PreferenceValue> value;
    int code = select_.bindText(1, key);
    if (code == SQLITE_OK) {
        code = select_.step();
    }
    sqlite3_stmt* row = select_.get();
    if (code == SQLITE_ROW) {
        readFailing_ = false;
        const unsigned char* typeText = sqlite3_column_text(row, 0);
        std::string type = typeText != nullptr ? reinterpret_cast<const char*>(typeText) : "";
        int storage = sqlite3_column_type(row, 1);
        if (type == "int" && storage == SQLITE_INTEGER) {
            std::int64_t number = sqlite3_column_int64(row, 1);
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max()) {
                value = static_cast<std::int32_t>(number);
            }
        } else if (type == "float" && storage == SQLITE_FLOAT) {
            double number = sqlite3_column_double(row, 1);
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
    select_.reset();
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
    lastChangeSaved_ = !grouped_ && save();
}

void SqlitePreferenceBackend::endGroup() {
    grouped_ = false;
    if (!unsaved_.empty()) {
        lastChangeSaved_ = save();
    }
}

bool SqlitePreferenceBackend::apply(const Change& change) {
    switch (change.kind) {
        case Change::Kind::kRemoveAll:
            return run(deleteAll_);
        case Change::Kind::kRemove:
            if ((lastCode_ = delete_.bindText(1, change.key)) != SQLITE_OK) {
                return false;
            }
            return run(delete_);
        case Change::Kind::kSet:
            break;
    }
    if ((lastCode_ = upsert_.bindText(1, change.key)) != SQLITE_OK) {
        return false;
    }
    sqlite3_stmt* upsert = upsert_.get();
    if (const auto* number = std::get_if<std::int32_t>(&change.value)) {
        sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 3, *number);
    } else {
        sqlite3_bind_text(upsert, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(upsert, 3, static_cast<double>(std::get<float>(change.value)));
    }
    return run(upsert_);
}

bool SqlitePreferenceBackend::save() {
    if (mode_ != Mode::kSaving && mode_ != Mode::kPaused) {
        return false;
    }
    // docs/decisions.md, "A save removed during play is said once".
    if (fileGone()) {
        // Whatever is at the name now is someone else's: closing must not
        // fold a log into it or delete one.
        keepAsFound(db_, true);
        mode_ = Mode::kReadOnly;
        report("the save file " + path().string() +
               " was removed while the game was running; progress of this session will not be saved");
        return false;
    }
    bool saved = commitUnsaved();
    // The log may hold the last free bytes of the disk: folded into the file
    // and emptied, it makes room for the retry.
    if (!saved && emptyLog()) {
        saved = commitUnsaved();
    }
    if (!saved) {
        if (mode_ == Mode::kSaving) {
            mode_ = Mode::kPaused;
            report("cannot save to " + path().string() + ": " + describe(db_, lastCode_) +
                   "; saving is paused, and this session's changes are kept and saved as soon as it works");
        }
        return false;
    }
    unsaved_.clear();
    if (mode_ == Mode::kPaused) {
        mode_ = Mode::kSaving;
        report("saving to " + path().string() + " works again; every change of this session is saved");
    }
    return true;
}

bool SqlitePreferenceBackend::fileGone() const {
    struct stat now {};
    if (::stat(path().c_str(), &now) != 0) {
        return errno == ENOENT || errno == ENOTDIR;
    }
    return inode_ != 0 && (now.st_dev != device_ || now.st_ino != inode_);
}

bool SqlitePreferenceBackend::emptyLog() {
    const int failure = lastCode_;
    const bool emptied =
        sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
    lastCode_ = failure;
    return emptied;
}

bool SqlitePreferenceBackend::commitUnsaved() {
    // Everything still unsaved goes in one transaction with the newest
    // change, oldest first: the file only ever holds a state the player had.
    bool saved = (ready_ || setUp()) && run(begin_);
    if (saved) {
        for (const Change& change : unsaved_) {
            if (!(saved = apply(change))) {
                break;
            }
        }
        if (saved) {
            saved = (lastCode_ = identity_.stamp()) == SQLITE_DONE && run(commit_);
        }
        if (!saved) {
            const int failure = lastCode_;
            if (sqlite3_get_autocommit(db_) == 0) {
                run(rollback_);
            }
            lastCode_ = failure;
        }
    }
    return saved;
}

void SqlitePreferenceBackend::write(const std::string& key, const engine::PreferenceValue& value) {
    record(Change{Change::Kind::kSet, key, value});
}

void SqlitePreferenceBackend::remove(const std::string& key) {
    record(Change{Change::Kind::kRemove, key, {}});
}

void SqlitePreferenceBackend::removeAll() { record(Change{Change::Kind::kRemoveAll, {}, {}}); }

void SqlitePreferenceBackend::flush() {
    if (!unsaved_.empty() && !grouped_) {
        save();
    }
}

}  // namespace platform
