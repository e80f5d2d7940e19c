#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/Observation.h"
#include "app/Script.h"

namespace stampede::scenario {

class GameSession;

// Exit codes of a scenario run.
inline constexpr int kPassed = 0;
inline constexpr int kExpectationFailed = 1;
inline constexpr int kScriptError = 2;
// Another copy of the game already plays with the data directory.
inline constexpr int kAlreadyRunning = 3;

struct RunnerOptions {
    double frameSeconds = 1.0 / 60.0;
    // No single wait or frames command runs more frames than this.
    std::int64_t maxFramesPerCommand = kMaxFrames;
};

// Runs a parsed script against a session, line by line: `print` goes to
// `out`, the first failure or error to `err` as FILE:LINE: message.
class ScenarioRunner {
public:
    ScenarioRunner(GameSession& session, const Script& script, RunnerOptions options, std::ostream& out,
                   std::ostream& err);

    // kPassed, kExpectationFailed or kScriptError.
    int run();

    // The value of a query now, or why it has none.
    struct Answer {
        std::optional<Observed> value;
        std::string error;
    };
    Answer evaluate(const Query& query);

private:
    struct Failure {
        int code;
        std::string message;
    };
    // Nothing when the command went through.
    std::optional<Failure> execute(const Command& command);
    std::optional<Failure> runFrames(std::int64_t frames);
    std::optional<Failure> runFor(double seconds);
    std::optional<Failure> call(const Command& command);
    std::optional<Failure> click(const Command& command);
    std::optional<Failure> scroll(const Command& command);
    std::optional<Failure> enable(const Command& command);
    std::optional<Failure> configureAds(const Command& command);
    std::optional<Failure> actOnAd(const Command& command);
    std::optional<Failure> expect(const Command& command);
    std::optional<Failure> print(const Command& command);
    std::optional<Failure> checkOverrides();

    // A literal unit id, `*`, or an ADMobID field of the active configuration.
    struct Unit {
        std::string id;
        std::string error;
    };
    Unit resolveUnit(const std::string& unit);

    Answer evaluateGet(const Query& query);
    Answer evaluateObject(const Query& query);

    GameSession& session_;
    const Script& script_;
    RunnerOptions options_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace stampede::scenario
