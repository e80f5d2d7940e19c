#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/StoreTest.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"

namespace {

using engine::PreferenceValue;
using platform::SqlitePreferenceBackend;
using ::testing::HasSubstr;
using ::testing::Optional;

using SqlitePreferenceBackendTest = stampede_test::StoreTest;

// Values go to disk and come back with their bits and their alternative; a
// whole-number float must not come back as an int.
TEST_F(SqlitePreferenceBackendTest, ValuesSurviveReopenWithTheirType) {
    const std::vector<std::pair<std::string, PreferenceValue>> cases = {
        {"zero int", 0},
        {"coins", 1250},
        {"negative", -7},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"whole float", 3.0f},
        {"float zero", 0.0f},
        {"negative zero", -0.0f},
        {"volume", 0.35f},
        {"smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"infinity", -std::numeric_limits<float>::infinity()},
    };
    {
        auto store = open();
        for (const auto& [key, value] : cases) {
            store->write(key, value);
        }
    }
    auto store = open();
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        auto back = store->read(key);
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(back->index(), value.index());
        if (const auto* number = std::get_if<float>(&value)) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(*back)),
                      std::bit_cast<std::uint32_t>(*number));
        } else {
            EXPECT_EQ(std::get<std::int32_t>(*back), std::get<std::int32_t>(value));
        }
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(SqlitePreferenceBackendTest, NanIsKeptAsAFloat) {
    open()->write("nan", std::numeric_limits<float>::quiet_NaN());
    auto back = open()->read("nan");
    ASSERT_TRUE(back.has_value());
    ASSERT_TRUE(std::holds_alternative<float>(*back));
    EXPECT_TRUE(std::isnan(std::get<float>(*back)));
}

TEST_F(SqlitePreferenceBackendTest, OverwriteReplacesValueAndType) {
    auto store = open();
    store->write("speed", 2);
    store->write("speed", 2.5f);
    EXPECT_THAT(store->read("speed"), Optional(PreferenceValue(2.5f)));
    store->write("speed", 4);
    store.reset();
    EXPECT_THAT(open()->read("speed"), Optional(PreferenceValue(4)));
}

TEST_F(SqlitePreferenceBackendTest, RemoveAndRemoveAllPersist) {
    {
        auto store = open();
        store->write("a", 1);
        store->write("b", 2.0f);
        store->write("c", 3);
        store->remove("b");
        store->remove("never written");
        EXPECT_EQ(store->read("b"), std::nullopt);
        EXPECT_THAT(store->read("a"), Optional(PreferenceValue(1)));
    }
    {
        auto store = open();
        EXPECT_EQ(store->read("b"), std::nullopt);
        EXPECT_THAT(store->read("c"), Optional(PreferenceValue(3)));
        store->removeAll();
        EXPECT_EQ(store->read("a"), std::nullopt);
        store->write("after", 9);
    }
    auto store = open();
    EXPECT_EQ(store->read("a"), std::nullopt);
    EXPECT_EQ(store->read("c"), std::nullopt);
    EXPECT_THAT(store->read("after"), Optional(PreferenceValue(9)));
    EXPECT_TRUE(reports_.empty());
}

// Keys are data, never SQL: each is stored verbatim and only under itself.
TEST_F(SqlitePreferenceBackendTest, KeysAreStoredVerbatim) {
    const std::vector<std::string> keys = {
        "coins'; DROP TABLE preferences; --",
        "\" OR 1=1 --",
        "x' OR key LIKE '%",
        "%",
        "",
        "skin 3 ✓ ünïcode",
        std::string("nul\0inside", 10),
        "?1",
    };
    {
        auto store = open();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            store->write(keys[i], static_cast<std::int32_t>(i));
        }
        store->remove("nul");  // a prefix of the key with the NUL byte
        store->remove("x");
    }
    auto store = open();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_THAT(store->read(keys[i]), Optional(PreferenceValue(static_cast<std::int32_t>(i)))) << i;
    }
    EXPECT_EQ(store->read("coins"), std::nullopt);
    EXPECT_EQ(store->read("nul"), std::nullopt);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(SqlitePreferenceBackendTest, FilesAreReadableByTheUserOnly) {
    ::umask(022);
    auto store = open();
    store->write("coins", 1);
    EXPECT_EQ(mode(file()), 0600u);
    // The write-ahead log holds the freshest values while the game runs.
    EXPECT_EQ(mode(file().string() + "-wal"), 0600u);
}

TEST_F(SqlitePreferenceBackendTest, CreatesMissingDataDirectory) {
    auto nested = dir_.path() / "xdg" / "stampede" / SqlitePreferenceBackend::kFileName;
    {
        SqlitePreferenceBackend store(nested, [this](const std::string& m) { reports_.push_back(m); });
        EXPECT_TRUE(store.persistent());
        store.write("coins", 5);
    }
    EXPECT_EQ(mode(nested.parent_path()), 0700u);
    SqlitePreferenceBackend again(nested, {});
    EXPECT_THAT(again.read("coins"), Optional(PreferenceValue(5)));
    EXPECT_TRUE(reports_.empty());
}

