#include "platform/sqlite/SaveIdentity.h"

#include <sqlite3.h>

namespace platform {

namespace {

constexpr const char* kSelect = "SELECT value FROM preferences WHERE key = CAST('save identity' AS BLOB)";
constexpr const char* kStamp = "UPDATE preferences SET value = ?1 WHERE key = CAST('save identity' AS BLOB)";

// The row's value as it is stored: the identity, then (once stamped) the count.
std::string storedRow(sqlite3* db, int& code) {
    Statement select(db, kSelect);
    std::string row;
    if ((code = select.prepared()) != SQLITE_OK) return row;
    code = select.step();
    if (code == SQLITE_ROW && sqlite3_column_type(select.get(), 0) == SQLITE_BLOB) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select.get(), 0));
        if (bytes != nullptr)
            row.assign(bytes, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
    }
    code = code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
    return row;
}

}  // namespace

std::string SaveIdentity::inFile(const StoreFiles& files) {
    sqlite3* db = nullptr;
    std::string row;
    const std::string name = files.sqliteName("immutable=1");
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                        nullptr) == SQLITE_OK) {
        int failure = SQLITE_OK;  // a file SQLite cannot read has no identity to check a log by
        row = storedRow(db, failure);
    }
    sqlite3_close_v2(db);
    return row.size() >= kSize ? row.substr(0, kSize) : std::string();
}

int SaveIdentity::prepare(sqlite3* db) {
    int code = SQLITE_OK;
    row_ = storedRow(db, code);
    if (code != SQLITE_OK) return code;
    if (row_.size() < kSize) return SQLITE_OK;  // none to stamp: the save is not checked
    stamps_ = 0;
    for (std::size_t at = kSize; at < row_.size() && at < kSize + 8; ++at) {
        stamps_ = (stamps_ << 8) | static_cast<unsigned char>(row_[at]);
    }
    row_.resize(kSize + 8);
    stamp_ = Statement(db, kStamp);
    return stamp_.prepared();
}

int SaveIdentity::stamp() {
    if (!stamp_) return SQLITE_DONE;
    ++stamps_;
    for (std::size_t at = 0; at < 8; ++at) {
        row_[kSize + at] = static_cast<char>((stamps_ >> (8 * (7 - at))) & 0xff);
    }
    const int code = stamp_.bindBlob(1, row_);
    return code != SQLITE_OK ? code : stamp_.run();
}

}  // namespace platform
