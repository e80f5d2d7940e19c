#pragma once

#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// One prepared statement, finalized with its owner. Made once and run many
// times: each run leaves it reset and unbound, ready for the next.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_OK when the statement was prepared.
    int prepared() const { return prepared_; }
    explicit operator bool() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }

    int bindText(int index, const std::string& text);
    int bindBlob(int index, const std::string& bytes);
    // Runs a statement that returns no rows: SQLITE_DONE or the failure.
    int run();
    // Steps once (SQLITE_ROW, SQLITE_DONE or the failure); reset() ends the run.
    int step();
    void reset();

private:
    sqlite3_stmt* statement_ = nullptr;
    int prepared_ = 0;
};

// Runs a read-only query and hands each row's first column, as text, to
// `row`. Returns SQLITE_DONE or the failure.
int eachRow(sqlite3* db, const char* sql, const std::function<void(std::string)>& row);

}  // namespace platform
