// Seeded random and mutated scripts through the parser and the runner: no
// input may crash either, every error names a line of the script, and the
// runner only ever ends with one of its three exit codes.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "engine/Registry.h"
#include "tests/app/ScriptRun.h"

namespace stampede::scenario {
namespace {

const std::string kSeedScript =
    "# a small tour of the game\n"
    "ads admob IntersitialHighId nofill latency 0.25\n"
    "ads pelora init fail\n"
    "network carrier\n"
    "wait 1.2\n"
    "expect shown contains appopen\n"
    "ad close\n"
    "wait 6\n"
    "expect scene == Mainmenu\n"
    "call LoadingController.display Gameplay\n"
    "print visible \"LoadingOverlay\"\n"
    "wait 2.1\n"
    "call GameController.GamePaused\n"
    "expect get GameController._gameStatus == PAUSED\n"
    "print sdk admob interstitial.show IntersitialLowId\n"
    "key Space down\n"
    "axis Horizontal 0.5\n"
    "pointer 3 4\n"
    "button 0 up\n"
    "app pause\n"
    "frames 2\n"
    "app resume\n"
    "expect raised GameController.gamePaused >= 1\n"
    "expect log \"x\\\"y\\\\\" == 0\n";

std::string randomWord(std::mt19937& rng) {
    static const std::vector<std::string> kWords{"wait",
                                                 "frames",
                                                 "call",
                                                 "click",
                                                 "scroll",
                                                 "key",
                                                 "button",
                                                 "axis",
                                                 "pointer",
                                                 "app",
                                                 "network",
                                                 "ads",
                                                 "ad",
                                                 "expect",
                                                 "print",
                                                 "scene",
                                                 "time",
                                                 "frame",
                                                 "prefs",
                                                 "get",
                                                 "text",
                                                 "active",
                                                 "enabled",
                                                 "visible",
                                                 "interactable",
                                                 "value",
                                                 "sdk",
                                                 "shown",
                                                 "banners",
                                                 "raised",
                                                 "log",
                                                 "errors",
                                                 "analytics",
                                                 "coins",
                                                 "==",
                                                 "!=",
                                                 "<",
                                                 "<=",
                                                 ">",
                                                 ">=",
                                                 "contains",
                                                 "admob",
                                                 "pelora",
                                                 "init",
                                                 "ok",
                                                 "never",
                                                 "fail",
                                                 "fill",
                                                 "nofill",
                                                 "error",
                                                 "showfail",
                                                 "latency",
                                                 "*",
                                                 "IntersitialHighId",
                                                 "appOpenId",
                                                 "GameController.GamePaused",
                                                 "GameController._gameStatus",
                                                 "GameController._gameStatus[0]",
                                                 "DataController.coins.length",
                                                 "GameController.gamePaused",
                                                 "HomePanel/PlayButton",
                                                 "LoadingOverlay",
                                                 "0",
                                                 "1",
                                                 "-1",
                                                 "0.5",
                                                 "1e9",
                                                 "2147483648",
                                                 "nan",
                                                 "inf",
                                                 "true",
                                                 "false",
                                                 "Gameplay",
                                                 "\"",
                                                 "\"a b\"",
                                                 "\\",
                                                 "#",
                                                 "\"\\\"\"",
                                                 "x.y",
                                                 ".",
                                                 "[",
                                                 "]",
                                                 "[]",
                                                 "a[1",
                                                 "-",
                                                 "--"};
    return kWords[std::uniform_int_distribution<std::size_t>(0, kWords.size() - 1)(rng)];
}

std::string randomLine(std::mt19937& rng) {
    std::string line;
    const int words = std::uniform_int_distribution<int>(0, 7)(rng);
    for (int i = 0; i < words; ++i) {
        if (i > 0) line += std::uniform_int_distribution<int>(0, 9)(rng) == 0 ? "\t" : " ";
        line += randomWord(rng);
    }
    return line;
}

std::string mutate(std::string text, std::mt19937& rng) {
    const int edits = std::uniform_int_distribution<int>(1, 6)(rng);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(rng);
        switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
            case 0:
                text[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
                break;
            case 1:
                text.erase(at, std::uniform_int_distribution<std::size_t>(1, 8)(rng));
                break;
            case 2:
                text.insert(at, randomWord(rng));
                break;
            case 3:
                text.insert(at, 1, "\"\\#\n \t\r"[std::uniform_int_distribution<int>(0, 6)(rng)]);
                break;
            case 4:
                text.resize(at);
                break;
            case 5:
                text.insert(at, std::string(std::uniform_int_distribution<std::size_t>(1, 5000)(rng), 'x'));
                break;
        }
    }
    return text;
}

int lineCount(const std::string& text) {
    int lines = 1;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) lines += text[i] == '\n';
    return lines;
}

