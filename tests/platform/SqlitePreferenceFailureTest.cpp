// What the store does when the file or the disk under it lets it down: the
// player's saved data is never lost nor set aside when it is intact.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/FullDiskVfs.h"
#include "platform/StoreTest.h"
#include "platform/Unprivileged.h"
#include "support/WebSkips.h"

namespace {

using engine::PreferenceValue;
using platform::SqlitePreferenceBackend;
using ::testing::HasSubstr;
using ::testing::Optional;
using Mode = SqlitePreferenceBackend::Mode;

class StoreFailureTest : public stampede_test::StoreTest {
protected:
    // A healthy store holding 555 coins, closed as the game closes it.
    void seedCoins() {
        SqlitePreferenceBackend store(file(), {});
        store.write("coins", 555);
    }

    // What a store opened as another user saw, in a few lines the parent can check.
    static std::string session(const std::filesystem::path& file) {
        std::vector<std::string> reports;
        std::string out;
        {
            SqlitePreferenceBackend store(file, [&](const std::string& m) { reports.push_back(m); });
            auto coins = store.read("coins");
            out += "coins=" + (coins ? std::to_string(std::get<std::int32_t>(*coins)) : "none") + "\n";
            out += "mode=" + std::to_string(static_cast<int>(store.mode())) + "\n";
            store.write("coins", 600);
            auto after = store.read("coins");
            out += "after=" + (after ? std::to_string(std::get<std::int32_t>(*after)) : "none") + "\n";
            out += std::string("saved=") + (store.lastChangeSaved() ? "yes" : "no") + "\n";
        }
        out += "reports=" + std::to_string(reports.size()) + "\n";
        for (const auto& report : reports) out += report + "\n";
        return out;
    }

    // Every file in the directory: its name, size and a digest of its bytes.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            if (!entry.is_regular_file()) continue;
            const std::string bytes = contents(entry.path());
            files[entry.path().filename().string()] = std::to_string(bytes.size()) + " bytes, digest " +
                                                      std::to_string(std::hash<std::string>{}(bytes));
        }
        return files;
    }
};

std::string line(Mode mode) { return "mode=" + std::to_string(static_cast<int>(mode)) + "\n"; }

// A save the game may not read or use is someone's progress: it stays as it
// is, the session runs from memory and the player is told once why.
struct UnreadableCase {
    const char* name;
    void (*prepare)(const std::filesystem::path& file);
    const char* reason;
    friend void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }
};

void modeZero(const std::filesystem::path& file) {
    ASSERT_EQ(::chown(file.c_str(), stampede_test::unprivilegedUid(), stampede_test::unprivilegedGid()), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
}

void ownedBySomeoneElse(const std::filesystem::path& file) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can hand a file to another user";
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
}

void directoryWhereTheLogGoes(const std::filesystem::path& file) {
    ASSERT_EQ(::chown(file.c_str(), stampede_test::unprivilegedUid(), stampede_test::unprivilegedGid()), 0);
    std::filesystem::create_directory(file.string() + "-wal");
}

class UnreadableFileTest : public StoreFailureTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, IsLeftAsItIsAndTheSessionRunsFromMemory) {
    STAMPEDE_NEEDS_FORK();
    seedCoins();
    GetParam().prepare(file());
    if (IsSkipped()) return;
    const auto before = snapshot();

    const std::string seen = stampede_test::asUnprivileged(dir_.path(), [&] { return session(file()); });

