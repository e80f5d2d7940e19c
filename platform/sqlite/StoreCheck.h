#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace platform {

// Tells, by reading only, whether an open database is a store of this game:
// intact, marked as ours (or an unmarked store of an earlier build, known by
// its one table), and of a layout this build knows.
class StoreCheck {
public:
    enum class Verdict { kOurs, kDamaged, kForeign, kUnreadable, kTooNew };

    // Marks a file as our store (`PRAGMA application_id`), "STMP".
    static constexpr int kApplicationId = 0x53544d50;
    // The layout of the store (`PRAGMA user_version`).
    static constexpr int kSchemaVersion = 1;

    // `db` is open on `file`.
    StoreCheck(sqlite3* db, const std::filesystem::path& file);

    // Before the file is opened: why a log beside it cannot belong to it, by
    // the logs' and the file's headers; nothing when it may.
    static std::optional<std::string> journalMismatch(const std::filesystem::path& file,
                                                      const std::filesystem::path& journal);
    static std::optional<std::string> walMismatch(const std::filesystem::path& file,
                                                  const std::filesystem::path& wal);

    Verdict verdict() const { return verdict_; }
    // Why it is not ours, in a few words; empty for kOurs and kTooNew.
    const std::string& problem() const { return problem_; }

private:
    Verdict examine();
    Verdict failed(int code);
    // A file cut short reads as a smaller, valid store without a word from
    // SQLite: its length must be whole pages, as many as its header says.
    bool cutShort();

    sqlite3* db_;
    std::filesystem::path file_;
    std::string problem_;
    Verdict verdict_;
};

}  // namespace platform