TEST(ScriptFuzz, ParserSurvivesRandomAndMutatedScripts) {
    std::mt19937 rng(20240601);
    for (int round = 0; round < 4000; ++round) {
        std::string script;
        if (round % 2 == 0) {
            const int lines = std::uniform_int_distribution<int>(1, 12)(rng);
            for (int i = 0; i < lines; ++i) script += randomLine(rng) + "\n";
        } else {
            script = mutate(kSeedScript, rng);
        }
        const ParseResult result = parseScript(script, "fuzz.txt");
        if (result.error) {
            EXPECT_GE(result.error->line, 1) << script;
            EXPECT_LE(result.error->line, lineCount(script)) << script;
            EXPECT_FALSE(result.error->message.empty()) << script;
        }
        for (const Command& command : result.script.commands) {
            ASSERT_GE(command.line, 1);
            ASSERT_LE(command.line, lineCount(script));
        }
    }
}

// What the tokenizer reads, written back with quote(), reads the same again.
TEST(ScriptFuzz, QuotedWordsReadBackUnchanged) {
    std::mt19937 rng(77);
    for (int round = 0; round < 3000; ++round) {
        std::string line = round % 2 == 0 ? randomLine(rng) : mutate(randomLine(rng), rng);
        const LineTokens first = tokenizeLine(line);
        if (first.error) continue;
        std::string written;
        for (const Token& token : first.tokens) written += quote(token.text) + " ";
        const LineTokens second = tokenizeLine(written);
        ASSERT_FALSE(second.error) << written;
        ASSERT_EQ(second.tokens.size(), first.tokens.size()) << line;
        for (std::size_t i = 0; i < first.tokens.size(); ++i) {
            EXPECT_EQ(second.tokens[i].text, first.tokens[i].text) << line;
        }
    }
}

// Lines that parse, built from what the registry really holds, so the
// executor is driven through real operations, fields and events.
class ValidLines {
public:
    explicit ValidLines(std::mt19937& rng) : rng_(rng) {
        for (const engine::ClassInfo* cls : engine::Registry::all()) {
            for (const auto& [name, op] : cls->operations) operations_.push_back({cls->name, &op});
            for (const auto& [name, field] : cls->fields) fields_.push_back(cls->name + "." + name);
            for (const auto& [name, event] : cls->events) events_.push_back(cls->name + "." + name);
        }
    }

