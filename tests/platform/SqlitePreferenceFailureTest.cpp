// What the store does when the file or the disk under it lets it down: the
// player's saved data is never lost nor set aside when it is intact.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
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

    // A game killed right after saving `coins`: the change is in the save's
    // log beside it, not yet folded into the file.
    static void killedAfterSaving(const std::filesystem::path& file, std::int32_t coins) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SqlitePreferenceBackend store(file, {});
            store.write("coins", coins);
            if (!store.lastChangeSaved()) ::_exit(1);
            ::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game could not save " << coins;
        ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 32u) << "nothing left in the log";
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

// Where nothing at all can be written, not even the log SQLite keeps beside
// a store: the progress is read all the same, and the reason said once. A
// killed game's last changes wait in the log: they are read too, and where
// that log can be written the session even saves through it.
struct UnwritableFolderCase {
    const char* name;
    bool killed;
    unsigned fileMode;
    unsigned logMode;
    const char* seen;
    const char* told;  // with {save} and {folder} for their paths; empty: nothing is told
    friend void PrintTo(const UnwritableFolderCase& c, std::ostream* out) { *out << c.name; }
};

std::string withPaths(std::string text, const std::string& save, const std::string& folder) {
    for (const auto& [name, path] :
         {std::pair<std::string, std::string>{"{save}", save}, {"{folder}", folder}}) {
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + path.size()))
            text.replace(at, name.size(), path);
    }
    return text;
}

class UnwritableFolderTest : public StoreFailureTest,
                             public ::testing::WithParamInterface<UnwritableFolderCase> {};

TEST_P(UnwritableFolderTest, TheSaveIsReadWithWhatItsLogHolds) {
    STAMPEDE_NEEDS_FORK();
    const UnwritableFolderCase& c = GetParam();
    seedCoins();
    if (c.killed) killedAfterSaving(file(), 556);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        ASSERT_EQ(
            ::chown(entry.path().c_str(), stampede_test::unprivilegedUid(), stampede_test::unprivilegedGid()),
            0);
    }
    ASSERT_EQ(::chmod(file().c_str(), c.fileMode), 0);
    if (c.killed) {
        ASSERT_EQ(::chmod((file().string() + "-wal").c_str(), c.logMode), 0);
    }
    const bool readOnly = std::string(c.seen).find(line(Mode::kReadOnly)) != std::string::npos;
    const auto before = snapshot();
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0500), 0);
    const std::string seen = stampede_test::asUnprivileged(dir_.path(), [&] { return session(file()); });
    ::chmod(dir_.path().c_str(), 0700);

    EXPECT_THAT(seen, HasSubstr(c.seen));
    if (*c.told != '\0') {
        EXPECT_THAT(seen, HasSubstr(withPaths(c.told, file().string(), dir_.path().string())));
    }
    if (readOnly) {
        EXPECT_EQ(snapshot(), before) << "a save only read was changed";
    }
    EXPECT_TRUE(damagedCopies().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Folder, UnwritableFolderTest,
    ::testing::Values(
        UnwritableFolderCase{
            "Folded", false, 0600, 0, "coins=555\nmode=2\nafter=600\nsaved=no\nreports=1\n",
            "cannot write {save}: permission denied (its folder {folder}); saved progress is "
            "read, but progress of this session will not be saved"},
        UnwritableFolderCase{"WithTheLogOfAKilledGame", true, 0600, 0600,
                             "coins=556\nmode=0\nafter=600\nsaved=yes\nreports=0\n", ""},
        UnwritableFolderCase{
            "ReadOnlyWithTheLogOfAKilledGame", true, 0400, 0600,
            "coins=556\nmode=2\nafter=600\nsaved=no\nreports=1\n",
            "cannot write {save}: permission denied; saved progress is read, but progress of "
            "this session will not be saved"},
        UnwritableFolderCase{
            "WithALogThatCannotBeRead", true, 0600, 0, "coins=555\nmode=2\nafter=600\nsaved=no\nreports=1\n",
            "cannot write {save}: permission denied (its folder {folder}); saved progress is "
            "read without the last changes in {save}-wal, which cannot be read, and progress "
            "of this session will not be saved"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StoreFailureTest, ASaveOnAReadOnlyMountIsRead) {
    STAMPEDE_NEEDS_FORK();
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "with the log of a killed game" : "folded");
        seedCoins();
        if (killed) killedAfterSaving(file(), 556);
        const auto before = snapshot();
        const std::string seen = stampede_test::onReadOnlyMount(dir_.path(), [&] { return session(file()); });
        if (seen.starts_with(stampede_test::kNoMount)) GTEST_SKIP() << seen;

        EXPECT_THAT(seen, HasSubstr(std::string("coins=") + (killed ? "556" : "555") + "\n" +
                                    line(Mode::kReadOnly) + "after=600\nsaved=no\nreports=1\n"));
        EXPECT_THAT(seen, HasSubstr("cannot write " + file().string() + ": read-only file system"));
        EXPECT_EQ(snapshot(), before);
    }
}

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

