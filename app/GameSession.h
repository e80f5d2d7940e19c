#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Subscription.h"
#include "engine/audio/AudioOutput.h"
#include "platform/DataDirectoryLock.h"

namespace engine {
class Component;
class Runtime;
struct ClassInfo;
struct FieldInfo;
}  // namespace engine

namespace stampede::scenario {

class TraceWriter;

// `--set Class.field=VALUE`: an editor value for every component of the
// class, given before its Awake.
struct FieldOverride {
    std::string className;
    std::string field;
    std::string value;
    std::string text;  // as given, for messages
    // Resolved once, when the option is read.
    const engine::ClassInfo* cls = nullptr;
    const engine::FieldInfo* target = nullptr;
};

// Reads and checks one override against the registry: the class and the
// field must exist and the field must take a value from text.
struct FieldOverrideParse {
    std::optional<FieldOverride> value;
    std::string error;
};
FieldOverrideParse parseFieldOverride(std::string_view text);

// Sets `field` from text by its type (int, float, bool, enum member by name
// or number, string). Returns the problem, or nothing when it was set.
std::optional<std::string> assignField(const engine::FieldInfo& field, engine::Component* self,
                                       const std::string& text);

struct SessionOptions {
    std::filesystem::path dataDirectory;  // the preference store lives here
    // The directory's lock when the caller took it already, else taken here.
    std::unique_ptr<platform::DataDirectoryLock> lock;
    std::uint32_t seed = 0;
    bool autopilot = false;
    // A script may ask for the log lines of the whole run; a game without
    // one keeps none, so its memory stays flat however long it plays.
    bool keepLogLines = true;
    std::vector<FieldOverride> overrides;
    std::ostream* trace = nullptr;               // no trace when null
    std::unique_ptr<engine::AudioOutput> audio;  // silent (recording) when null
};

// The application as a player starts it, without a window: the preference
// store in the data directory, the seeded random sources, the simulated ad
// networks, the three scenes, and the first scene once start() is called.
// Throws platform::DataDirectoryUnavailable when another game plays with
// the same data directory, or its lock cannot be taken.
// It records the log lines and analytics names the scenario queries count.
class GameSession {
public:
    explicit GameSession(SessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the first scene (its Awakes run now, the first frame comes with
    // the first tick).
    void start();
    bool started() const { return started_; }
    void tick(double seconds);

    engine::Runtime& runtime() { return *runtime_; }
    TraceWriter* trace() { return trace_.get(); }

    // The first --set that could not be applied, once one has failed.
    std::optional<std::string> overrideError() const;

    // Debug-console lines (debug and warning) and error-log lines containing
    // `part`; analytics names equal to `name`.
    int debugLinesContaining(std::string_view part) const;
    int errorLinesContaining(std::string_view part) const;
    int analyticsNamed(std::string_view name) const;

private:
    void onLog(engine::LogLevel level, const std::string& text);
    void applyOverrides(engine::Component& component);
    void applyStaticOverrides();
    void applyOverride(const FieldOverride& override, engine::Component* self);
    void shutDown();

    SessionOptions options_;
    // Taken before the store opens and let go after it closed.
    std::unique_ptr<platform::DataDirectoryLock> dataDirectoryLock_;
    std::unique_ptr<TraceWriter> trace_;
    mutable std::mutex mutex_;
    std::vector<std::string> debugLines_;
    std::vector<std::string> errorLines_;
    std::map<std::string, int, std::less<>> analytics_;
    std::optional<std::string> overrideError_;
    engine::Subscription logListener_;
    int analyticsObserver_ = 0;
    engine::Subscription traceOfRuntime_;
    engine::Subscription traceOfNetworks_;
    std::unique_ptr<engine::Runtime> runtime_;
    bool started_ = false;
};

}  // namespace stampede::scenario
