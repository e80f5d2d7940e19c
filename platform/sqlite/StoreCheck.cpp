#include "platform/sqlite/StoreCheck.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sqlite/SaveIdentity.h"
#include "platform/sqlite/SqliteErrors.h"
#include "platform/sqlite/Statement.h"
#include "platform/sqlite/StoreFiles.h"
#include "platform/sqlite/WriteAheadLog.h"

namespace platform {

namespace {

std::uint32_t bigEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

// SQLite's report names the database on a line of its own, then one line
// per problem: the player reads the first problem, on the line of the message.
std::string firstProblem(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= report.size()) {
        const std::size_t end = std::min(report.find('\n', start), report.size());
        std::string line = report.substr(start, end - start);
        if (!line.empty() && !line.starts_with("*** in database")) lines.push_back(std::move(line));
        start = end + 1;
    }
    if (lines.empty()) return report;
    if (lines.size() == 1) return lines[0];
    return lines[0] + " (and " + std::to_string(lines.size() - 1) + " more)";
}

// The first bytes of a file, as many as it has up to `count`.
std::string head(const std::filesystem::path& file, std::size_t count) {
    std::string bytes(count, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

std::uint32_t bigEndianAt(const std::string& bytes, std::size_t at, int count) {
    return bigEndian(reinterpret_cast<const unsigned char*>(bytes.data()) + at, count);
}

struct DatabaseHeader {
    bool empty = true;   // no database yet: a new store
    bool valid = false;  // a database header we can read
    std::uint32_t pageSize = 0;
    bool logsAhead = false;  // in WAL mode
};

DatabaseHeader databaseHeader(const std::filesystem::path& file) {
    DatabaseHeader header;
    const std::string bytes = head(file, 100);
    header.empty = bytes.empty();
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    if (bytes.size() < 100 || std::string_view(bytes).substr(0, 16) != kMagic) return header;
    header.valid = true;
    header.pageSize = bigEndianAt(bytes, 16, 2) == 1 ? 65536 : bigEndianAt(bytes, 16, 2);
    header.logsAhead = bytes[18] == 2 && bytes[19] == 2;
    return header;
}

}  // namespace

std::optional<std::string> StoreCheck::journalMismatch(const std::filesystem::path& file,
                                                       const std::filesystem::path& journal) {
    // Only a hot journal is ever played back: it starts with its magic.
    const std::string bytes = head(journal, 28);
    constexpr std::string_view kMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    if (bytes.size() < 28 || std::string_view(bytes).substr(0, 8) != kMagic) return std::nullopt;
    // The store's own set-up writes its first page through a journal before it
    // switches to its write-ahead log; a game killed then leaves a journal of an
    // empty database beside a file of at most that page. Playing it back only
    // empties the new file again, so it is left to SQLite.
    std::error_code noFile;
    const auto size = std::filesystem::file_size(file, noFile);
    if (bigEndianAt(bytes, 16, 4) == 0 && (noFile || size <= bigEndianAt(bytes, 24, 4))) return std::nullopt;
    const DatabaseHeader header = databaseHeader(file);
    if (header.empty || header.logsAhead) return "the save keeps a write-ahead log, never a rollback journal";
    if (header.valid && bigEndianAt(bytes, 24, 4) != header.pageSize) return "its pages are of another size";
    return std::nullopt;
}

std::optional<std::string> StoreCheck::walMismatch(const std::filesystem::path& file,
                                                   const std::filesystem::path& wal) {
    const WriteAheadLog log(wal);
    if (!log.recognised()) return std::nullopt;  // empty, or nothing SQLite plays back
    const DatabaseHeader header = databaseHeader(file);
    if (header.valid && log.pageSize() != header.pageSize) return "its pages are of another size";
    // docs/decisions.md, "A log that is not the save's own is moved aside, never played in".
    // Every transaction the store commits holds the save's identity; a save
    // of an earlier version has none, and its log is played in unchecked.
    const std::string identity = SaveIdentity::inFile(StoreFiles(file));
    if (identity.empty()) return std::nullopt;
    const WriteAheadLog::Replay replay = log.replay(identity);
    if (replay.transactions > 0 && !replay.holds) return "it was written for another save";
    return std::nullopt;
}

StoreCheck::StoreCheck(sqlite3* db, const std::filesystem::path& file)
    : db_(db), file_(file), verdict_(examine()) {}

// docs/decisions.md, "A save cut short by part of a page is damaged".
bool StoreCheck::cutShort() {
    std::error_code error;
    const auto size = std::filesystem::file_size(file_, error);
    unsigned char header[100] = {};
    std::ifstream in(file_, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    if (error || in.gcount() != sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        return false;  // empty (a new store), or not a database: SQLite says which
    }
    const std::uint32_t pageSize = bigEndian(header + 16, 2) == 1 ? 65536 : bigEndian(header + 16, 2);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        return false;  // a broken header, which SQLite reports itself
    }
    if (size % pageSize != 0) {
        problem_ = "its size, " + std::to_string(size) + " bytes, is not a whole number of " +
                   std::to_string(pageSize) + "-byte pages";
        return true;
    }
    // The page count is only valid while the change counter matches it, and
    // says nothing while a log holds pages: a game killed while folding its
    // log in leaves the file's first page ahead of the others.
    const std::uint32_t pages = bigEndian(header + 28, 4);
    std::error_code noLog;
    const bool logged = std::filesystem::file_size(file_.string() + "-wal", noLog) > 0 && !noLog;
    if (!logged && pages != 0 && bigEndian(header + 24, 4) == bigEndian(header + 92, 4) &&
        size < std::uintmax_t{pages} * pageSize) {
        problem_ = "it is shorter than the " + std::to_string(pages) + " pages its header counts";
        return true;
    }
    return false;
}

StoreCheck::Verdict StoreCheck::failed(int code) {
    problem_ = describe(db_, code);
    return meansDamagedFile(code) ? Verdict::kDamaged : Verdict::kUnreadable;
}

StoreCheck::Verdict StoreCheck::examine() {
    if (cutShort()) {
        return Verdict::kDamaged;
    }
    std::string verdict;
    // docs/decisions.md, "Only a damaged save is set aside; everything else is kept and told".
    int code = eachRow(db_, "PRAGMA quick_check", [&](std::string line) {
        if (line != "ok" && verdict.empty()) verdict = std::move(line);
    });
    // The check may end in an error after the problems it found: those say more.
    if (code != SQLITE_DONE && (verdict.empty() || !meansDamagedFile(code))) {
        return failed(code);
    }
    if (!verdict.empty()) {
        problem_ = "integrity check: " + firstProblem(verdict);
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
            problem_ = "its table is missing or changed";
            return Verdict::kDamaged;
        }
        return Verdict::kOurs;
    }
    if (applicationId != "0") {
        problem_ = "it belongs to another program";
        return Verdict::kForeign;
    }
    // Unmarked: a new file, or a store of a build from before the mark,
    // known by its one table. The mark is added on the first write.
    if (objects.empty() || (version == "0" && ourLayout && objects.size() == 1)) {
        return Verdict::kOurs;
    }
    problem_ = "it is another program's database";
    return Verdict::kForeign;
}

}  // namespace platform