// The store's own log must not eat the room the save needs: on a disk with
// little more space than the save itself every change is saved, however
// many the session makes.
TEST_F(StoreFailureTest, NearlyFullDiskKeepsEveryChange) {
    stampede_test::FullDiskVfs disk;
    {
        auto store = open();
        store->write("coins", 0);
        disk.leaveFree(40 * 1024);
        for (int coins = 1; coins <= 400; ++coins) {
            store->write("coins", coins);
            ASSERT_TRUE(store->lastChangeSaved()) << "change " << coins;
        }
    }
    disk.setFull(false);
    EXPECT_THAT(open()->read("coins"), Optional(PreferenceValue(400)));
    EXPECT_THAT(reports_, ::testing::IsEmpty());
}

// Full at start, then a little space comes free: saving resumes at the next
// change and stays resumed.
TEST_F(StoreFailureTest, SavingResumedAfterAFullDiskStaysResumed) {
    seedCoins();
    stampede_test::FullDiskVfs disk;
    disk.leaveFree(0);
    {
        auto store = open();
        ASSERT_EQ(store->mode(), Mode::kPaused);
        for (int coins = 1; coins <= 50; ++coins) store->write("coins", coins);
        EXPECT_FALSE(store->lastChangeSaved());

        disk.leaveFree(24 * 1024);
        for (int coins = 51; coins <= 2000; ++coins) {
            store->write("coins", coins);
            ASSERT_TRUE(store->lastChangeSaved()) << "change " << coins;
        }
    }
    disk.setFull(false);
    EXPECT_THAT(open()->read("coins"), Optional(PreferenceValue(2000)));
    ASSERT_EQ(reports_.size(), 2u) << ::testing::PrintToString(reports_);
    EXPECT_THAT(reports_[0], HasSubstr("saving is paused"));
    EXPECT_THAT(reports_[1], HasSubstr("works again"));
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

// The data directory, or the save in it, taken away while the game runs:
// the player is told once, and no later change counts as saved.
TEST_F(StoreFailureTest, ASaveRemovedDuringPlayIsToldOnceAndNothingCountsAsSaved) {
    for (const bool wholeDirectory : {true, false}) {
        SCOPED_TRACE(wholeDirectory ? "the directory removed" : "the file replaced");
        reports_.clear();
        const auto saves = dir_.path() / (wholeDirectory ? "removed" : "replaced");
        const auto where = SqlitePreferenceBackend::fileIn(saves);
        SqlitePreferenceBackend store(where, [this](const std::string& m) { reports_.push_back(m); });
        store.write("coins", 1);
        ASSERT_TRUE(store.lastChangeSaved());
        if (wholeDirectory) {
            std::filesystem::remove_all(saves);
        } else {
            std::filesystem::remove(where);
            SqlitePreferenceBackend(where, {}).write("coins", 50);
        }
        for (int coins = 2; coins <= 5; ++coins) {
            store.write("coins", coins);
            EXPECT_FALSE(store.lastChangeSaved());
        }
        EXPECT_THAT(store.read("coins"), Optional(PreferenceValue(5)));
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_EQ(reports_[0], "the save file " + where.string() +
                                   " was removed while the game was running; progress of this session will "
                                   "not be saved");
        if (!wholeDirectory) {
            EXPECT_THAT(SqlitePreferenceBackend(where, {}).read("coins"), Optional(PreferenceValue(50)));
        }
    }
}

// Another program's database at `scratch`, whose log of unfinished work is
// returned: a write-ahead log kept at close, or a rollback journal left hot
// by a process that died in the middle of a transaction.
std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string foreignLog(const std::filesystem::path& scratch, bool writeAhead) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, writeAhead ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE notes (text TEXT);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                 " INSERT INTO notes SELECT printf('%0200d', i) FROM n",
                 nullptr, nullptr, nullptr);
    if (writeAhead) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        int persist = 1;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        sqlite3_exec(db, "UPDATE notes SET text = 'changed'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return bytesOf(scratch.string() + "-wal");
    }
    sqlite3_close(db);
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* dying = nullptr;
        sqlite3_open(scratch.c_str(), &dying);
        // A tiny cache makes the transaction write into the file before it commits.
        sqlite3_exec(dying, "PRAGMA cache_size = 2; BEGIN; UPDATE notes SET text = 'half done'", nullptr,
                     nullptr, nullptr);
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return bytesOf(scratch.string() + "-journal");
}

