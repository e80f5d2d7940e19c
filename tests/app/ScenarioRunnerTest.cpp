#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DataDirectoryLock.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"
#include "support/WebSkips.h"
#include "tests/app/ScriptRun.h"

namespace stampede::test {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct ExitCase {
    const char* name;
    const char* script;
    int code;
    std::string err;  // what stderr holds after "FILE:"; empty: nothing
};

class ScenarioExitCodes : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ScenarioExitCodes, ReportTheFirstProblemWithItsLine) {
    const ExitCase& c = GetParam();
    const ScriptFile script(c.script);
    const ProgramRun run = script.run();
    EXPECT_EQ(run.code, c.code) << c.name << "\n" << run.err;
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "") << c.name;
    } else {
        EXPECT_EQ(run.err, script.path() + ":" + c.err + "\n") << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioExitCodes,
    ::testing::Values(
        ExitCase{"passes", "expect scene == Splash\nexpect frame == 0\n", 0, ""},
        ExitCase{"failed expect", "wait 0.5\n\nexpect scene == Gameplay\nexpect scene == Splash\n", 1,
                 "3: expected scene == Gameplay, got Splash"},
        ExitCase{"failed expect shows strings quoted", "expect text SplashCanvas/Title == \"Stampide\"\n", 1,
                 "1: expected text SplashCanvas/Title == \"Stampide\", got \"Stampede\""},
        ExitCase{"parse error before anything runs", "expect scene == Gameplay\njump\n", 2,
                 "2: unknown command jump (commands: " + scenario::commandWords() + ")"},
        ExitCase{"missing object", "click Nowhere/Button\n", 2,
                 "1: click: no object \"Nowhere/Button\" in the loaded scenes (Splash, DontDestroyOnLoad)"},
        ExitCase{"not a button", "click SplashCanvas/Title\n", 2,
                 "1: click: \"SplashCanvas/Title\" is not a button"},
        ExitCase{
            "no instance to call", "call GameController.GamePaused\n", 2,
            "1: no GameController in the loaded scenes (Splash, DontDestroyOnLoad) to call GamePaused on"},
        ExitCase{"bad enum member", "call SceneMngmtController.LoadScene Credits\n", 2,
                 "1: call SceneMngmtController.LoadScene argument 1: Scenes has no member Credits"},
        ExitCase{"no save data store in the splash", "expect coins == 100\n", 2,
                 "1: coins: no DataController (the save data store) in the loaded scenes (Splash, "
                 "DontDestroyOnLoad)"},
        ExitCase{
            "not a list", "expect get GameController._gameStatus.length == 1\n", 2,
            "1: get GameController._gameStatus.length: GameController._gameStatus is not a list (it is an "
            "enum member)"},
        ExitCase{"no ad to close", "ad close\n", 1, "1: ad close: no full-screen ad is on screen"},
        ExitCase{"banner anchor is no unit", "ads admob bannerLeftPosition fill\n", 2,
                 "1: ads admob: ADMobID.bannerLeftPosition is not an ad unit"},
        ExitCase{"object query on a missing path", "expect visible MenuCanvas/Home == visible\n", 2,
                 "1: visible MenuCanvas/Home: no object \"MenuCanvas/Home\" in the loaded scenes (Splash, "
                 "DontDestroyOnLoad)"}));

TEST(ScenarioRunner, PrintWritesTheQueryAndItsValue) {
    const ScriptFile script(
        "print scene\nprint get SplashLoadingController.TimeToLoad\nprint text \"SplashCanvas/LoadingHint\"\n"
        "print prefs coins\nprint shown\nprint banners\nprint get GameController._gameStatus\n");
    const ProgramRun run = script.run();
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "scene = Splash\n"
              "get SplashLoadingController.TimeToLoad = 7\n"
              "text \"SplashCanvas/LoadingHint\" = \"Loading...\"\n"
              "prefs coins = absent\n"
              "shown = none\n"
              "banners = none\n"
              "get GameController._gameStatus = INGAME\n");
}

