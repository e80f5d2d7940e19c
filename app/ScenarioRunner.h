#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "app/Observation.h"
#include "app/Script.h"

namespace engine {
class GameObject;
}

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
    // The window the UI is laid out for where a query needs one (`covered`).
    glm::ivec2 windowSize{1280, 720};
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

    // Why a command did not go through: kExpectationFailed or kScriptError.
    struct Failure {
        int code;
        std::string message;
    };

    // What each command does; nothing when it went through.
    std::optional<Failure> run(const commands::Wait& command);
    std::optional<Failure> run(const commands::Frames& command);
    std::optional<Failure> run(const commands::Call& command);
    std::optional<Failure> run(const commands::Click& command);
    std::optional<Failure> run(const commands::Scroll& command);
    std::optional<Failure> run(const commands::Enable& command);
    std::optional<Failure> run(const commands::Autopilot& command);
    std::optional<Failure> run(const commands::Bodies& command);
    std::optional<Failure> run(const commands::Load& command);
    std::optional<Failure> run(const commands::Key& command);
    std::optional<Failure> run(const commands::Button& command);
    std::optional<Failure> run(const commands::Axis& command);
    std::optional<Failure> run(const commands::Pointer& command);
    std::optional<Failure> run(const commands::App& command);
    std::optional<Failure> run(const commands::Network& command);
    std::optional<Failure> run(const commands::Ads& command);
    std::optional<Failure> run(const commands::AdsInit& command);
    std::optional<Failure> run(const commands::Ad& command);
    std::optional<Failure> run(const commands::Expect& command);
    std::optional<Failure> run(const commands::Print& command);

    // What answers each query, named by its row in app/ScriptQueries.cpp.
    Answer sceneQuery(const Query& query);
    Answer timeQuery(const Query& query);
    Answer frameQuery(const Query& query);
    Answer prefsQuery(const Query& query);
    Answer getQuery(const Query& query);
    Answer textQuery(const Query& query);
    Answer activeQuery(const Query& query);
    Answer enabledQuery(const Query& query);
    Answer visibleQuery(const Query& query);
    Answer interactableQuery(const Query& query);
    Answer valueQuery(const Query& query);
    Answer positionQuery(const Query& query);
    Answer rotationQuery(const Query& query);
    Answer kinematicQuery(const Query& query);
    Answer sdkQuery(const Query& query);
    Answer shownQuery(const Query& query);
    Answer bannersQuery(const Query& query);
    Answer coveredQuery(const Query& query);
    Answer raisedQuery(const Query& query);
    Answer logQuery(const Query& query);
    Answer errorsQuery(const Query& query);
    Answer analyticsQuery(const Query& query);
    Answer coinsQuery(const Query& query);

private:
    // The script line of the command being run, for the trace.
    int line_ = 0;
    std::optional<Failure> runFrames(std::int64_t frames);
    std::optional<Failure> runFor(double seconds);
    std::optional<Failure> checkOverrides();

    // A literal unit id, `*`, or an ADMobID field of the active configuration.
    struct Unit {
        std::string id;
        std::string error;
    };
    Unit resolveUnit(const std::string& unit);

    // The object at the query's path, or the answer saying there is none.
    engine::GameObject* objectAt(const Query& query, Answer& missing);
    // A world vector, or one of its components when the query names an axis.
    static Answer vectorAnswer(const Query& query, const glm::vec3& value);

    GameSession& session_;
    const Script& script_;
    RunnerOptions options_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace stampede::scenario
