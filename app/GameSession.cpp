#include "app/GameSession.h"

#include <cmath>
#include <limits>

#include "ads/Admob_LogHelper.h"
#include "app/Script.h"
#include "app/TraceWriter.h"
#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/StaticState.h"
#include "gameplay/Autopilot.h"
#include "platform/DataDirectoryLock.h"
#include "platform/bullet/BulletPhysics.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"
#include "scenes/SceneRegistry.h"
#include "sdk/simulated/Simulation.h"

namespace stampede::scenario {

namespace {

constexpr std::size_t kRecentNetworkCalls = 256;

// 1e39 would turn into infinity on its way into a float field.
bool fitsAFloat(double number) {
    return !std::isfinite(number) || std::fabs(number) <= std::numeric_limits<float>::max();
}

}  // namespace

FieldOverrideParse parseFieldOverride(std::string_view text) {
    FieldOverrideParse result;
    const auto equals = text.find('=');
    const auto dot = text.substr(0, equals).find('.');
    if (equals == std::string_view::npos || dot == std::string_view::npos || dot == 0 || dot + 1 == equals) {
        result.error = "--set expects Class.field=VALUE, got \"" + std::string(text) + "\"";
        return result;
    }
    FieldOverride override;
    override.className = std::string(text.substr(0, dot));
    override.field = std::string(text.substr(dot + 1, equals - dot - 1));
    override.value = std::string(text.substr(equals + 1));
    override.text = std::string(text);
    const engine::ClassInfo* cls = engine::Registry::find(override.className);
    if (cls == nullptr) {
        result.error = "--set " + override.text + ": unknown class " + override.className;
        return result;
    }
    const engine::FieldInfo* field = engine::Registry::findField(*cls, override.field);
    if (field == nullptr) {
        result.error =
            "--set " + override.text + ": " + override.className + " has no field " + override.field;
        return result;
    }
    if (!field->set) {
        result.error = "--set " + override.text + ": " + override.className + "." + override.field +
                       " cannot be set from text (only numbers, bools, enum members and strings can)";
        return result;
    }
    if (auto number = parseNumber(override.value); number && !fitsAFloat(*number)) {
        result.error =
            "--set " + override.text + ": " + override.value + " is too large for a number of the game";
        return result;
    }
    override.cls = cls;
    override.target = field;
    result.value = std::move(override);
    return result;
}

std::optional<std::string> assignField(const engine::FieldInfo& field, engine::Component* self,
                                       const std::string& text) {
    // The field's type is only known to its setter, so each reading of the
    // text is offered in turn; the setter refuses the ones of another type.
    std::vector<engine::Value> readings;
    if (auto integer = parseInteger(text); integer && *integer >= std::numeric_limits<std::int32_t>::min() &&
                                           *integer <= std::numeric_limits<std::int32_t>::max()) {
        readings.emplace_back(static_cast<std::int32_t>(*integer));
    }
    if (auto number = parseNumber(text); number && fitsAFloat(*number)) {
        readings.emplace_back(static_cast<float>(*number));
    }
    if (text == "true" || text == "false") readings.emplace_back(text == "true");
    readings.emplace_back(text);
    // The first refusal is the telling one: it comes from the most specific
    // reading (a volume refusing -5 rather than text refusing to be a float).
    std::string problem;
    for (const engine::Value& reading : readings) {
        try {
            field.set(self, reading);
            return std::nullopt;
        } catch (const engine::RegistryError& error) {
            if (problem.empty()) problem = error.what();
        }
    }
    // The caller names the field already.
    const std::string named = field.name + ": ";
    if (const auto at = problem.find(named); at != std::string::npos) problem.erase(0, at + named.size());
    return problem;
}

GameSession::GameSession(SessionOptions options)
    : options_(std::move(options)),
      dataDirectoryLock_(options_.lock
                             ? std::move(options_.lock)
                             : std::make_unique<platform::DataDirectoryLock>(options_.dataDirectory)) {
    if (options_.trace != nullptr) trace_ = std::make_unique<TraceWriter>(*options_.trace);
    // Listening before the store opens, so a damaged save file is counted and traced.
    logListener_ = engine::Logger::subscribe(
        [this](engine::LogLevel level, const std::string& text) { onLog(level, text); });

    try {
        engine::RuntimeOptions runtimeOptions;
        runtimeOptions.seed = options_.seed;
        runtimeOptions.audio = std::move(options_.audio);
        runtimeOptions.preferences = std::make_unique<platform::SqlitePreferenceBackend>(
            platform::SqlitePreferenceBackend::fileIn(options_.dataDirectory),
            [](const std::string& message) { engine::Debug::LogError(message); });
        runtimeOptions.physics = platform::makeBulletPhysics();
        runtime_ = std::make_unique<engine::Runtime>(std::move(runtimeOptions));

        // A run starts from the game's start values even when an earlier run in
        // this process (a test, a benchmark) left others behind.
        engine::StaticState::resetAll();
        engine::Random::InitState(options_.seed);
        Autopilot::enabled = options_.autopilot;
        sdk::Networks::install(*runtime_);
        // The debug overlay shows the last calls; queries count them all.
        sdk::Networks::keepRecentLedger(kRecentNetworkCalls);

        analyticsObserver_ = Admob_LogHelper::addObserver([this](const std::string& name) {
            {
                std::lock_guard lock(mutex_);
                ++analytics_[name];
            }
            if (trace_) trace_->analytics(name);
        });
        if (trace_) {
            traceOfRuntime_ = runtime_->subscribeTrace(*trace_);
            traceOfNetworks_ = sdk::Networks::observe(*trace_);
        }

        runtime_->addCreationHook([this](engine::Component& component) { applyOverrides(component); });
        applyStaticOverrides();
        registerScenes(*runtime_);
    } catch (...) {
        // The listeners hold this session; none may outlive a failed start.
        shutDown();
        throw;
    }
}

GameSession::~GameSession() { shutDown(); }

void GameSession::shutDown() {
    // The scenes go away first: their OnDestroy may still log or save.
    runtime_.reset();
    traceOfRuntime_.reset();
    traceOfNetworks_.reset();
    if (analyticsObserver_ != 0) Admob_LogHelper::removeObserver(analyticsObserver_);
    logListener_.reset();
    if (trace_) trace_->flush();
}

void GameSession::start() {
    if (started_) return;
    started_ = true;
    runtime_->loadFirstScene(kFirstScene);
}

void GameSession::tick(double seconds) { runtime_->tick(seconds); }

std::optional<std::string> GameSession::overrideError() const {
    std::lock_guard lock(mutex_);
    return overrideError_;
}

void GameSession::onLog(engine::LogLevel level, const std::string& text) {
    if (options_.keepLogLines) {
        std::lock_guard lock(mutex_);
        (level == engine::LogLevel::Error ? errorLines_ : debugLines_).push_back(text);
    }
    if (trace_) trace_->logLine(level, text);
}

void GameSession::applyOverrides(engine::Component& component) {
    for (const FieldOverride& override : options_.overrides) {
        if (override.target->isStatic || !override.cls->isInstanceOf(component)) continue;
        applyOverride(override, &component);
    }
}

void GameSession::applyStaticOverrides() {
    for (const FieldOverride& override : options_.overrides) {
        if (override.target->isStatic) applyOverride(override, nullptr);
    }
}

void GameSession::applyOverride(const FieldOverride& override, engine::Component* self) {
    if (auto problem = assignField(*override.target, self, override.value)) {
        std::lock_guard lock(mutex_);
        if (!overrideError_) overrideError_ = "--set " + override.text + ": " + *problem;
    }
}

namespace {

int countContaining(const std::vector<std::string>& lines, std::string_view part) {
    int count = 0;
    for (const auto& line : lines) {
        if (line.find(part) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace

int GameSession::debugLinesContaining(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return countContaining(debugLines_, part);
}

int GameSession::errorLinesContaining(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return countContaining(errorLines_, part);
}

int GameSession::analyticsNamed(std::string_view name) const {
    std::lock_guard lock(mutex_);
    const auto sent = analytics_.find(name);
    return sent == analytics_.end() ? 0 : sent->second;
}

}  // namespace stampede::scenario