// The app-open ad shows about a second in; a player's wait goes on while it
// is on screen, but the game stands still: no frame, no game time, and the
// SDK's answers wait in the main-thread queue until the ad is closed.
TEST(ScenarioRunner, WaitingWhileAnAdIsOnScreenAdvancesOnlyTheNetworks) {
    const ScriptFile script(
        "ads admob IntersitialHighId fill latency 3\n"
        "wait 1.2\n"
        "expect shown == admob:appopen:test-admob-app-open\n"
        "expect frame == 61\n"
        "expect log \"Interstitial High ad loaded\" == 0\n"
        "wait 10\n"
        "expect frame == 61\n"
        "expect time < 1.02\n"
        "expect log \"Interstitial High ad loaded\" == 0\n"
        "ad close\n"
        "frames 1\n"
        "expect shown == none\n"
        "expect time < 1.04\n"
        "expect log \"Interstitial High ad loaded\" == 1\n");
    const ProgramRun run = script.run();
    EXPECT_EQ(run.code, 0) << run.err;
}

TEST(ScenarioRunner, CommandsAtTheTopApplyToTheFirstRequests) {
    const ScriptFile script(
        "ads admob init never\n"
        "ads admob appOpenId nofill\n"
        "wait 3\n"
        "expect sdk admob initialize == 1\n"
        "expect get AdmobAdsManager.isAdmobInitialized == false\n"
        "expect sdk admob appopen.load appOpenId == 1\n"
        "expect sdk admob appopen.load test-admob-app-open == 1\n"
        "expect errors \"app open ad failed to load\" == 1\n"
        "expect shown == none\n"
        "expect sdk admob interstitial.load == 0\n");
    const ProgramRun run = script.run();
    EXPECT_EQ(run.code, 0) << run.err;
}

TEST(ScenarioRunner, ARefusedClickFailsWithTheReason) {
    const ScriptFile script(
        "ads admob appOpenId nofill\n"
        "wait 7.1\n"
        "expect scene == Mainmenu\n"
        "click HomePanel/PlayButton\n"
        "expect enabled LoadingCurtain == enabled\n"
        "click ModePanel/PlayButton\n");
    const ProgramRun run = script.run();
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err,
              script.path() +
                  ":6: cannot click ModePanel/PlayButton: it is blocked by the overlay LoadingCurtain\n");
}

TEST(ScenarioRunner, SetOverridesAFieldBeforeAwakeByItsType) {
    const ScriptFile script(
        "ads admob appOpenId nofill\n"
        "expect get SplashLoadingController.TimeToLoad == 3\n"
        "expect get ApplicationController.SelectedLevel == 4\n"
        "wait 2.9\n"
        "expect scene == Splash\n"
        "wait 0.2\n"
        "expect scene == Mainmenu\n");
    const ProgramRun run = script.run(
        {"--set", "SplashLoadingController.TimeToLoad=3", "--set=ApplicationController.SelectedLevel=4"});
    EXPECT_EQ(run.code, 0) << run.err;

    const ProgramRun wrongType = script.run({"--set", "SplashLoadingController.TimeToLoad=soon"});
    EXPECT_EQ(wrongType.code, 2);
    EXPECT_EQ(wrongType.err,
              "stampede: --set SplashLoadingController.TimeToLoad=soon: expected an int, got a string\n");
}

TEST(ScenarioRunner, TraceRecordsWhatHappenedInOrder) {
    const ScriptFile script(
        "wait 1.2\n"
        "expect shown contains appopen\n"
        "ad close\n"
        "wait 0.1\n");
    const std::string tracePath = (script.directory() / "run.jsonl").string();
    const ProgramRun run = script.run({"--trace", tracePath});
    ASSERT_EQ(run.code, 0) << run.err;

    std::istringstream lines(readFile(tracePath));
    std::vector<nlohmann::json> entries;
    for (std::string line; std::getline(lines, line);) entries.push_back(nlohmann::json::parse(line));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front()["kind"], "scene");
    EXPECT_EQ(entries.front()["name"], "Splash");

    double lastTime = 0.0;
    std::vector<std::string> kinds;
    for (const auto& entry : entries) {
        ASSERT_TRUE(entry.contains("t") && entry.contains("frame") && entry.contains("kind")) << entry.dump();
        EXPECT_GE(entry["t"].get<double>(), lastTime) << entry.dump();
        lastTime = entry["t"].get<double>();
        kinds.push_back(entry["kind"]);
    }
    auto position = [&](auto predicate) {
        return static_cast<std::size_t>(std::find_if(entries.begin(), entries.end(), predicate) -
                                        entries.begin());
    };
    const auto initCall =
        position([](const auto& e) { return e["kind"] == "sdk.call" && e["op"] == "initialize"; });
    const auto shown =
        position([](const auto& e) { return e["kind"] == "sdk.call" && e["op"] == "appopen.show"; });
    const auto paused = position([](const auto& e) { return e["kind"] == "app" && e["paused"] == true; });
    const auto check = position([](const auto& e) { return e["kind"] == "expect"; });
    const auto closed =
        position([](const auto& e) { return e["kind"] == "sdk.callback" && e["op"] == "appopen.closed"; });
    const auto resumed = position([](const auto& e) { return e["kind"] == "app" && e["paused"] == false; });
    const auto size = entries.size();
    ASSERT_LT(resumed, size);
    EXPECT_LT(initCall, shown);
    EXPECT_LT(shown, paused);
    EXPECT_LT(paused, check);
    EXPECT_LT(check, closed);
    EXPECT_LT(closed, resumed);
    EXPECT_EQ(entries[check]["ok"], true);
    EXPECT_EQ(entries[check]["line"], 2);
    EXPECT_EQ(entries[check]["actual"], "admob:appopen:test-admob-app-open");
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "analytics"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "log"), kinds.end());
}