    EXPECT_THAT(seen,
                HasSubstr("coins=none\n" + line(Mode::kMemoryOnly) + "after=600\nsaved=no\nreports=1\n"));
    EXPECT_THAT(seen, HasSubstr("cannot read " + file().string() + ": " + GetParam().reason));
    EXPECT_THAT(seen, HasSubstr("progress of this session will not be saved"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(damagedCopies().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Unreadable, UnreadableFileTest,
    ::testing::Values(UnreadableCase{"ModeZero", modeZero, "permission denied"},
                      UnreadableCase{"OwnedBySomeoneElse", ownedBySomeoneElse, "permission denied"},
                      UnreadableCase{"DirectoryWhereTheLogGoes", directoryWhereTheLogGoes, "is a directory"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A save the game can read but not write: the progress is there, the
// session's changes stay in memory, and the player hears it at once.
struct ReadOnlyCase {
    const char* name;
    bool ownedByPlayer;
    unsigned mode;
    friend void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }
};

class ReadOnlyFileTest : public StoreFailureTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyFileTest, IsReadAndTheSessionsChangesStayInMemory) {
    STAMPEDE_NEEDS_FORK();
    if (!GetParam().ownedByPlayer && ::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a file to another user";
    seedCoins();
    if (GetParam().ownedByPlayer) {
        ASSERT_EQ(::chown(file().c_str(), stampede_test::unprivilegedUid(), stampede_test::unprivilegedGid()),
                  0);
    }
    ASSERT_EQ(::chmod(file().c_str(), GetParam().mode), 0);
    const std::string stored = contents(file());

    ::umask(022);
    const std::string seen = stampede_test::asUnprivileged(dir_.path(), [&] { return session(file()); });

    EXPECT_THAT(seen, HasSubstr("coins=555\n" + line(Mode::kReadOnly) + "after=600\nsaved=no\nreports=1\n"));
    EXPECT_THAT(seen, HasSubstr("cannot write " + file().string() + ": permission denied"));
    EXPECT_THAT(seen, HasSubstr("will not be saved"));
    EXPECT_TRUE(contents(file()) == stored);
    EXPECT_TRUE(damagedCopies().empty());
    // Whatever SQLite made beside it to read it is the player's alone.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        if (entry.path() != file()) {
            EXPECT_EQ(mode(entry.path()) & 077, 0u) << entry.path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ReadOnly, ReadOnlyFileTest,
                         ::testing::Values(ReadOnlyCase{"ModeReadOnly", true, 0400},
                                           ReadOnlyCase{"SomeoneElsesReadableFile", false, 0644}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StoreFailureTest, FullDiskAtStartStillReadsTheSave) {
    seedCoins();
    stampede_test::FullDiskVfs disk;
    disk.setFull(true);
    {
        auto store = open();
        EXPECT_EQ(store->mode(), Mode::kPaused);
        EXPECT_THAT(store->read("coins"), Optional(PreferenceValue(555)));
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_THAT(reports_[0], HasSubstr("cannot save to " + file().string()));
        EXPECT_THAT(reports_[0], HasSubstr("saving is paused"));

        store->write("coins", 600);
        store->write("gold", 3);
        EXPECT_FALSE(store->lastChangeSaved());
        EXPECT_THAT(store->read("coins"), Optional(PreferenceValue(600)));
        EXPECT_EQ(reports_.size(), 1u);

        disk.setFull(false);
        store->write("music", 0.5f);
        EXPECT_TRUE(store->lastChangeSaved());
        EXPECT_EQ(store->mode(), Mode::kSaving);
        ASSERT_EQ(reports_.size(), 2u);
        EXPECT_THAT(reports_[1], HasSubstr("works again"));
    }
    auto store = open();
    EXPECT_THAT(store->read("coins"), Optional(PreferenceValue(600)));
    EXPECT_THAT(store->read("gold"), Optional(PreferenceValue(3)));
    EXPECT_THAT(store->read("music"), Optional(PreferenceValue(0.5f)));
    EXPECT_EQ(reports_.size(), 2u);
}

TEST_F(StoreFailureTest, DiskFillingUpPausesSavingOnceAndItResumes) {
    stampede_test::FullDiskVfs disk;
    auto store = open();
    store->write("coins", 1);
    disk.setFull(true);
    for (int coins = 2; coins <= 6; ++coins) store->write("coins", coins);
    store->remove("skin");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_THAT(reports_[0], HasSubstr("saving is paused"));
    EXPECT_THAT(store->read("coins"), Optional(PreferenceValue(6)));

    disk.setFull(false);
    store->flush();
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_THAT(reports_[1], HasSubstr("works again"));
    store.reset();
    EXPECT_THAT(open()->read("coins"), Optional(PreferenceValue(6)));
}

TEST_F(StoreFailureTest, ChangesLeftUnsavedAreSavedAtExit) {
    stampede_test::FullDiskVfs disk;
    auto store = open();
    disk.setFull(true);
    store->write("coins", 9);
    disk.setFull(false);
    store.reset();
    EXPECT_THAT(open()->read("coins"), Optional(PreferenceValue(9)));

    // Still full at exit: the player hears what was lost; the file keeps what it had.
    reports_.clear();
    store = open();
    disk.setFull(true);
    store->write("coins", 10);
    store.reset();
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_THAT(reports_[1], HasSubstr("not saved yet are lost"));
    disk.setFull(false);
    EXPECT_THAT(open()->read("coins"), Optional(PreferenceValue(9)));
}

// However little space frees up, the file goes from the state before the
// unsaved changes to the state after them, never to a mix the player never had.
struct PendingCase {
    const char* name;
    std::map<std::string, int> before;
    void (*changes)(SqlitePreferenceBackend& store);
    std::map<std::string, int> after;
    friend void PrintTo(const PendingCase& c, std::ostream* out) { *out << c.name; }
};

class PendingChangesTest : public StoreFailureTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PendingChangesTest, ReachTheFileInOrderOrNotAtAll) {
    const PendingCase& c = GetParam();
    stampede_test::FullDiskVfs disk;
    bool sawAfter = false;
    for (int allowed = 0; allowed < 40 && !sawAfter; ++allowed) {
        SCOPED_TRACE("writes allowed " + std::to_string(allowed));
        const auto where = dir_.path() / std::to_string(allowed) / SqlitePreferenceBackend::kFileName;
        {
            SqlitePreferenceBackend store(where, {});
            for (const auto& [key, value] : c.before) store.write(key, value);
            disk.setFull(true);
            c.changes(store);
            disk.allowWrites(allowed);
            store.flush();
            disk.setFull(true);
        }
        disk.setFull(false);
        SqlitePreferenceBackend store(where, {});
        std::map<std::string, int> found;
        for (const char* key : {"a", "b", "c", "alpha", "zeta"}) {
            if (auto value = store.read(key)) found[key] = std::get<std::int32_t>(*value);
        }
        EXPECT_TRUE(found == c.before || found == c.after) << "a state between the two";
        sawAfter = found == c.after;
    }
    EXPECT_TRUE(sawAfter) << "the changes never reached the file";
}

INSTANTIATE_TEST_SUITE_P(Pending, PendingChangesTest,
                         ::testing::Values(PendingCase{"OverwrittenKey",
                                                       {},
                                                       [](SqlitePreferenceBackend& s) {
                                                           s.write("zeta", 1);
                                                           s.write("alpha", 2);
                                                           s.write("zeta", 3);
                                                       },
                                                       {{"alpha", 2}, {"zeta", 3}}},
                                           PendingCase{"ClearThenWrite",
                                                       {{"a", 1}, {"b", 1}},
                                                       [](SqlitePreferenceBackend& s) {
                                                           s.write("a", 5);
                                                           s.removeAll();
                                                           s.write("c", 1);
                                                       },
                                                       {{"c", 1}}},
                                           PendingCase{"RemoveThenWriteAgain",
                                                       {{"a", 1}},
                                                       [](SqlitePreferenceBackend& s) {
                                                           s.remove("a");
                                                           s.write("b", 2);
                                                           s.write("a", 3);
                                                       },
                                                       {{"a", 3}, {"b", 2}}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StoreFailureTest, SymbolicLinkIsNotFollowed) {
    const auto elsewhere = dir_.path() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    for (bool dangling : {true, false}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a store");
        const auto target = elsewhere / (dangling ? "missing.sqlite" : "store.sqlite");
        if (!dangling) SqlitePreferenceBackend(target, {}).write("coins", 5);
        const std::string targetBytes = contents(target);
        std::filesystem::remove(file());
        std::filesystem::create_symlink(target, file());
        reports_.clear();

        auto store = open();
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->read("coins"), std::nullopt);
        store->write("coins", 6);
        store.reset();
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_THAT(reports_[0], HasSubstr("symbolic link"));
        EXPECT_EQ(std::filesystem::exists(target), !dangling);
        EXPECT_TRUE(contents(target) == targetBytes);
        EXPECT_TRUE(std::filesystem::is_symlink(file()));
    }
}

TEST_F(StoreFailureTest, LinkedDataDirectoryIsFine) {
    std::filesystem::create_directory(dir_.path() / "real");
    std::filesystem::create_directory_symlink(dir_.path() / "real", dir_.path() / "linked");
    const auto through = SqlitePreferenceBackend::fileIn(dir_.path() / "linked");
    {
        SqlitePreferenceBackend first(through, {});
        first.write("coins", 5);
    }
    SqlitePreferenceBackend store(through, [this](const std::string& m) { reports_.push_back(m); });
    EXPECT_THAT(store.read("coins"), Optional(PreferenceValue(5)));
    EXPECT_THAT(reports_, ::testing::IsEmpty());
}

// Our own mark in the file, so another program's database is never taken
// for a save.
std::pair<int, int> markOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    int values[2] = {-1, -1};
    int* slot = values;
    for (const char* pragma : {"PRAGMA application_id", "PRAGMA user_version"}) {
        sqlite3_exec(
            db, pragma,
            [](void* out, int, char** columns, char**) {
                *static_cast<int*>(out) = std::stoi(columns[0]);
                return 0;
            },
            slot++, nullptr);
    }
    sqlite3_close(db);
    return {values[0], values[1]};
}

TEST_F(StoreFailureTest, StoresAreMarkedAndEarlierUnmarkedOnesAreKept) {
    const std::pair<int, int> ours{SqlitePreferenceBackend::kApplicationId,
                                   SqlitePreferenceBackend::kSchemaVersion};
    open()->write("coins", 1);
    EXPECT_EQ(markOf(file()), ours);

    // A save written before the mark existed: the table alone says it is ours.
    std::filesystem::remove(file());
    sqlite3* db = nullptr;
    sqlite3_open(file().c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL;"
                 "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL,"
                 " type TEXT NOT NULL CHECK (type IN ('int', 'float')), value) WITHOUT ROWID;"
                 "INSERT INTO preferences VALUES ('coins', 'int', 555)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    {
        auto store = open();
        EXPECT_THAT(store->read("coins"), Optional(PreferenceValue(555)));
        store->write("gold", 1);
    }
    EXPECT_TRUE(reports_.empty());
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_EQ(markOf(file()), ours);
}

TEST_F(StoreFailureTest, SaveOfANewerVersionIsLeftAlone) {
    seedCoins();
    sqlite3* db = nullptr;
    sqlite3_open(file().c_str(), &db);
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const auto before = snapshot();

    auto store = open();
    EXPECT_FALSE(store->persistent());
    store->write("coins", 1);
    store.reset();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_THAT(reports_[0], HasSubstr("newer version"));
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