// A log beside the save that is not its own is never played into it: it is
// moved aside untouched, said once, and the save is read as it is. Another
// save's log has the same pages and valid checksums; only the save's
// identity tells it apart. (The save's own log, left by a killed game, is
// played in: SqlitePreferenceKillTest.)
TEST_F(StoreFailureTest, ALogOfAnotherFileIsSetAsideAndTheSaveRead) {
    STAMPEDE_NEEDS_FORK();
    enum class Other { kProgramsJournal, kProgramsLog, kSavesLog };
    for (const Other other : {Other::kProgramsJournal, Other::kProgramsLog, Other::kSavesLog}) {
        const char* names[] = {"journal", "wal", "save"};
        const char* name = names[static_cast<int>(other)];
        SCOPED_TRACE(name);
        const auto saves = dir_.path() / name;
        const auto where = SqlitePreferenceBackend::fileIn(saves);
        SqlitePreferenceBackend(where, {}).write("coins", 778);
        const auto scratch =
            dir_.path() / (std::string("other-") + name) / SqlitePreferenceBackend::kFileName;
        std::filesystem::create_directories(scratch.parent_path());
        std::string log;
        if (other == Other::kSavesLog) {
            SqlitePreferenceBackend(scratch, {}).write("coins", 100);
            killedAfterSaving(scratch, 100777);
            log = bytesOf(scratch.string() + "-wal");
        } else {
            log = foreignLog(scratch, other == Other::kProgramsLog);
            ASSERT_GT(log.size(), 4096u);
        }
        const std::string logName = where.string() + (other == Other::kProgramsJournal ? "-journal" : "-wal");
        writeFile(logName, log);
        const auto size = std::filesystem::file_size(where);
        reports_.clear();
        {
            SqlitePreferenceBackend store(where, [this](const std::string& m) { reports_.push_back(m); });
            EXPECT_EQ(store.mode(), Mode::kSaving);
            EXPECT_THAT(store.read("coins"), Optional(PreferenceValue(778)));
            store.write("coins", 779);
        }
        EXPECT_EQ(std::filesystem::file_size(where), size)
            << "another file's pages were played into the save";
        ASSERT_EQ(reports_.size(), 1u) << ::testing::PrintToString(reports_);
        EXPECT_THAT(reports_[0], HasSubstr("the log " + logName + " beside the save does not belong to it"));
        if (other == Other::kSavesLog) {
            EXPECT_THAT(reports_[0], HasSubstr("(it was written for another save)"));
        }
        EXPECT_THAT(reports_[0], HasSubstr("the save is read as it is"));
        std::vector<std::filesystem::path> setAside;
        for (const auto& entry : std::filesystem::directory_iterator(saves)) {
            const std::string file = entry.path().filename().string();
            EXPECT_EQ(file.find(".damaged-"), std::string::npos) << file;
            if (file.find(".not-ours-") != std::string::npos) setAside.push_back(entry.path());
        }
        ASSERT_EQ(setAside.size(), 1u);
        EXPECT_TRUE(setAside[0].string().starts_with(logName + ".not-ours-"));
        EXPECT_TRUE(contents(setAside[0]) == log) << "the log was changed";
        EXPECT_THAT(SqlitePreferenceBackend(where, {}).read("coins"), Optional(PreferenceValue(779)));
    }
}