TEST(ScenarioRunner, TheSameScriptAndSeedGiveTheSameTrace) {
    const ScriptFile script(
        "ads admob IntersitialHighId nofill latency 0.25\n"
        "wait 1.2\n"
        "ad close\n"
        "wait 7\n"
        "call LoadingController.display Gameplay\n"
        "wait 3\n"
        "click GameplayCanvas/Hud/PauseButton\n"
        "wait 1\n");
    const std::string first = (script.directory() / "first.jsonl").string();
    const std::string second = (script.directory() / "second.jsonl").string();
    ASSERT_EQ(script.run({"--seed", "7", "--trace", first}).code, 0);
    ASSERT_EQ(script.run({"--seed", "7", "--trace", second}).code, 0);
    const std::string trace = readFile(first);
    EXPECT_TRUE(contains(trace, "\"name\":\"Gameplay\""));
    EXPECT_EQ(trace, readFile(second));
}

TEST(ScenarioRunner, SaveDataStaysInTheDataDirectoryAndOnlyThere) {
    const stampede_test::TempDirectory data;
    const ScriptFile earn(
        "ads admob appOpenId nofill\n"
        "wait 7.1\n"
        "expect coins == 100\n"
        "call DataController.AddCoins 50\n"
        "expect coins == 150\n");
    const std::string tracePath = (earn.directory() / "earn.jsonl").string();
    ASSERT_EQ(earn.run({"--data-dir", data.path().string(), "--trace", tracePath}).code, 0);
    // The write is in the trace with its key and the stored int.
    std::istringstream lines(readFile(tracePath));
    bool traced = false;
    for (std::string line; std::getline(lines, line);) {
        const auto entry = nlohmann::json::parse(line);
        traced = traced || (entry["kind"] == "prefs" && entry["key"] == "coins" && entry["value"] == 150);
    }
    EXPECT_TRUE(traced);

    const ScriptFile check(
        "expect prefs coins == 150\n"
        "ads admob appOpenId nofill\n"
        "wait 7.1\n"
        "expect coins == 150\n");
    EXPECT_EQ(check.run({"--data-dir", data.path().string()}).code, 0);
    // Without a data directory every run starts from a fresh one.
    const ProgramRun fresh = check.run();
    EXPECT_EQ(fresh.code, 1);
    EXPECT_TRUE(contains(fresh.err, ":1: expected prefs coins == 150, got absent")) << fresh.err;
}

// A second copy of the game on the same saves stops before it touches them;
// scenarios run in their own directories, so they never meet a game.
TEST(ScenarioRunner, SecondGameOnTheSameSavesStopsWithItsOwnStatus) {
    STAMPEDE_NEEDS_FILE_LOCKS();
    const stampede_test::TempDirectory data;
    const ScriptFile earn(
        "ads admob appOpenId nofill\n"
        "wait 7.1\n"
        "call DataController.AddCoins 50\n");
    const platform::DataDirectoryLock playing(data.path());

    const ProgramRun second = earn.run({"--data-dir", data.path().string()});
    EXPECT_EQ(second.code, scenario::kAlreadyRunning);
    EXPECT_EQ(second.err, "stampede: already running with " + data.path().string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(platform::SqlitePreferenceBackend::fileIn(data.path())));
    // The picture path says the same instead of crashing.
    const ProgramRun picture =
        runProgram({"--screenshot", (data.path() / "shot.png").string(), "--data-dir", data.path().string()});
    EXPECT_EQ(picture.code, scenario::kAlreadyRunning);
    EXPECT_EQ(picture.err, "stampede: already running with " + data.path().string() + "\n");

    EXPECT_EQ(earn.run().code, 0);
}