// What a damaged file can look like at open. Each is kept byte for byte
// under a new name, reported once, and the store starts empty and works.
struct DamageCase {
    const char* name;
    std::string (*make)(const std::filesystem::path& scratch);
    friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

std::string garbageBytes(const std::filesystem::path&) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) {
        bytes.push_back(static_cast<char>((i * 7919 + 13) % 251));
    }
    return bytes;
}

std::string sqliteHeaderThenGarbage(const std::filesystem::path& scratch) {
    std::string bytes = std::string("SQLite format 3", 16) + garbageBytes(scratch);
    bytes.resize(4096, '\x5a');
    return bytes;
}

std::string emptyLookingText(const std::filesystem::path&) { return "coins=100\nvolume=0.5\n"; }

std::string realDatabaseCutShort(const std::filesystem::path& scratch) {
    {
        SqlitePreferenceBackend store(scratch, {});
        for (int i = 0; i < 400; ++i) {
            store.write("key number " + std::to_string(i) + std::string(40, 'k'), i);
        }
    }
    std::string bytes;
    {
        std::ifstream in(scratch, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// A real store cut by a byte or two in its last page, which SQLite reads
// without a complaint as a store holding other values.
std::string storeCutBy(const std::filesystem::path& scratch, std::size_t bytes) {
    SqlitePreferenceBackend(scratch, {}).write("coins", 768);
    std::ifstream in(scratch, std::ios::binary);
    std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    whole.resize(whole.size() - bytes);
    return whole;
}

std::string storeCutByOneByte(const std::filesystem::path& scratch) { return storeCutBy(scratch, 1); }
std::string storeCutByTwoBytes(const std::filesystem::path& scratch) { return storeCutBy(scratch, 2); }

// The first row of SQLite's integrity check of `file`, or nothing.
std::string integrityReport(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string report;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA quick_check",
            [](void* out, int, char** columns, char**) {
                if (static_cast<std::string*>(out)->empty() && columns[0] != nullptr)
                    *static_cast<std::string*>(out) = columns[0];
                return 0;
            },
            &report, nullptr);
    }
    sqlite3_close(db);
    return report;
}

// Valid pages but for one whose cells point outside it, which only the
// integrity check finds, and describes over several lines.
std::string failsTheIntegrityCheck(const std::filesystem::path& scratch) {
    {
        SqlitePreferenceBackend store(scratch, {});
        for (int i = 0; i < 400; ++i)
            store.write("key number " + std::to_string(i) + std::string(40, 'k'), i);
    }
    std::ifstream in(scratch, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The first leaf page whose cell pointers, broken, the check reports.
    for (std::size_t page = 2; page * 4096 <= whole.size(); ++page) {
        std::string bytes = whole;
        for (std::size_t i = (page - 1) * 4096 + 8; i < (page - 1) * 4096 + 16; ++i) bytes[i] = '\xff';
        std::ofstream(scratch, std::ios::binary | std::ios::trunc) << bytes;
        if (integrityReport(scratch).find('\n') != std::string::npos) return bytes;
    }
    return {};
}

std::string someoneElsesDatabase(const std::filesystem::path& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(
        db, "CREATE TABLE preferences (name TEXT, data BLOB); INSERT INTO preferences VALUES ('a', x'00')",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::ifstream in(scratch, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Another program's valid database at our path, which it would be wrong to
// extend with our table.
std::string foreignDatabase(const std::filesystem::path& scratch, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::ifstream in(scratch, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string notesDatabase(const std::filesystem::path& scratch) {
    return foreignDatabase(scratch, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me')");
}

std::string ourLayoutOtherProgram(const std::filesystem::path& scratch) {
    return foreignDatabase(
        scratch,
        "PRAGMA application_id = 1234;"
        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"
        " WITHOUT ROWID; INSERT INTO preferences VALUES ('coins', 'int', 5)");
}

std::string ourTableAmongOthers(const std::filesystem::path& scratch) {
    return foreignDatabase(
        scratch,
        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"
        " WITHOUT ROWID; CREATE TABLE accounts (name TEXT)");
}

std::string walModeForeignDatabase(const std::filesystem::path& scratch) {
    return foreignDatabase(scratch,
                           "PRAGMA journal_mode = WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1)");
}

class DamagedFileTest : public SqlitePreferenceBackendTest,
                        public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideReportedOnceAndTheStoreStartsEmpty) {
    const std::string damaged = GetParam().make(dir_.path() / "scratch.sqlite");
    ASSERT_FALSE(damaged.empty());
    writeFile(file(), damaged);

    {
        auto store = open();
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_THAT(reports_[0], HasSubstr(file().string()));
        EXPECT_EQ(reports_[0].find('\n'), std::string::npos) << "one line: " << reports_[0];
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->read("coins"), std::nullopt);
        EXPECT_EQ(store->read("key number 1" + std::string(40, 'k')), std::nullopt);
        store->write("coins", 7);
    }

    auto copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_THAT(reports_[0], HasSubstr(copies[0]));
    const std::string kept = contents(dir_.path() / copies[0]);
    EXPECT_EQ(kept.size(), damaged.size());
    EXPECT_TRUE(kept == damaged) << "the damaged file was changed";

    // The fresh store is healthy: reopening reports nothing and keeps data.
    auto store = open();
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_THAT(store->read("coins"), Optional(PreferenceValue(7)));
    EXPECT_EQ(mode(file()), 0600u);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedFileTest,
                         ::testing::Values(DamageCase{"GarbageBytes", garbageBytes},
                                           DamageCase{"HeaderThenGarbage", sqliteHeaderThenGarbage},
                                           DamageCase{"TextFile", emptyLookingText},
                                           DamageCase{"DatabaseCutShort", realDatabaseCutShort},
                                           DamageCase{"StoreCutByOneByte", storeCutByOneByte},
                                           DamageCase{"StoreCutByTwoBytes", storeCutByTwoBytes},
                                           DamageCase{"FailsTheIntegrityCheck", failsTheIntegrityCheck},
                                           DamageCase{"SomeoneElsesDatabase", someoneElsesDatabase},
                                           DamageCase{"AnotherProgramsTables", notesDatabase},
                                           DamageCase{"OurLayoutOtherApplicationId", ourLayoutOtherProgram},
                                           DamageCase{"OurTableAmongOthers", ourTableAmongOthers},
                                           DamageCase{"ForeignInWalMode", walModeForeignDatabase}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SqlitePreferenceBackendTest, RepeatedDamageKeepsEveryCopy) {
    writeFile(file(), garbageBytes({}));
    open();
    writeFile(file(), "second");
    open();
    EXPECT_EQ(reports_.size(), 2u);
    ASSERT_EQ(damagedCopies().size(), 2u);
}

// The log beside a damaged file belongs to it: it is kept under the matching
// name, not left for the new store to pick up.
TEST_F(SqlitePreferenceBackendTest, LogOfDamagedFileMovesWithIt) {
    const std::string log = "not a log either" + garbageBytes({});
    writeFile(file(), garbageBytes({}));
    writeFile(file().string() + "-wal", log);

    open()->write("coins", 1);
    ASSERT_EQ(reports_.size(), 1u);
    auto copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(contents(dir_.path() / (copies[0] + "-wal")) == log);
    EXPECT_THAT(open()->read("coins"), Optional(PreferenceValue(1)));
    EXPECT_EQ(reports_.size(), 1u);
}

// A crash left the store with its log, then the store itself got damaged.
// Both are kept exactly as found: the log is not folded into the damaged
// file nor deleted when the checks close it.
TEST_F(SqlitePreferenceBackendTest, DamagedFileAndItsLiveLogAreKeptAsFound) {
    {
        auto store = open();
        for (int i = 0; i < 400; ++i) {
            store->write("key number " + std::to_string(i) + std::string(40, 'k'), i);
        }
    }
    std::string damaged;
    std::string log;
    {
        auto store = open();
        store->write("coins", 99);
        damaged = contents(file());
        log = contents(file().string() + "-wal");
    }
    ASSERT_FALSE(log.empty());
    damaged.resize(damaged.size() / 2);
    writeFile(file(), damaged);
    writeFile(file().string() + "-wal", log);
    std::filesystem::remove(file().string() + "-shm");

    auto store = open();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(store->read("coins"), std::nullopt);
    auto copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(contents(dir_.path() / copies[0]) == damaged);
    EXPECT_TRUE(contents(dir_.path() / (copies[0] + "-wal")) == log);
}

// When no file can be used at all the session still works from memory.
TEST_F(SqlitePreferenceBackendTest, UnusableLocationFallsBackToMemory) {
    writeFile(dir_.path() / "not-a-directory", "x");
    SqlitePreferenceBackend store(dir_.path() / "not-a-directory" / SqlitePreferenceBackend::kFileName,
                                  [this](const std::string& m) { reports_.push_back(m); });
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_THAT(reports_[0], HasSubstr("cannot create"));
    EXPECT_THAT(reports_[0], HasSubstr("will not be saved"));

    store.write("coins", 3);
    store.write("gone", 1);
    store.remove("gone");
    EXPECT_THAT(store.read("coins"), Optional(PreferenceValue(3)));
    EXPECT_EQ(store.read("gone"), std::nullopt);
    store.removeAll();
    store.flush();
    EXPECT_EQ(store.read("coins"), std::nullopt);
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_EQ(contents(dir_.path() / "not-a-directory"), "x");
}

}  // namespace
