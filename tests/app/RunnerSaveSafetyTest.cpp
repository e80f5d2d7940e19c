// The runner observes the game without harming what it observes: the trace
// never lands on the save data or the script, values from the command line
// go through the game's own checks, and the trace says which writes were saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/TraceWriter.h"
#include "platform/DataDirectoryLock.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"
#include "support/WebSkips.h"
#include "tests/app/ScriptRun.h"

namespace stampede::test {
namespace {

using platform::SqlitePreferenceBackend;

const char* const kEarn =
    "ads admob appOpenId nofill\n"
    "wait 7.1\n"
    "call DataController.AddCoins 50\n";

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<nlohmann::json> prefsEvents(const std::string& tracePath) {
    std::vector<nlohmann::json> events;
    std::istringstream lines(fileBytes(tracePath));
    for (std::string line; std::getline(lines, line);) {
        auto entry = nlohmann::json::parse(line);
        if (entry["kind"] == "prefs") events.push_back(std::move(entry));
    }
    return events;
}

// Where a trace may not go, named in the ways a shell could name it.
TEST(RunnerSaveSafety, TraceRefusesTheScriptAndTheSaveData) {
    const stampede_test::TempDirectory data;
    const ScriptFile script(kEarn);
    ASSERT_EQ(script.run({"--data-dir", data.path().string()}).code, 0);
    const auto store = SqlitePreferenceBackend::fileIn(data.path());
    const std::string saved = fileBytes(store);
    std::filesystem::create_symlink(store, script.directory() / "link-to-save");

    struct Case {
        std::string trace;
        std::string what;
    };
    const std::vector<Case> cases = {
        {script.path(), "the script"},
        {(script.directory() / "." / "scenario.txt").string(), "the script"},
        {store.string(), "the save data in " + data.path().string()},
        {store.string() + "-wal", "the save data in " + data.path().string()},
        {(data.path() / "stampede.lock").string(), "the save data in " + data.path().string()},
        {(script.directory() / "link-to-save").string(), "the save data in " + data.path().string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        const ProgramRun run = script.run({"--data-dir", data.path().string(), "--trace", c.trace});
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, "stampede: --trace " + c.trace + " would overwrite " + c.what + "\n");
    }
    EXPECT_TRUE(fileBytes(store) == saved);
    EXPECT_EQ(fileBytes(script.path()), kEarn);

    // Beside the save is fine.
    const auto beside = (data.path() / "run.jsonl").string();
    EXPECT_EQ(script.run({"--data-dir", data.path().string(), "--trace", beside}).code, 0);
}

// A copy refused because another one plays with the same saves opens no
// output: the running copy's trace is left as it is.
TEST(RunnerSaveSafety, ARefusedSecondCopyLeavesTheTraceAlone) {
    STAMPEDE_NEEDS_FILE_LOCKS();
    const stampede_test::TempDirectory data;
    const auto trace = data / "run.jsonl";
    std::ofstream(trace) << "{\"kind\":\"scene\"}\n";
    const platform::DataDirectoryLock running(data.path());
    const ProgramRun second = runProgram(
        {"--headless", "--frames", "1", "--data-dir", data.path().string(), "--trace", trace.string()});
    EXPECT_EQ(second.code, 3);
    EXPECT_EQ(second.err, "stampede: already running with " + data.path().string() + "\n");
    EXPECT_EQ(fileBytes(trace), "{\"kind\":\"scene\"}\n");
}

// A lock that could not count stops the game as a second copy would be.
TEST(RunnerSaveSafety, ALockThatIsNotAFileStopsTheGame) {
    const stampede_test::TempDirectory data;
    std::filesystem::create_directory(data / platform::DataDirectoryLock::kFileName);
    const ProgramRun run = runProgram({"--headless", "--frames", "1", "--data-dir", data.path().string()});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.err, "stampede: cannot lock " + data.path().string() +
                           ": stampede.lock there is a directory, so no lock would keep a second copy of the "
                           "game off these saves\n");
    EXPECT_FALSE(std::filesystem::exists(SqlitePreferenceBackend::fileIn(data.path())));
}

TEST(RunnerSaveSafety, PrefsEventsSayWhetherTheWriteWasSaved) {
    const ScriptFile script(kEarn);
    const std::string trace = (script.directory() / "run.jsonl").string();

    const stampede_test::TempDirectory data;
    ASSERT_EQ(script.run({"--data-dir", data.path().string(), "--trace", trace}).code, 0);
    auto events = prefsEvents(trace);
    ASSERT_FALSE(events.empty());
    for (const auto& event : events) EXPECT_EQ(event["saved"], true) << event.dump();

    // A save file the game will not follow: the session runs from memory.
    const stampede_test::TempDirectory linked;
    std::filesystem::create_symlink(linked.path() / "elsewhere.sqlite",
                                    SqlitePreferenceBackend::fileIn(linked.path()));
    ASSERT_EQ(script.run({"--data-dir", linked.path().string(), "--trace", trace}).code, 0);
    events = prefsEvents(trace);
    ASSERT_FALSE(events.empty());
    for (const auto& event : events) EXPECT_EQ(event["saved"], false) << event.dump();
}

// Counts how often the trace is handed on to the system.
class CountingBuffer : public std::stringbuf {
public:
    int syncs = 0;

protected:
    int sync() override {
        ++syncs;
        return 0;
    }
};

TEST(RunnerSaveSafety, TraceHandsOnEveryLineAsItIsWritten) {
    CountingBuffer buffer;
    std::ostream out(&buffer);
    scenario::TraceWriter trace(out);
    trace.write("first");
    EXPECT_EQ(buffer.syncs, 1);
    trace.analytics("second");
    EXPECT_EQ(buffer.syncs, 2);
    const std::string text = buffer.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

// A value the game would never take from its own controls stays out of the
// save: refused before the game starts when no field could hold it, else by
// the field when the game creates the component.
TEST(RunnerSaveSafety, SetValuesGoThroughTheGamesChecks) {
    const ScriptFile script(kEarn);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"DataController.sfxVolume=1e39",
         "stampede: --set DataController.sfxVolume=1e39: 1e39 is too large for a number of the game\n"},
        {"DataController.musicVolume=-5", script.path() +
                                              ":2: --set DataController.musicVolume=-5: musicVolume "
                                              "takes a volume from 0 to 1, got -5\n"},
        {"DataController.sfxVolume=1.5", script.path() + ":2: --set DataController.sfxVolume=1.5: sfxVolume "
                                                         "takes a volume from 0 to 1, got 1.5\n"},
    };
    for (const auto& [set, err] : cases) {
        SCOPED_TRACE(set);
        const stampede_test::TempDirectory data;
        const ProgramRun run = script.run({"--data-dir", data.path().string(), "--set", set});
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, err);
        SqlitePreferenceBackend store(SqlitePreferenceBackend::fileIn(data.path()), {});
        EXPECT_EQ(store.read("sfx"), std::nullopt);
        EXPECT_EQ(store.read("music"), std::nullopt);
    }
    const stampede_test::TempDirectory data;
    ASSERT_EQ(script.run({"--data-dir", data.path().string(), "--set", "DataController.sfxVolume=0.25"}).code,
              0);
    SqlitePreferenceBackend store(SqlitePreferenceBackend::fileIn(data.path()), {});
    EXPECT_EQ(store.read("sfx"), std::optional<engine::PreferenceValue>(0.25f));
}

}  // namespace
}  // namespace stampede::test