TEST(ScenarioRunner, FramesModePrintsSceneChanges) {
    const stampede_test::TempDirectory data;
    const ProgramRun run = runProgram({"--headless", "--frames", "30", "--data-dir", data.path().string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "frame 0, t=0: scene Splash\nran 30 frames, t=0.5\n");
}

struct ArgumentCase {
    std::vector<std::string> arguments;
    const char* err;
};

class ProgramArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ProgramArguments, AreCheckedBeforeTheGameStarts) {
    const ProgramRun run = runProgram(GetParam().arguments);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, std::string("stampede: ") + GetParam().err + "\n");
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramArguments,
    ::testing::Values(
        ArgumentCase{{"--script", "s.txt"}, "--script needs --headless or --screenshot (see --help)"},
        ArgumentCase{{"--at", "3"}, "--at goes with --screenshot FILE (see --help)"},
        ArgumentCase{{"--screenshot", "x.png", "--headless"},
                     "give either --headless or --screenshot, not both"},
        ArgumentCase{{"--screenshot", "x.png", "--at", "1", "--script", "s.txt"},
                     "give either --script or --at, not both"},
        ArgumentCase{{"--ads", "sometimes"}, "--ads takes fill, nofill or random[:SEED], got \"sometimes\""},
        ArgumentCase{{"--ads", "random:x"},
                     "--ads random:SEED takes a whole number from 0 to 4294967295, got \"x\""},
        ArgumentCase{{"--size", "10x10"},
                     "--size takes WIDTHxHEIGHT, each from 64 to 8192 pixels, got 10x10"},
        ArgumentCase{{"--headless"}, "--headless needs --script FILE or --frames N (see --help)"},
        ArgumentCase{{"--headless", "--frames", "1", "--script", "x"},
                     "give either --script or --frames, not both"},
        ArgumentCase{{"--headless", "--frames"}, "--frames needs a value (see --help)"},
        ArgumentCase{{"--headless", "--frames", "many"},
                     "--frames takes a whole number from 0 to 100000000, got many"},
        ArgumentCase{{"--headless", "--frames", "1", "--dt", "0"},
                     "--dt takes seconds from 0.0001 to 1, got 0"},
        ArgumentCase{{"--headless", "--frames", "1", "--dt", "0.00009"},
                     "--dt takes seconds from 0.0001 to 1, got 0.00009"},
        ArgumentCase{{"--headless", "--frames", "1", "--seed", "-1"},
                     "--seed takes a whole number from 0 to 4294967295, got -1"},
        ArgumentCase{{"--headless", "--frames", "1", "--fast"}, "unknown argument --fast (see --help)"},
        ArgumentCase{{"--headless", "--frames", "1", "--set", "TimeToLoad=3"},
                     "--set expects Class.field=VALUE, got \"TimeToLoad=3\""},
        ArgumentCase{{"--headless", "--frames", "1", "--set", "Nobody.x=3"},
                     "--set Nobody.x=3: unknown class Nobody"},
        ArgumentCase{
            {"--headless", "--frames", "1", "--set", "LoadingController.containerGO=x"},
            "--set LoadingController.containerGO=x: LoadingController.containerGO cannot be set from text "
            "(only numbers, bools, enum members and strings can)"},
        ArgumentCase{{"--headless", "--script", "/nonexistent/s.txt"},
                     "cannot read the script /nonexistent/s.txt: No such file or directory"}));

TEST(ProgramHelp, ListsTheWindowTheScreenshotAndTheHeadlessRuns) {
    const ProgramRun run = runProgram({"--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(contains(run.out, "--headless --script FILE"));
    EXPECT_TRUE(contains(run.out, "--screenshot FILE.png"));
}

}  // namespace
}  // namespace stampede::test
