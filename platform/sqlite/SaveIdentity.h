#pragma once

#include <cstdint>
#include <string>

#include "platform/sqlite/Statement.h"
#include "platform/sqlite/StoreFiles.h"

struct sqlite3;

namespace platform {

// docs/decisions.md, "A log that is not the save's own is moved aside, never played in".
// Sixteen random bytes of a save's own, by which a log beside it is known to
// be its own. They are a row of the preferences table under a key no
// preference can have (a blob: the game's keys are text), so the page a
// change rewrites is the page that holds them, at no cost. Each write
// transaction also stamps the row (a count after the bytes), so that every
// transaction in the log holds them even when the change is on another page
// of a large table.
class SaveIdentity {
public:
    static constexpr std::size_t kSize = 16;

    // Gives a save that has none its identity; run inside the store's
    // set-up transaction. Its type column says 'int' because the table
    // takes no other; no preference read ever reaches the row.
    static constexpr const char* kGiveOne =
        "INSERT OR IGNORE INTO preferences (key, type, value)"
        " VALUES (CAST('save identity' AS BLOB), 'int', randomblob(16))";

    // The identity the file holds by itself, its log left out; empty when it
    // has none (a new save, one of an earlier version, or a file SQLite
    // cannot read).
    static std::string inFile(const StoreFiles& files);

    // Reads the save's identity on the store's connection, after the set-up,
    // and prepares the stamp. SQLITE_OK or the failure.
    int prepare(sqlite3* db);
    // Inside a write transaction. SQLITE_DONE or the failure.
    int stamp();
    // Lets go of the connection.
    void close() { stamp_ = Statement(); }

private:
    Statement stamp_;
    std::string row_;  // the identity, then the count of stamps
    std::uint64_t stamps_ = 0;
};

}  // namespace platform
