#include "platform/sqlite/StoreInspection.h"

#include <sqlite3.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/sqlite/SqliteErrors.h"
#include "platform/sqlite/Statement.h"

namespace platform {

StoreInspection::StoreInspection(sqlite3* db) : db_(db), verdict_(inspect()) {}

StoreInspection::Verdict StoreInspection::failed(int code) {
    problem_ = describe(db_, code);
    return meansDamagedFile(code) ? Verdict::kDamaged : Verdict::kUnreadable;
}

StoreInspection::Verdict StoreInspection::inspect() {
    std::string verdict;
    int code = eachRow(db_, "PRAGMA quick_check", [&](std::string line) {
        if (line != "ok" && verdict.empty()) verdict = std::move(line);
    });
    if (code != SQLITE_DONE) {
        return failed(code);
    }
    if (!verdict.empty()) {
        problem_ = "integrity check: " + verdict;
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
