#pragma once

#include <string>

struct sqlite3;

namespace platform {

// Tells, by reading only, whether an open database is a store of this game:
// intact, marked as ours (or an unmarked store of an earlier build, known by
// its one table), and of a layout this build knows.
class StoreInspection {
public:
    enum class Verdict { kOurs, kDamaged, kForeign, kUnreadable, kTooNew };

    // Marks a file as our store (`PRAGMA application_id`), "STMP".
    static constexpr int kApplicationId = 0x53544d50;
    // The layout of the store (`PRAGMA user_version`).
    static constexpr int kSchemaVersion = 1;

    explicit StoreInspection(sqlite3* db);

    Verdict verdict() const { return verdict_; }
    // Why it is not ours, in a few words; empty for kOurs and kTooNew.
    const std::string& problem() const { return problem_; }

private:
    Verdict inspect();
    Verdict failed(int code);

    sqlite3* db_;
    std::string problem_;
    Verdict verdict_;
};

}  // namespace platform