// A save of an earlier version carries nothing to tell its log by: its log
// is played in as always, and from then on the save knows its own.
TEST_F(StoreFailureTest, ASaveOfAnEarlierVersionKeepsItsLogAndThenKnowsItsOwn) {
    STAMPEDE_NEEDS_FORK();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    const std::string earlierSave =
        "PRAGMA journal_mode = WAL;"
        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL,"
        " type TEXT NOT NULL CHECK (type IN ('int', 'float')), value) WITHOUT ROWID;"
        "PRAGMA application_id = " +
        std::to_string(SqlitePreferenceBackend::kApplicationId) +
        "; PRAGMA user_version = 1;"
        "INSERT INTO preferences VALUES ('coins', 'int', 554);"
        "PRAGMA wal_checkpoint(TRUNCATE);"
        "UPDATE preferences SET value = 555 WHERE key = 'coins'";
    ASSERT_EQ(sqlite3_exec(db, earlierSave.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed as a killed game leaves it: the last change only in the log.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    sqlite3_close(db);
    ASSERT_GT(std::filesystem::file_size(file().string() + "-wal"), 32u);
    {
        auto store = open();
        EXPECT_THAT(store->read("coins"), Optional(PreferenceValue(555)));
    }
    EXPECT_THAT(reports_, ::testing::IsEmpty());

    const auto other = SqlitePreferenceBackend::fileIn(dir_.path() / "other");
    killedAfterSaving(other, 100777);
    std::filesystem::copy_file(other.string() + "-wal", file().string() + "-wal",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_THAT(open()->read("coins"), Optional(PreferenceValue(555)));
    ASSERT_EQ(reports_.size(), 1u) << ::testing::PrintToString(reports_);
    EXPECT_THAT(reports_[0], HasSubstr("it was written for another save"));
}

// A game killed while the store sets itself up leaves the journal of its first
// page beside a file of at most that page: it is the store's own and says
// nothing, where another file's journal would be set aside.
TEST_F(StoreFailureTest, AnInterruptedSetUpsJournalIsItsOwn) {
    for (const std::size_t fileSize : {std::size_t{0}, std::size_t{4096}}) {
        SCOPED_TRACE("file of " + std::to_string(fileSize) + " bytes");
        const auto saves = dir_.path() / ("setup-" + std::to_string(fileSize));
        std::filesystem::create_directories(saves);
        const auto where = SqlitePreferenceBackend::fileIn(saves);
        writeFile(where.string(), std::string(fileSize, '\0'));
        // A hot journal's header: magic, one record, nonce, a database of 0
        // pages before the transaction, 512-byte sectors, 4096-byte pages.
        std::string journal("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
        for (const std::uint32_t word : {1u, 0x1234u, 0u, 512u, 4096u}) {
            for (int shift = 24; shift >= 0; shift -= 8)
                journal.push_back(static_cast<char>((word >> shift) & 0xff));
        }
        journal.resize(512, '\0');
        writeFile(where.string() + "-journal", journal);
        reports_.clear();
        {
            SqlitePreferenceBackend store(where, [this](const std::string& m) { reports_.push_back(m); });
            EXPECT_EQ(store.mode(), Mode::kSaving);
            store.write("coins", 7);
        }
        EXPECT_THAT(reports_, ::testing::IsEmpty());
        EXPECT_THAT(SqlitePreferenceBackend(where, {}).read("coins"), Optional(PreferenceValue(7)));
    }
}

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