    std::string next() {
        switch (pick(14)) {
            case 0:
                return "wait " + std::to_string(pick(40) / 10.0);
            case 1:
                return "frames " + std::to_string(pick(90));
            case 2:
                return callLine();
            case 3:
                return "click " + path();
            case 4:
                return "scroll " + path() + " 0.5";
            case 5:
                return "app " + std::string(pick(2) ? "pause" : "resume");
            case 6:
                return "network " + std::string(pick(2) ? "none" : "lan");
            case 7:
                return "ads " + std::string(pick(2) ? "admob" : "pelora") + " " +
                       oneOf({"*", "IntersitialHighId", "appOpenId", "RewardedVideo", "video",
                              "bannerLeftPosition"}) +
                       " " + oneOf({"fill", "nofill", "error 3", "showfail latency 0.1"});
            case 8:
                return "ad " + oneOf({"close", "reward", "complete", "skip"});
            case 9:
                return "expect get " + oneOf(fields_) + " != \"?\"";
            case 10:
                return "print raised " + oneOf(events_);
            case 11:
                return "print " + oneOf({"scene", "time", "frame", "shown", "banners", "coins", "prefs coins",
                                         "sdk admob interstitial.load", "sdk pelora show video",
                                         "text " + path(), "active " + path(), "interactable " + path()});
            case 12:
                return "key " + oneOf({"Space", "Escape", "W"}) + " " + (pick(2) ? "down" : "up");
            default:
                return "expect scene != Credits";
        }
    }

private:
    struct Operation {
        std::string className;
        const engine::OperationInfo* info;
    };

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string oneOf(const std::vector<std::string>& items) {
        return items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
    }
    std::string path() {
        return oneOf({"HomePanel/PlayButton", "GameplayCanvas/Hud/PauseButton", "PauseOverlay/ResumeButton",
                      "PauseOverlay/HomeButton", "LevelCompleteOverlay/NextButton", "LoadingOverlay",
                      "SplashCanvas/Title", "Services"});
    }
    std::string callLine() {
        const Operation& op =
            operations_[static_cast<std::size_t>(pick(static_cast<int>(operations_.size())))];
        std::string line = "call " + op.className + "." + op.info->name;
        for (const engine::ParameterType& parameter : op.info->parameterTypes) {
            switch (parameter.type) {
                case engine::ValueType::Int:
                    line += " " + std::to_string(pick(7) - 2);
                    break;
                case engine::ValueType::Float:
                    line += " " + std::to_string(pick(5) / 2.0);
                    break;
                case engine::ValueType::Bool:
                    line += pick(2) ? " true" : " false";
                    break;
                case engine::ValueType::Enum:
                    line += " " + oneOf({"0", "1", "2", "Gameplay", "Mainmenu", "Top", "COMPLETED"});
                    break;
                default:
                    line += " \"w\"";
                    break;
            }
        }
        return line;
    }

    std::mt19937& rng_;
    std::vector<Operation> operations_;
    std::vector<std::string> fields_;
    std::vector<std::string> events_;
};

// Where each round starts, so the random lines meet every scene.
const std::vector<std::string> kStarts{
    "expect scene == Splash\n",
    "ads admob appOpenId nofill\nwait 7.1\nexpect scene == Mainmenu\n",
    "ads admob appOpenId nofill\nwait 7.1\ncall LoadingController.display Gameplay\nwait 2.1\nexpect scene "
    "== "
    "Gameplay\n",
};

TEST(ScriptFuzz, RunnerEndsEveryCommandWithAnExitCode) {
    test::QuietLog quiet;
    std::mt19937 rng(4242);
    ValidLines lines(rng);
    for (int round = 0; round < 45; ++round) {
        const stampede_test::TempDirectory data;
        SessionOptions options;
        options.dataDirectory = data.path();
        options.seed = static_cast<std::uint32_t>(round);
        GameSession session(std::move(options));
        RunnerOptions limits;
        limits.maxFramesPerCommand = 240;
        std::ostringstream out, err;

        const ParseResult start =
            parseScript(kStarts[static_cast<std::size_t>(round) % kStarts.size()], "start.txt");
        ASSERT_FALSE(start.error);
        ASSERT_EQ(ScenarioRunner(session, start.script, RunnerOptions{}, out, err).run(), kPassed)
            << err.str();

        // One line at a time, going on after failures, so a round reaches
        // far past the first refused click.
        std::string history;
        const int count = std::uniform_int_distribution<int>(10, 40)(rng);
        for (int i = 0; i < count; ++i) {
            std::string line = lines.next();
            if (std::uniform_int_distribution<int>(0, 5)(rng) == 0) line = mutate(line, rng);
            history += line + "\n";
            const ParseResult parsed = parseScript(line, "fuzz.txt");
            if (parsed.error) continue;
            err.str("");
            const int code = ScenarioRunner(session, parsed.script, limits, out, err).run();
            ASSERT_TRUE(code == kPassed || code == kExpectationFailed || code == kScriptError) << history;
            if (code == kPassed) {
                EXPECT_EQ(err.str(), "") << history;
            } else {
                EXPECT_EQ(err.str().rfind("fuzz.txt:", 0), 0u) << err.str() << "\n" << history;
            }
        }
    }
}

}  // namespace
}  // namespace stampede::scenario
